// VUDGuidBinaryConverter: the GUID's in-memory image copied field by field.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDGuidBinaryConverter.h"

#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/TDWGuid.h"

#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ConversionResult;
using Support::SqlCData;
using Support::SqlData;
using Support::TDWGuid;

namespace
{
// Moves a GUID between the SQL value's struct and 16 contiguous bytes of the application's buffer,
// in either direction. Both directions use offsets 0, 4, 6 and 8 without swapping bytes, so what
// one writes the other reads back as the same GUID. Each settles NULL first, and a null result
// means success.
constexpr std::int64_t GUID_BYTES = 16;
} // namespace

VUDGuidBinaryConverter::VUDGuidBinaryConverter(std::int64_t in_bufferLength) : m_bufferLength(in_bufferLength) {}

VUDGuidBinaryConverter::~VUDGuidBinaryConverter() = default;

ConversionResult* VUDGuidBinaryConverter::Convert(SqlData& in_source, SqlCData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return nullptr;
    }
    io_target.SetNull(false);
    // Set before the size check, so a refused conversion, say into 8 bytes, still reports a length
    // of 16.
    io_target.SetLength(GUID_BYTES);
    if (m_bufferLength < GUID_BYTES)
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Support::CONV_OVERFLOW_UNKNOWN);
    const TDWGuid* guid = reinterpret_cast<const TDWGuid*>(in_source.GetBuffer());
    unsigned char* target = static_cast<unsigned char*>(io_target.GetBufferAtOffset());
    // Copying bytes asks no alignment of the application's buffer.
    std::memcpy(target, &guid->Data1, 4);
    std::memcpy(target + 4, &guid->Data2, 2);
    std::memcpy(target + 6, &guid->Data3, 2);
    std::memcpy(target + 8, guid->Data4, 8);
    return nullptr;
}

ConversionResult* VUDGuidBinaryConverter::Convert(SqlCData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return nullptr;
    }
    // Checked before io_target is touched: a refused length, such as 15, leaves its null state and
    // fields as they were.
    if (in_source.GetDataLength() != GUID_BYTES)
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Support::CONV_OVERFLOW_UNKNOWN);
    io_target.SetNull(false);
    TDWGuid* guid = reinterpret_cast<TDWGuid*>(io_target.GetBuffer());
    const unsigned char* source = static_cast<const unsigned char*>(in_source.GetBufferAtOffset());
    std::memcpy(&guid->Data1, source, 4);
    std::memcpy(&guid->Data2, source + 4, 2);
    std::memcpy(&guid->Data3, source + 6, 2);
    std::memcpy(guid->Data4, source + 8, 8);
    // The 16 bytes carry no such flag, so it is set here.
    guid->Valid = true;
    return nullptr;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
