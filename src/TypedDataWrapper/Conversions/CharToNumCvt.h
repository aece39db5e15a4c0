// CharToNumCvt and WCharToNumCvt: narrow or wide text read as an integer of any of the eight types.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// The blanks around the text are ignored. Empty, blank or unreadable text is 22018; the words "INFINITY", "NaN" and
/// "-INFINITY" (case-insensitive prefixes, at least three letters of "INFINITY") are 22003 TOO_LARGE, INVALID and
/// TOO_SMALL; an integral part outside T is 22003 by sign (with the overflow test's value stored); a dropped
/// fraction is 01S07 (ROUNDED_DOWN when positive, else UP) with the integral part stored. The converted length is
/// the size of T, set before the text is read. The source must be narrow, resp. wide, text and the target an
/// integer (assertion exception).
template <typename T, bool Wide> class TextToIntegerCvt final : public SqlToSqlCvt<TextToIntegerCvt<T, Wide>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        SqlToSqlSupport::CheckTextSource(in_source, Wide);
        OVRIN_ASSERT(in_target.GetMetadata()->IsIntegerType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        // The reader's 64-bit instances are the fixed-width ones.
        typedef std::conditional_t<8 == sizeof(T), std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>,
                                   T>
            Integer;
        io_target.SetConvertedLength(sizeof(T));
        return SqlToSqlSupport::ReadSourceText(in_source, Wide,
                                               [&](const char* in_text, std::size_t in_length)
                                               {
                                                   SingleRowConversionListener listener;
                                                   UpdateTargetValue<Integer>(
                                                       io_target.GetBuffer(),
                                                       [&](Integer& io_value) {
                                                           StringTypesConversion::StringToInteger<Integer>(
                                                               in_text, in_length, false, io_value, listener);
                                                       });
                                                   return listener.TakeResult();
                                               });
    }
};

template <typename T> using CharToNumCvt = TextToIntegerCvt<T, false>;
template <typename T> using WCharToNumCvt = TextToIntegerCvt<T, true>;

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_CHAR_TO_INTEGER, S, T>
{
    typedef TextToIntegerCvt<SqlToSqlValue<T>, std::is_same_v<SqlToSqlValue<S>, wchar_t*>> type;
};
} // namespace Support
} // namespace Ovrin
