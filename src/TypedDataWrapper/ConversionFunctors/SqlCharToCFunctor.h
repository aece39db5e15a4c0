// The functors of the character sources: to C CHAR and C WCHAR by identity copy, an optimised encoding pair or the
// general path (and the builder that chooses one of them once per converter), and to C numbers, BIT, date-time
// structures, GUID, intervals and BINARY. The bulk converters call the same functors once per row.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IntervalParser/IntervalParserFacade.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "Support/qel-tools/siconv.h"
#include "TypedDataWrapper/ConversionFunctors/CharToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/OptimizedEncodingPairs.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/Internal/ConversionText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
class IConversionFlagsSource;
class ISqlToCConverter;
class SqlCTypeMetadata;
class SqlTypeMetadata;

// The character-to-character functors: length holds the buffer length on entry and, on return, the bytes of the
// whole value in the target encoding, terminator excluded, whether or not it fitted. The text written ends with a
// terminator of the target's code unit (N zero bytes). A value that does not fit posts 01004 and fills the whole code
// units of the target that fit before the terminator, so a character may be cut (half a surrogate pair, the first
// bytes of a multi-byte sequence) where SQLGetData's first piece cuts it; a buffer shorter than the terminator
// receives nothing. A null target receives nothing and nothing is posted.

/// Copies the bytes (no validation; a split character or an odd byte count stays as it is), cutting at a multiple
/// of N bytes. Works with the buffer length it captured, not the one passed in.
template <int N> struct CharToCharIdentEncCvtFunctor
{
    explicit CharToCharIdentEncCvtFunctor(std::int64_t in_bufferLength) : bufferLength(in_bufferLength) {}

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const std::int64_t length = static_cast<std::int64_t>(TextLength(in_sourceLength));
        io_length = static_cast<long>(length);
        if (!io_target)
            return;
        unsigned char* target = static_cast<unsigned char*>(io_target);
        std::int64_t kept = length;
        if (length + N > bufferLength)
        {
            FunctorResults::PostStringTruncation(in_listener);
            if (bufferLength < N)
                return;
            kept = (bufferLength - N) / N * N;
        }
        if (kept > 0) // an empty value may have no bytes at all
            std::memcpy(target, in_source, static_cast<std::size_t>(kept));
        std::memset(target + kept, 0, N);
    }

    std::int64_t bufferLength; // the C buffer length at build time, in bytes
};

/// Any pair through the support runtime's stream converters (ICU for the pairs that reach it, with ICU's
/// substitution); the converter (one that writes no terminator of its own) is made at the first conversion and
/// reused. ICU failures throw ErrorException.
struct CharToFromWCharCvtFunctor
{
    CharToFromWCharCvtFunctor(EncodingType in_sourceEncoding, EncodingType in_targetEncoding)
        : sourceEncoding(in_sourceEncoding), targetEncoding(in_targetEncoding)
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener);

    EncodingType sourceEncoding;
    EncodingType targetEncoding;
    AutoPtr<IWStreamConverter> converter;
};

/// The shared body of the optimised pairs, for the fast routine pair (Source, Target) and the terminator width N:
/// the code units that fit before the terminator, then the rest converted into a stack buffer only to be counted.
/// in_sourceEncoding names the source in the "ICUBadInputErr" error; a UTF-16 source of an odd byte count throws the
/// assertion exception. Nothing is allocated.
template <SICONV_TYPE Source, SICONV_TYPE Target, int N>
void DoOptimizedSqlToCEncodingConversion(const void* in_source, EncodingType in_sourceEncoding, long in_sourceLength,
                                         void* io_target, long& io_length, IConversionListener& in_listener);

namespace Impl
{
/// Raises the assertion exception unless the two descriptions have the pair's encodings.
void CheckOptimizedPairEncodings(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                 EncodingType in_sourceEncoding, EncodingType in_targetEncoding);
} // namespace Impl

