// DSWCharConverter: moves the text of a character-backed value to and from a wide application buffer.
#pragma once

#include "Support/CachedDowncast.h"
#include "Support/EncodingType.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/ISqlToCConverter.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IWStringConverter;
}

namespace PostgreSQLODBC
{
class DSCharBaseDataType;

/// Wide text in 2-byte units for UTF-16 (little or big endian), 4-byte units for UTF-32, else 1-byte units;
/// lengths and truncation are counted in those units. The SQL side must be a DSCharBaseDataType.
class DSWCharConverter : public Support::ISqlToCConverter, public Support::ICToSqlConverter
{
public:
    /// in_bufferLength: bytes of the application buffer; in_encoding: its wide encoding. Uses the platform's
    /// wide-string converter.
    DSWCharConverter(std::int64_t in_bufferLength, Support::EncodingType in_encoding);
    ~DSWCharConverter() override;

    /// Converted length: unit size times the text length. The whole text when the capacity in units exceeds it;
    /// else string truncation with the capacity less one units and a terminator (nothing written below 1 unit).
    Support::ConversionResult* Convert(Support::SqlData& in_source, Support::SqlCData& io_target) override;

    /// The wide text as one byte per character, owned by the holder; a character that does not fit one byte gives
    /// numeric out of range and attaches nothing.
    Support::ConversionResult* Convert(Support::SqlCData& in_source, Support::SqlData& io_target) override;

    std::uint8_t GetCodeUnitSize() const { return m_codeUnitSize; }

private:
    Support::IWStringConverter* m_stringConverter;
    std::int64_t m_bufferLength;
    Support::EncodingType m_encoding;
    std::uint8_t m_codeUnitSize;
    Support::CachedDowncast<DSCharBaseDataType> m_sourceHolder; // the SQL side of each direction
    Support::CachedDowncast<DSCharBaseDataType> m_targetHolder;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
