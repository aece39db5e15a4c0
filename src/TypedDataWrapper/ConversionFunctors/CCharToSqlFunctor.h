// The functors of the C CHAR and C WCHAR parameter sources: to the character types by copy or re-encoding (and the
// builder that chooses one once per converter), to the binary types from hexadecimal text, and to BIT, the numbers,
// the date-time types, the intervals and GUID through the shared text readers with the parameter flag set. A wide
// source is narrowed to one byte per code unit first (a character above U+00FF: 22018).
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "TypedDataWrapper/ConversionFunctors/CharToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
class ICToSqlConverter;
class IConversionFlagsSource;
class SqlCTypeMetadata;
class SqlTypeMetadata;

// Character to character: the whole value, whatever the SQL length (a parameter's column size is no limit of the
// value: the server refuses what its column cannot hold); the target is sized to the value.

/// The application's bytes copied as they stand (no validation, no terminator) when both sides share an encoding;
/// W is the code-unit width, which changes nothing but the instance.
template <int W> struct CToSqlIdentEncodingFunctor
{
    explicit CToSqlIdentEncodingFunctor(std::int64_t in_capacity) { UpdateLimit(in_capacity); }

    /// The limit becomes the length; a negative length counts as 0.
    void UpdateLimit(std::int64_t in_length) { limit = in_length > 0 ? in_length : 0; }

    std::uint64_t RequestedLength(long in_sourceLength)
    {
        UpdateLimit(in_sourceLength);
        return static_cast<std::uint64_t>(limit);
    }

    /// More bytes than the limit (or than the target holds): 22001, nothing copied, the limit reported.
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const;

    std::int64_t limit; // the most bytes the value may have
};

/// Re-encoded through a stream converter that is made at the first value and reused (re-initialised) afterwards.
struct CToSqlDiffEncodingFunctor
{
    CToSqlDiffEncodingFunctor(EncodingType in_sourceEncoding, EncodingType in_targetEncoding, std::int64_t in_capacity);

    /// The upper bound of the re-encoded length.
    std::uint64_t RequestedLength(long in_sourceLength);

    /// A re-encoded value longer than the limit (or than the target holds): 22001 and an empty target. ICU failures
    /// throw ErrorException.
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener);

    EncodingType sourceEncoding;
    EncodingType targetEncoding;
    std::int64_t limit;
    AutoPtr<IWStreamConverter> converter;
};

template <int W>
void CToSqlIdentEncodingFunctor<W>::operator()(const void* in_source, long in_sourceLength, void* io_target,
                                               long& io_length, IConversionListener& in_listener) const
{
    const long available = io_length;
    io_length = static_cast<long>(limit);
    if (!io_target)
        return;
    if (limit < in_sourceLength || available < in_sourceLength)
    {
        FunctorResults::PostStringTruncationError(in_listener);
        return;
    }
    if (in_sourceLength > 0)
        std::memcpy(io_target, in_source, static_cast<std::size_t>(in_sourceLength));
    io_length = in_sourceLength;
}