/// One of the thirty optimised pairs (S, T); no state.
template <EncodingType S, EncodingType T> struct OptimizedSqlToCEncodingConverter
{
    static_assert(IsOptimizedEncodingPair(S, T), "an optimised encoding pair");

    OptimizedSqlToCEncodingConverter() = default;
    OptimizedSqlToCEncodingConverter(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
    {
        Impl::CheckOptimizedPairEncodings(in_source, in_target, S, T);
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        DoOptimizedSqlToCEncodingConversion<static_cast<SICONV_TYPE>(Impl::FastRoutineEncoding(S)),
                                            static_cast<SICONV_TYPE>(Impl::FastRoutineEncoding(T)),
                                            CharacterCodeUnitWidth(T)>(in_source, S, in_sourceLength, io_target,
                                                                       io_length, in_listener);
    }
};

/// The builder of the twelve character-to-character cells: identity copy when the encodings match, else the
/// optimised pair when there is one, else the general path. in_flags is not used; never returns an empty pointer.
AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                                    IConversionFlagsSource* in_flags);
// Character sources to the other C types: one functor per target for all six sources, reading the text through the
// source's reader. Narrow text is read in place; wide text is narrowed to one byte per code unit first (a character
// above U+00FF posts 22018 and nothing else happens). Every result is posted to the listener, at most one per value;
// a null target receives nothing and gives the same results.

/// The reader of narrow text: the bytes in place.
struct NarrowTextReader
{
    explicit NarrowTextReader(const SqlToCBuildContext&) {}

    template <typename Read>
    void operator()(const void* in_source, long in_sourceLength, IConversionListener&, Read&& in_read) const
    {
        in_read(static_cast<const char*>(in_source), static_cast<std::size_t>(TextLength(in_sourceLength)));
    }
};

/// The reader of wide text in the source's encoding: the narrowed copy, or 22018 and no read.
struct WideTextReader
{
    explicit WideTextReader(const SqlToCBuildContext& in_context) : sourceEncoding(in_context.GetSourceEncoding()) {}

    template <typename Read>
    void operator()(const void* in_source, long in_sourceLength, IConversionListener& in_listener, Read&& in_read) const
    {
        Internal::ReadNarrowedText(in_source, in_sourceLength, sourceEncoding, in_listener, in_read);
    }

    EncodingType sourceEncoding;
};

/// The text reader of a character source.
template <TDWType S>
using CharacterTextReader = std::conditional_t<IsNarrowCharacterSqlType(S), NarrowTextReader, WideTextReader>;

/// Text to a C integer: the integral part, 22003 out of range, 01S07 for a lost fraction; the size reported once
/// the text is read.
template <TDWType S, TDWType C>
requires(IsCharacterSqlType(S) && IsCIntegerType(C)) struct SqlToCFunctor<S, C> final
    : SqlToCFunctorHelper<SqlToCFunctor<S, C>, S, C>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : reader(in_context) {}

    void Convert(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                 IConversionListener& in_listener) override
    {
        typedef CIntegerType<C> Integer;
        reader(in_source, in_sourceLength, in_listener,
               [&](const char* in_text, std::size_t in_length)
               {
                   io_length = sizeof(Integer);
                   UpdateTargetValue<Integer>(io_target,
                                              [&](Integer& io_value) {
                                                  StringTypesConversion::StringToInteger<Integer>(
                                                      in_text, in_length, false, io_value, in_listener);
                                              });
               });
    }

    [[no_unique_address]] CharacterTextReader<S> reader;
};

/// Text to C NUMERIC of the captured precision and scale; the structure's size reported.
template <TDWType S>
requires(IsCharacterSqlType(S)) struct SqlToCFunctor<S, TDW_C_NUMERIC>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : reader(in_context), targetScale(in_context.GetTargetScale()), targetPrecision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = GetTDWImageSize(TDW_C_NUMERIC);
        reader(in_source, in_sourceLength, in_listener,
               [&](const char* in_text, std::size_t in_length)
               {
                   StringTypesConversion::ConvertCharToExactNum(in_text, static_cast<std::uint32_t>(in_length),
                                                                static_cast<tagSQL_NUMERIC_STRUCT*>(io_target),
                                                                targetPrecision, targetScale, in_listener);
               });
    }

    [[no_unique_address]] CharacterTextReader<S> reader;
    std::int16_t targetScale;
    std::int16_t targetPrecision;
};

/// Text to C FLOAT or DOUBLE: the nearest value of the type, as the float columns give it (a subnormal, "-0" negative
/// zero); the length passed in is the capacity and is left as it is.
template <TDWType S, TDWType C>
requires(IsCharacterSqlType(S) && (TDW_C_FLOAT == C || TDW_C_DOUBLE == C)) struct SqlToCFunctor<S, C> final
    : SqlToCFunctorHelper<SqlToCFunctor<S, C>, S, C>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : reader(in_context) {}

    void Convert(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                 IConversionListener& in_listener) override
    {
        const std::int64_t capacity = io_length;
        reader(in_source, in_sourceLength, in_listener,
               [&](const char* in_text, std::size_t in_length)
               {
                   StringTypesConversion::ConvertCharToApproxNum(in_text, static_cast<std::int64_t>(in_length),
                                                                 io_target, capacity, in_listener, TDW_C_DOUBLE == C,
                                                                 false, true);
               });
    }

    [[no_unique_address]] CharacterTextReader<S> reader;
};

