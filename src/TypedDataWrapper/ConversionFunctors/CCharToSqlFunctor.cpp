// The character parameter sources: the re-encoding functor, the exact-numeric text rule and the builder of the
// character-to-character cells.
#include "TypedDataWrapper/ConversionFunctors/CCharToSqlFunctor.h"

#include "Support/Exceptions/SupportException.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/QelCToSqlConverter.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <limits>

namespace Ovrin
{
namespace Support
{
namespace
{
// Limits are held as signed 64-bit counts, so this is the largest bound that can be cast back
// without turning negative.
constexpr std::uint64_t MAX_LIMIT = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

/// The upper bound of the re-encoded length of in_length bytes.
std::int64_t ReEncodedLimit(std::int64_t in_length, EncodingType in_source, EncodingType in_target)
{
    // A negative length is replaced by 0 before the call, because cast to unsigned it would become
    // a huge byte count.
    const std::uint64_t bound = EncodingInfo::DoGetMaxBytesAfterConversion(
        in_length > 0 ? static_cast<std::uint64_t>(in_length) : 0, in_source, in_target);
    return static_cast<std::int64_t>(bound < MAX_LIMIT ? bound : MAX_LIMIT);
}

/// 22003, too small for a negative non-zero value, else too large.
void PostOutOfRangeBySign(const TDWExactNumericType& in_value, IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_value.IsPositive() ? CONV_OVERFLOW_TOO_LARGE
                                                                                       : CONV_OVERFLOW_TOO_SMALL));
}
} // namespace

CToSqlDiffEncodingFunctor::CToSqlDiffEncodingFunctor(EncodingType in_sourceEncoding, EncodingType in_targetEncoding,
                                                     std::int64_t in_capacity)
    : sourceEncoding(in_sourceEncoding), targetEncoding(in_targetEncoding),
      limit(ReEncodedLimit(in_capacity, in_sourceEncoding, in_targetEncoding))
{
}

// Stores the bound in limit as well as returning it, and the call operator caps its output by that
// stored value. Call it for each value before converting; otherwise the cap still comes from the
// previous value or from the constructor's capacity.
std::uint64_t CToSqlDiffEncodingFunctor::RequestedLength(long in_sourceLength)
{
    limit = ReEncodedLimit(in_sourceLength, sourceEncoding, targetEncoding);
    return static_cast<std::uint64_t>(limit);
}

// On entry io_length is the room in the target, on return the total from the helper. With room 100
// and limit 24 the capacity is 24; with room 10 it is 10. The limit is cast to long only when it
// is no greater than io_length, so the cast cannot overflow.
void CToSqlDiffEncodingFunctor::operator()(const void* in_source, long in_sourceLength, void* io_target,
                                           long& io_length, IConversionListener& in_listener)
{
    // The target holds at most what the frame could give it (a limit above 2^32 - 1 bytes is not there).
    const long capacity = io_length < limit ? io_length : static_cast<long>(limit);
    long written = 0;
    long total = 0;
    StringTypesConversion::ConvertCharHelper(in_source, in_sourceLength, sourceEncoding, io_target, capacity,
                                             targetEncoding, &written, &total, false, true, converter, in_listener);
    io_length = total;
}

void Impl::ConvertTextToExactNumeric(const char* in_text, std::size_t in_length, std::uint16_t in_precision,
                                     std::int16_t in_scale, bool in_isDecimal, TDWExactNumericType& io_value,
                                     IConversionListener& in_listener)
{
    const char* first = nullptr;
    const char* last = nullptr;
    // A failed read ends here, so the scaling below cannot add a second error for the same text.
    if (!StringTypesConversion::DoConvertCharToSqlExactNumeric(in_text, in_length, io_value, in_listener, first, last))
        return;
    bool dropped = false;
    // Only the NUMERIC branch looks at in_precision. A DECIMAL read as 123456.7 with scale 1
    // passes unchanged even if the precision is 5.
    if (in_isDecimal)
    {
        // DECIMAL keeps the value as typed when its scale fits, and has no precision test.
        if (io_value.GetScale() == in_scale)
            return;
        bool failed = false;
        // SetScale must stay on the left of the ||: it runs first and may set failed, which is
        // read only afterwards.
        dropped = io_value.SetScale(in_scale, failed) || failed;
    }
    else
    {
        // An exception from Adjust counts as a dropped digit, so the caller gets a posted 22003
        // instead of an exception.
        try
        {
            io_value.Adjust(in_precision, in_scale, &dropped);
        }
        catch (const SupportException&)
        {
            dropped = true;
        }
    }
    if (dropped)
        PostOutOfRangeBySign(io_value, in_listener);
}

AutoPtr<ICToSqlConverter> CToSqlIdentCharCvtBuilder(const SqlCTypeMetadata& in_source, const SqlTypeMetadata& in_target,
                                                    IConversionFlagsSource*)
{
    const EncodingType sourceEncoding = in_source.GetEncoding();
    const EncodingType targetEncoding = in_target.GetEncoding();
    const std::int64_t capacity = in_source.GetBufferLength();
    // Encodings are compared, not code-unit widths, so two different encodings of equal width are
    // still re-encoded.
    if (sourceEncoding != targetEncoding)
        return AutoPtr<ICToSqlConverter>(new QelCToSqlConverter<CToSqlDiffEncodingFunctor>(
            CToSqlDiffEncodingFunctor(sourceEncoding, targetEncoding, capacity)));
    switch (CharacterCodeUnitWidth(targetEncoding))
    {
    case 2:
        return AutoPtr<ICToSqlConverter>(
            new QelCToSqlConverter<CToSqlIdentEncodingFunctor<2>>(CToSqlIdentEncodingFunctor<2>(capacity)));
    case 4:
        return AutoPtr<ICToSqlConverter>(
            new QelCToSqlConverter<CToSqlIdentEncodingFunctor<4>>(CToSqlIdentEncodingFunctor<4>(capacity)));
    // Any width other than 2 or 4 lands here. The copy counts bytes, so the choice of instance
    // does not alter the result.
    default:
        return AutoPtr<ICToSqlConverter>(
            new QelCToSqlConverter<CToSqlIdentEncodingFunctor<1>>(CToSqlIdentEncodingFunctor<1>(capacity)));
    }
}
} // namespace Support
} // namespace Ovrin