namespace Impl
{
/// Text to NUMERIC (within precision and scale) or DECIMAL (within the scale only). Empty, unreadable: 22018; the
/// special words and more than 134 digits: 22003; a dropped non-zero digit or too many digits: 22003 by sign.
void ConvertTextToExactNumeric(const char* in_text, std::size_t in_length, std::uint16_t in_precision,
                               std::int16_t in_scale, bool in_isDecimal, TDWExactNumericType& io_value,
                               IConversionListener& in_listener);

/// What a text cell of the SQL target S keeps and how it converts narrow text; the C CHAR functor runs it on the
/// application's text, the C WCHAR functor on the narrowed text.
template <TDWType S> struct TextToSql;

/// NUMERIC and DECIMAL: the number within the target's scale (nothing is rounded: a dropped non-zero digit is 22003
/// by sign); NUMERIC also within its precision.
template <TDWType S>
requires(TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S) struct TextToSql<S>
{
    explicit TextToSql(const CToSqlBuildContext& in_context)
        : precision(static_cast<std::uint16_t>(in_context.GetTargetPrecision())), scale(in_context.GetTargetScale())
    {
    }

    void Read(const char* in_text, std::size_t in_length, void* io_target, long& io_length,
              IConversionListener& in_listener) const
    {
        io_length = static_cast<long>(GetTDWImageSize(S));
        TDWExactNumericType scratch; // the target of a call without one: the text is still checked
        ConvertTextToExactNumeric(in_text, in_length, precision, scale, TDW_SQL_DECIMAL == S,
                                  io_target ? *static_cast<TDWExactNumericType*>(io_target) : scratch, in_listener);
    }

    std::uint16_t precision;
    std::int16_t scale;
};

/// The integers: the integral part, a lost non-zero fraction being 22001.
template <TDWType S>
requires(S >= TDW_SQL_STINYINT && S <= TDW_SQL_UBIGINT) struct TextToSql<S>
{
    explicit TextToSql(const CToSqlBuildContext&) {}

    typedef std::conditional_t<
        TDW_SQL_STINYINT == S, std::int8_t,
        std::conditional_t<
            TDW_SQL_UTINYINT == S, std::uint8_t,
            std::conditional_t<
                TDW_SQL_SSMALLINT == S, std::int16_t,
                std::conditional_t<
                    TDW_SQL_USMALLINT == S, std::uint16_t,
                    std::conditional_t<
                        TDW_SQL_SINTEGER == S, std::int32_t,
                        std::conditional_t<TDW_SQL_UINTEGER == S, std::uint32_t,
                                           std::conditional_t<TDW_SQL_SBIGINT == S, std::int64_t, std::uint64_t>>>>>>>
        Value;

    void Read(const char* in_text, std::size_t in_length, void* io_target, long& io_length,
              IConversionListener& in_listener) const
    {
        io_length = sizeof(Value);
        UpdateTargetValue<Value>(
            io_target, [&](Value& io_value)
            { StringTypesConversion::StringToInteger<Value>(in_text, in_length, true, io_value, in_listener); });
    }
};

/// REAL, FLOAT, DOUBLE.
template <TDWType S>
requires(S >= TDW_SQL_REAL && S <= TDW_SQL_DOUBLE) struct TextToSql<S>
{
    explicit TextToSql(const CToSqlBuildContext&) {}

    void Read(const char* in_text, std::size_t in_length, void* io_target, long& io_length,
              IConversionListener& in_listener) const
    {
        io_length = TDW_SQL_REAL == S ? 4 : 8;
        const std::int64_t capacity = io_length;
        StringTypesConversion::ConvertCharToApproxNum(in_text, static_cast<std::int64_t>(in_length), io_target,
                                                      capacity, in_listener, TDW_SQL_REAL != S);
    }
};

/// BIT: a numeric literal of 0 or 1 (see ParameterTextToBit for the errors).
template <> struct TextToSql<TDW_SQL_BIT>
{
    explicit TextToSql(const CToSqlBuildContext&) {}

    void Read(const char* in_text, std::size_t in_length, void* io_target, long& io_length,
              IConversionListener& in_listener) const
    {
        io_length = 1;
        UpdateTargetValue<unsigned char>(io_target,
                                         [&](unsigned char& io_bit) {
                                             StringTypesConversion::ParameterTextToBit(
                                                 in_text, static_cast<std::int64_t>(in_length), io_bit, in_listener);
                                         });
    }
};

/// GUID: every malformed text is 22018 (no GUID).
template <> struct TextToSql<TDW_SQL_GUID>
{
    explicit TextToSql(const CToSqlBuildContext&) {}

    void Read(const char* in_text, std::size_t in_length, void* io_target, long& io_length,
              IConversionListener& in_listener) const
    {
        UpdateTargetValue<TDWGuid>(io_target,
                                   [&](TDWGuid& io_guid)
                                   {
                                       StringTypesConversion::ConvertCharToSqlGuid(
                                           in_text, static_cast<std::int64_t>(in_length), true, io_guid, io_length,
                                           in_listener);
                                   });
    }
};

/// DATE: a time part other than midnight is 22008.
template <> struct TextToSql<TDW_SQL_TYPE_DATE>
{
    explicit TextToSql(const CToSqlBuildContext&) {}

    void Read(const char* in_text, std::size_t in_length, void* io_target, long& io_length,
              IConversionListener& in_listener) const
    {
        io_length = sizeof(TDWDate);
        UpdateTargetValue<TDWDate>(io_target,
                                   [&](TDWDate& io_date)
                                   {
                                       StringTypesConversion::StringToDate(in_text, in_length, true, io_date.Year,
                                                                           io_date.Month, io_date.Day, in_listener);
                                   });
    }
};

/// TIME and TIMESTAMP: fraction digits beyond the target's precision that are not zeros are 22008.
template <TDWType S>
requires(TDW_SQL_TYPE_TIME == S || TDW_SQL_TYPE_TIMESTAMP == S) struct TextToSql<S>
{
    explicit TextToSql(const CToSqlBuildContext& in_context)
        : precision(in_context.GetTargetPrecision()), scale(in_context.GetTargetScale())
    {
    }

    void Read(const char* in_text, std::size_t in_length, void* io_target, long& io_length,
              IConversionListener& in_listener) const
    {
        if constexpr (TDW_SQL_TYPE_TIME == S)
        {
            io_length = sizeof(TDWTime);
            UpdateTargetValue<TDWTime>(io_target,
                                       [&](TDWTime& io_time)
                                       {
                                           StringTypesConversion::StringToTime(
                                               in_text, in_length, true, precision, io_time.Hour, io_time.Minute,
                                               io_time.Second, io_time.Fraction, in_listener);
                                       });
        }
        else
        {
            io_length = sizeof(TDWTimestamp);
            UpdateTargetValue<TDWTimestamp>(io_target,
                                            [&](TDWTimestamp& io_timestamp) {
                                                StringTypesConversion::StringToTimestamp(
                                                    in_text, in_length, true, precision, io_timestamp, in_listener);
                                            });
        }
    }

    std::int16_t precision; // fraction digits the column keeps
    std::int16_t scale;     // kept for the layout of the converter; not used
};

/// The thirteen intervals, literal or field text; the parser is the converter's own, made at the first literal.
template <TDWType S>
requires(S >= TDW_SQL_INTERVAL_DAY && S <= TDW_SQL_INTERVAL_YEAR_TO_MONTH) struct TextToSql<S>
{
    explicit TextToSql(const CToSqlBuildContext& in_context)
        : fractionPrecision(in_context.GetTargetPrecision()), leadingPrecision(in_context.GetTargetLeadingPrecision())
    {
    }

    void Read(const char* in_text, std::size_t in_length, void* io_target, long& io_length,
              IConversionListener& in_listener)
    {
        if constexpr (GetIntervalKindForTDWType(S)->hasSeconds)
            CharToIntervalTypesConversion::ConvertToSqlIntervalSeconds(S, in_text, in_length, io_target, io_length,
                                                                       fractionPrecision, leadingPrecision, in_listener,
                                                                       parser.facade);
        else
            CharToIntervalTypesConversion::ConvertToSqlInterval(S, in_text, in_length, io_target, io_length,
                                                                leadingPrecision, in_listener, parser.facade);
    }

    std::int16_t fractionPrecision;
    std::int32_t leadingPrecision;
    FunctorIntervalParser parser;
};

/// The binary types: hexadecimal text, every digit pair whatever the SQL length. The limit is recomputed from each
/// source length: two digits per byte.
template <TDWType S>
requires(IsBinarySqlType(S)) struct TextToSql<S>
{
    explicit TextToSql(const CToSqlBuildContext&) : limit(0) {}

    std::uint64_t Limit(long in_sourceLength, int in_codeUnit)
    {
        limit = TextLength(in_sourceLength) / (2 * static_cast<std::uint64_t>(in_codeUnit));
        return limit;
    }

    void Read(const char* in_text, std::size_t in_length, void* io_target, long& io_length,
              IConversionListener& in_listener) const
    {
        io_length = static_cast<long>(io_length < static_cast<long>(limit) ? io_length : static_cast<long>(limit));
        StringTypesConversion::ConvertHexaStringToBinary(in_text, static_cast<long>(in_length), io_target, io_length,
                                                         false, in_listener);
    }

    std::uint64_t limit; // bytes
};
} // namespace Impl

