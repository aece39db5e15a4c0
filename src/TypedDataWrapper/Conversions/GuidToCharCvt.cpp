// GuidToCharCvt: GUIDs as text.
#include "TypedDataWrapper/Conversions/GuidToCharCvt.h"

#include "Support/Assertions.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/TDWGuid.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace GuidToText
{
// The source must be exactly the GUID type, while the target test is shared with other text
// conversions and differs only by in_wide.
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide)
{
    OVRIN_ASSERT(in_source.GetMetadata()->GetTDWType() == TDW_SQL_GUID);
    SqlToSqlSupport::CheckTextTarget(in_target, in_wide);
}

ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide)
{
    // With 36 characters this is 36 bytes for narrow text, or 72 when a code unit takes two bytes.
    const std::uint32_t bytes = TDWGuid::TEXT_LENGTH * (in_wide ? SqlToSqlSupport::CodeUnitBytes(io_target) : 1);
    // Set ahead of the room test, so a refused conversion still reports the bytes the text needs.
    io_target.SetConvertedLength(bytes);
    const std::uint32_t granted = SqlToSqlSupport::GrantLength(io_target, bytes);
    if (granted < bytes)
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    TDWGuid guid;
    // Copying into a local object means the source buffer needs no particular alignment.
    std::memcpy(static_cast<void*>(&guid), in_source.GetBuffer(), sizeof guid);
    char text[TDWGuid::TEXT_LENGTH + 1];
    guid.ToCharArray(text, true);
    if (in_wide)
        OVRIN_ASSERT(SqlToSqlSupport::WidenInto(text, TDWGuid::TEXT_LENGTH, io_target));
    else
        ovrin_memcpy(io_target.GetBuffer(), granted, text, TDWGuid::TEXT_LENGTH);
    return nullptr;
}
} // namespace GuidToText
} // namespace Support
} // namespace Ovrin
