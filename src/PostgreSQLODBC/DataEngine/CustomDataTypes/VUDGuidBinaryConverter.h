// VUDGuidBinaryConverter: a GUID value to and from the 16 bytes of an application's binary buffer.
#pragma once

#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/ISqlToCConverter.h"

#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The bytes are laid out as ODBC's SQLGUID (Data1, Data2, Data3 in the machine's byte order, then Data4).
class VUDGuidBinaryConverter : public Support::ISqlToCConverter, public Support::ICToSqlConverter
{
public:
    /// in_bufferLength: bytes of the application buffer.
    explicit VUDGuidBinaryConverter(std::int64_t in_bufferLength);
    ~VUDGuidBinaryConverter() override;

    /// Converted length 16; a buffer below 16 bytes gives numeric value out of range (22003) with nothing written.
    Support::ConversionResult* Convert(Support::SqlData& in_source, Support::SqlCData& io_target) override;

    /// Exactly 16 bytes make the GUID (marked valid); any other length gives numeric value out of range (22003).
    Support::ConversionResult* Convert(Support::SqlCData& in_source, Support::SqlData& io_target) override;

private:
    std::int64_t m_bufferLength;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
