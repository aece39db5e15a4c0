// NumToCharCvt and its siblings: integer text written into character values.
#include "TypedDataWrapper/Conversions/NumToCharCvt.h"

#include "Support/Assertions.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/ConversionResult.h"

namespace Ovrin
{
namespace Support
{
namespace IntegerText
{
namespace
{
/// The longest integer text, "-9223372036854775808", and one more.
constexpr std::uint32_t NARROW_ROOM = 21;
} // namespace

ConversionResult* Write(const char* in_text, std::size_t in_length, SqlData& io_target, bool in_wide)
{
    if (in_wide)
    {
        // In a wide target "-42" asks for 6 bytes when a code unit takes two.
        const std::uint64_t bytes = in_length * SqlToSqlSupport::CodeUnitBytes(io_target);
        io_target.SetConvertedLength(static_cast<std::int64_t>(bytes));
        // The grant's return value is not needed here, because WidenInto reports whether the text
        // went in.
        SqlToSqlSupport::GrantLength(io_target, bytes);
        if (!SqlToSqlSupport::WidenInto(in_text, in_length, io_target))
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
        return nullptr;
    }
    // The request is a fixed 21 bytes, not the text's own length, so each path below has to set
    // the final length itself.
    const std::uint32_t room = SqlToSqlSupport::GrantLength(io_target, NARROW_ROOM);
    if (!io_target.GetBuffer() || room < in_length)
    {
        // Both lengths are cleared so that the target does not claim text that was never written.
        io_target.SetLength(0);
        io_target.SetConvertedLength(0);
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    }
    ovrin_memcpy(io_target.GetBuffer(), room, in_text, in_length);
    // For "-42" the length becomes 3, whatever room was granted.
    io_target.SetLength(static_cast<std::uint32_t>(in_length));
    io_target.SetConvertedLength(static_cast<std::int64_t>(in_length));
    return nullptr;
}
} // namespace IntegerText
} // namespace Support
} // namespace Ovrin