/// Text to C BIT; the size reported before the text is read.
template <TDWType S>
requires(IsCharacterSqlType(S)) struct SqlToCFunctor<S, TDW_C_BIT> final
    : SqlToCFunctorHelper<SqlToCFunctor<S, TDW_C_BIT>, S, TDW_C_BIT>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : reader(in_context) {}

    void Convert(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                 IConversionListener& in_listener) override
    {
        io_length = GetTDWImageSize(TDW_C_BIT);
        reader(in_source, in_sourceLength, in_listener,
               [&](const char* in_text, std::size_t in_length)
               {
                   unsigned char scratch = 0;
                   StringTypesConversion::ConvertCharToBit(
                       in_text, static_cast<std::int64_t>(in_length),
                       io_target ? *static_cast<unsigned char*>(io_target) : scratch, in_listener);
               });
    }

    [[no_unique_address]] CharacterTextReader<S> reader;
};

/// Text to C TYPE_DATE and TYPE_TIME (the size reported before the text is read) and GUID (the size reported once
/// it is read; copied only when valid).
template <TDWType S, TDWType C>
requires(IsCharacterSqlType(S) &&
         (TDW_C_TYPE_DATE == C || TDW_C_TYPE_TIME == C || TDW_C_GUID == C)) struct SqlToCFunctor<S, C> final
    : SqlToCFunctorHelper<SqlToCFunctor<S, C>, S, C>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : reader(in_context) {}

    void Convert(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                 IConversionListener& in_listener) override
    {
        if constexpr (TDW_C_GUID != C)
            io_length = GetTDWImageSize(C);
        reader(in_source, in_sourceLength, in_listener,
               [&](const char* in_text, std::size_t in_length)
               {
                   if constexpr (TDW_C_TYPE_DATE == C)
                       StringTypesConversion::ConvertCharToDate(in_text, in_length, io_target, io_length, in_listener);
                   else if constexpr (TDW_C_TYPE_TIME == C)
                       StringTypesConversion::ConvertCharToTime(in_text, in_length, io_target, io_length, in_listener);
                   else
                       StringTypesConversion::ConvertCharToGuid(in_text, static_cast<std::int64_t>(in_length),
                                                                io_target, io_length, in_listener);
               });
    }

    [[no_unique_address]] CharacterTextReader<S> reader;
};

/// Text to C TYPE_TIMESTAMP with the captured fraction precision; the size reported before the text is read.
template <TDWType S>
requires(IsCharacterSqlType(S)) struct SqlToCFunctor<S, TDW_C_TYPE_TIMESTAMP>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : reader(in_context), precision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = GetTDWImageSize(TDW_C_TYPE_TIMESTAMP);
        reader(in_source, in_sourceLength, in_listener,
               [&](const char* in_text, std::size_t in_length) {
                   StringTypesConversion::ConvertCharToTimestamp(in_text, in_length, io_target, io_length, precision,
                                                                 in_listener);
               });
    }

    [[no_unique_address]] CharacterTextReader<S> reader;
    std::int16_t precision;
};

/// Text to a C interval with the captured leading and fraction precisions; the structure's size reported once the
/// text is read (wide text that cannot be narrowed leaves the length and the target as they were).
template <TDWType S, TDWType C>
requires(IsCharacterSqlType(S) && IsCIntervalType(C)) struct SqlToCFunctor<S, C>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : reader(in_context), leadingPrecision(in_context.GetTargetLeadingPrecision()),
          precision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener)
    {
        reader(in_source, in_sourceLength, in_listener,
               [&](const char* in_text, std::size_t in_length)
               {
                   CharToIntervalTypesConversion::ConvertCharToCInterval(C, in_text, in_length, io_target, io_length,
                                                                         precision, leadingPrecision, in_listener,
                                                                         parser.facade);
               });
    }

    [[no_unique_address]] CharacterTextReader<S> reader;
    std::int32_t leadingPrecision;
    std::int16_t precision;
    FunctorIntervalParser parser;
};
} // namespace Support
} // namespace Ovrin
