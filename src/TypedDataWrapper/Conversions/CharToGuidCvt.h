// CharToGuidCvt: narrow (CharToGuidCvt<char*>) or wide (CharToGuidCvt<wchar_t*>) text read as a GUID, from a SQL
// value or from an application buffer, and the reader StringToGuid.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/ICToSqlConverter.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
class SqlCData;
struct TDWGuid;

/// The blanks around the text are ignored. The 36-character form (hexadecimal digits with "-" after the 8th, 12th,
/// 16th and 20th), optionally in braces; a text of 45 or more characters starting with "{" must be the escape
/// {guid '...'} (exactly so written) around it. Success stores the GUID, valid. Anything else stores nothing and is
/// 22003 INVALID, or 22018 with in_isParameter. Returns null or a result that the caller owns; a null text raises the
/// assertion exception unless it is empty.
ConversionResult* StringToGuid(const char* in_strValue, unsigned long in_length, bool in_isParameter,
                               TDWGuid& out_guid);

namespace TextToGuid
{
/// The source must be narrow, resp. wide, text and the target GUID (assertion exception).
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide);

/// The SQL source: the converted length is the size of the GUID, set before the text is read.
ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide);

/// The application buffer: NULL gives a NULL target; otherwise its data at the offset, wide text in the driver
/// manager's encoding, read as a parameter (22018 for a text that is no GUID).
ConversionResult* ConvertFromC(SqlCData& in_source, SqlData& io_target, bool in_wide);
} // namespace TextToGuid

/// Also an ICToSqlConverter, for application CHAR and WCHAR buffers, which no table hands out.
template <typename S> class CharToGuidCvt final : public SqlToSqlCvt<CharToGuidCvt<S>>, public ICToSqlConverter
{
public:
    static constexpr bool IS_WIDE = std::is_same_v<S, wchar_t*>;

    using SqlToSqlCvt<CharToGuidCvt<S>>::Convert;

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        TextToGuid::CheckKinds(in_source, in_target, IS_WIDE);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return TextToGuid::Convert(in_source, io_target, IS_WIDE);
    }

    ConversionResult* Convert(SqlCData& in_source, SqlData& io_target) override
    {
        return TextToGuid::ConvertFromC(in_source, io_target, IS_WIDE);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_CHAR_TO_GUID, S, T>
{
    typedef CharToGuidCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
