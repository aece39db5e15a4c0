// GuidToCharCvt: a GUID as its 36-character text in a narrow (GuidToCharCvt<char*>) or wide (GuidToCharCvt<wchar_t*>)
// character value.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace GuidToText
{
/// The source must be a GUID and the target narrow, resp. wide, text (assertion exception).
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide);

/// XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX in upper case (Data1, Data2 and Data3 as numbers, Data4's bytes in order),
/// one code unit per character in a wide target; the validity flag is not looked at. The converted length and the
/// length are the text's bytes; a target that grants less receives nothing and gives 22003 INVALID.
ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide);
} // namespace GuidToText

template <typename T> class GuidToCharCvt final : public SqlToSqlCvt<GuidToCharCvt<T>>
{
public:
    static constexpr bool IS_WIDE = std::is_same_v<T, wchar_t*>;

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        GuidToText::CheckKinds(in_source, in_target, IS_WIDE);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return GuidToText::Convert(in_source, io_target, IS_WIDE);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_GUID_TO_CHAR, S, T>
{
    typedef GuidToCharCvt<SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