/// Narrow text to a SQL type other than the character types.
template <TDWType S>
requires(!IsCharacterSqlType(S) && S >= TDW_SQL_BIT && S <= TDW_SQL_GUID) struct CToSqlFunctor<TDW_C_CHAR, S>
    : Impl::TextToSql<S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : Impl::TextToSql<S>(in_context), codeUnit(CharacterCodeUnitWidth(in_context.GetSourceEncoding()))
    {
    }

    std::uint64_t RequestedLength(long in_sourceLength) requires(IsBinarySqlType(S))
    {
        return this->Limit(in_sourceLength, codeUnit);
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener)
    {
        this->Read(static_cast<const char*>(in_source), TextLength(in_sourceLength), io_target, io_length, in_listener);
    }

    int codeUnit; // of the application's C CHAR encoding (hexadecimal text of a multi-byte encoding is read bytewise)
};

/// Wide text, narrowed first, to a SQL type other than the character types.
template <TDWType S>
requires(!IsCharacterSqlType(S) && S >= TDW_SQL_BIT && S <= TDW_SQL_GUID) struct CToSqlFunctor<TDW_C_WCHAR, S>
    : Impl::TextToSql<S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : Impl::TextToSql<S>(in_context), encoding(in_context.GetSourceEncoding())
    {
    }

    std::uint64_t RequestedLength(long in_sourceLength) requires(IsBinarySqlType(S))
    {
        return this->Limit(in_sourceLength, CharacterCodeUnitWidth(encoding));
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener)
    {
        Internal::ReadNarrowedText(in_source, in_sourceLength, encoding, in_listener,
                                   [&](const char* in_text, std::size_t in_length)
                                   { this->Read(in_text, in_length, io_target, io_length, in_listener); });
    }

    EncodingType encoding; // the application's C WCHAR encoding
};

/// The builder of the twelve character-to-character cells: a copy of the bytes when the C encoding is the SQL
/// encoding, else the re-encoding converter.
AutoPtr<ICToSqlConverter> CToSqlIdentCharCvtBuilder(const SqlCTypeMetadata& in_source, const SqlTypeMetadata& in_target,
                                                    IConversionFlagsSource* in_flags);
} // namespace Support
} // namespace Ovrin
