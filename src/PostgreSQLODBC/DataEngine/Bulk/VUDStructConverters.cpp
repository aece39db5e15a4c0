// The parse policies of the date, time, timestamp and GUID bulk cells, and the errors of the texts they refuse.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDStructConverters.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "Support/Assertions.h"
#include "Support/ovrin_wstring.h"

#include <algorithm>
#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;

namespace
{
/// The exception the read raises: SQLGetData's holders read the text with these same raising calls, so a text the
/// non-raising read refused gives their error here, built in one place.
template <typename Read> ErrorException RaisedBy(Read in_read)
{
    try
    {
        in_read();
    }
    catch (const ErrorException& e)
    {
        return e;
    }
    OVRIN_ASSERT_MSG(false, "%s", "a refused text that the raising read accepts");
    return ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, ovrin_wstring());
}

// The values the non-raising reads store for a text they refuse (a parsed text, whose fields are two or four digits,
// never gives them; fields out of their ranges are values, which the conversions judge).
bool IsRefusedDate(const TDWDate& in_value)
{
    return 32767 == in_value.Year && UINT16_MAX == in_value.Month && UINT16_MAX == in_value.Day;
}

bool IsRefusedTime(const TDWTime& in_value)
{
    return UINT16_MAX == in_value.Hour && UINT16_MAX == in_value.Minute && UINT16_MAX == in_value.Second &&
           UINT32_MAX == in_value.Fraction;
}

bool IsRefusedTimestamp(const TDWTimestamp& in_value)
{
    return 32767 == in_value.Year && UINT16_MAX == in_value.Month && UINT16_MAX == in_value.Day &&
           UINT16_MAX == in_value.Hour && UINT16_MAX == in_value.Minute && UINT16_MAX == in_value.Second &&
           UINT32_MAX == in_value.Fraction;
}
} // namespace

VUDStructParse DateStructConverter::Parse(const char* in_text, std::size_t in_length, TDWDate& out_value)
{
    VUDConverterUtilities::ConvertStringToDate(in_text, static_cast<unsigned long>(in_length), out_value, false);
    return IsRefusedDate(out_value) ? VUDStructParse::REFUSED : VUDStructParse::PARSED;
}

ErrorException DateStructConverter::Refusal(Outcome, const char* in_text, std::size_t in_length)
{
    return RaisedBy(
        [&]
        {
            TDWDate value;
            VUDConverterUtilities::ConvertStringToDate(in_text, static_cast<unsigned long>(in_length), value, true);
        });
}

VUDStructParse TimestampStructConverter::Parse(const char* in_text, std::size_t in_length, TDWTimestamp& out_value)
{
    VUDConverterUtilities::ConvertStringToTimestamp(in_text, static_cast<unsigned long>(in_length), out_value, false);
    return IsRefusedTimestamp(out_value) ? VUDStructParse::REFUSED : VUDStructParse::PARSED;
}

ErrorException TimestampStructConverter::Refusal(Outcome, const char* in_text, std::size_t in_length)
{
    return RaisedBy(
        [&]
        {
            TDWTimestamp value;
            VUDConverterUtilities::ConvertStringToTimestamp(in_text, static_cast<unsigned long>(in_length), value,
                                                            true);
        });
}

VUDStructParse StructConverter<TDWTime>::Parse(const char* in_text, std::size_t in_length, TDWTime& out_value)
{
    VUDConverterUtilities::ConvertStringToTime(in_text, static_cast<unsigned long>(in_length), out_value, false);
    return IsRefusedTime(out_value) ? VUDStructParse::REFUSED : VUDStructParse::PARSED;
}

ErrorException StructConverter<TDWTime>::Refusal(Outcome, const char* in_text, std::size_t in_length)
{
    return RaisedBy(
        [&]
        {
            TDWTime value;
            VUDConverterUtilities::ConvertStringToTime(in_text, static_cast<unsigned long>(in_length), value, true);
        });
}

VUDStructParse StructConverter<TDWGuid>::Parse(const char* in_text, std::size_t in_length, TDWGuid& out_value)
{
    return out_value.Set(in_text, in_length, false) ? VUDStructParse::PARSED : VUDStructParse::REFUSED;
}

ErrorException StructConverter<TDWGuid>::Refusal(Outcome, const char* in_text, std::size_t in_length)
{
    return RaisedBy([&] { TDWGuid(in_text, in_length, true); });
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
