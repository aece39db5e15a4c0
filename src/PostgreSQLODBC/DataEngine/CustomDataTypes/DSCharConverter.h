// DSCharConverter: moves the text of a character-backed value straight to and from a narrow application buffer.
#pragma once

#include "Support/CachedDowncast.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/ISqlToCConverter.h"

#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class DSCharBaseDataType;

/// The SQL side must be a DSCharBaseDataType (anything else raises the assertion exception).
class DSCharConverter : public Support::ISqlToCConverter, public Support::ICToSqlConverter
{
public:
    /// in_bufferLength: bytes of the application buffer.
    explicit DSCharConverter(std::int64_t in_bufferLength);
    ~DSCharConverter() override;

    /// Copies at most the buffer length less one bytes of the text and a terminator; the converted length is the
    /// whole text's. String truncation when the text does not fit with its terminator (also for 0 bytes).
    Support::ConversionResult* Convert(Support::SqlData& in_source, Support::SqlCData& io_target) override;

    /// Borrows the application's bytes as the holder's text (no copy); they must stay valid while it is used.
    Support::ConversionResult* Convert(Support::SqlCData& in_source, Support::SqlData& io_target) override;

private:
    std::int64_t m_bufferLength;
    Support::CachedDowncast<DSCharBaseDataType> m_sourceHolder; // the SQL side of each direction
    Support::CachedDowncast<DSCharBaseDataType> m_targetHolder;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
