// The thirty encoding pairs of character data that have a fast converter, and the dispatcher that calls a creator
// for the pair of two run-time encodings. Shared by the single-value and the bulk character converters.
#pragma once

#include "Support/EncodingType.h"

#include <cstddef>
#include <utility>

namespace Ovrin
{
namespace Support
{
/// A source encoding and a target encoding of character data.
struct OptimizedEncodingPair
{
    EncodingType source;
    EncodingType target;
};

/// The pairs converted by the fast charset routines (ibm-5348 taken as cp1252). Encodings that match (equal, cp1252
/// with ibm-5348, US-ASCII to an ASCII-compatible target) are copied and never reach this list.
inline constexpr OptimizedEncodingPair OPTIMIZED_ENCODING_PAIRS[] = {
    {ENC_UTF_8, ENC_UTF_16LE},    {ENC_UTF_8, ENC_UTF_16BE},    {ENC_UTF_8, ENC_UTF_32LE},
    {ENC_UTF_8, ENC_UTF_32BE},    {ENC_UTF_8, ENC_LATIN1},      {ENC_UTF_8, ENC_CP1252},
    {ENC_UTF_8, ENC_IBM_5348},    {ENC_UTF_16LE, ENC_UTF_8},    {ENC_UTF_16LE, ENC_LATIN1},
    {ENC_UTF_16LE, ENC_CP1252},   {ENC_UTF_16LE, ENC_IBM_5348}, {ENC_UTF_16BE, ENC_UTF_8},
    {ENC_UTF_16BE, ENC_LATIN1},   {ENC_UTF_16BE, ENC_CP1252},   {ENC_UTF_16BE, ENC_IBM_5348},
    {ENC_LATIN1, ENC_UTF_8},      {ENC_LATIN1, ENC_UTF_16LE},   {ENC_LATIN1, ENC_UTF_16BE},
    {ENC_LATIN1, ENC_UTF_32LE},   {ENC_LATIN1, ENC_UTF_32BE},   {ENC_LATIN1, ENC_CP1252},
    {ENC_LATIN1, ENC_IBM_5348},   {ENC_CP1252, ENC_UTF_8},      {ENC_CP1252, ENC_UTF_16LE},
    {ENC_CP1252, ENC_UTF_16BE},   {ENC_CP1252, ENC_LATIN1},     {ENC_IBM_5348, ENC_UTF_8},
    {ENC_IBM_5348, ENC_UTF_16LE}, {ENC_IBM_5348, ENC_UTF_16BE}, {ENC_IBM_5348, ENC_LATIN1},
};

constexpr std::size_t OPTIMIZED_ENCODING_PAIR_COUNT =
    sizeof(OPTIMIZED_ENCODING_PAIRS) / sizeof(OPTIMIZED_ENCODING_PAIRS[0]);

namespace Impl
{
/// The encoding the fast routines use for an encoding of the list (ibm-5348 is cp1252).
constexpr EncodingType FastRoutineEncoding(EncodingType in_encoding)
{
    return ENC_IBM_5348 == in_encoding ? ENC_CP1252 : in_encoding;
}

/// Index of the pair in the list, or OPTIMIZED_ENCODING_PAIR_COUNT (indices, not pointers, so that the check stays
/// a constant expression under the sanitizers).
constexpr std::size_t FindOptimizedEncodingPair(EncodingType in_source, EncodingType in_target)
{
    for (std::size_t i = 0; i < OPTIMIZED_ENCODING_PAIR_COUNT; ++i)
    {
        if (OPTIMIZED_ENCODING_PAIRS[i].source == in_source && OPTIMIZED_ENCODING_PAIRS[i].target == in_target)
            return i;
    }
    return OPTIMIZED_ENCODING_PAIR_COUNT;
}

constexpr bool CheckOptimizedEncodingPairs()
{
    for (std::size_t i = 0; i < OPTIMIZED_ENCODING_PAIR_COUNT; ++i)
    {
        const OptimizedEncodingPair pair = OPTIMIZED_ENCODING_PAIRS[i];
        // Each pair once; never a pair that the identity copy serves; always a routine pair of codes 0 to 6.
        if (FindOptimizedEncodingPair(pair.source, pair.target) != i ||
            FastRoutineEncoding(pair.source) == FastRoutineEncoding(pair.target) ||
            FastRoutineEncoding(pair.source) > ENC_CP1252 || FastRoutineEncoding(pair.target) > ENC_CP1252 ||
            ENC_UTF_32LE == pair.source || ENC_UTF_32BE == pair.source)
            return false;
    }
    return true;
}
static_assert(30 == OPTIMIZED_ENCODING_PAIR_COUNT && CheckOptimizedEncodingPairs(), "thirty distinct fast pairs");

template <typename R, typename F, std::size_t... I, typename... Args>
R DispatchOptimizedEncodingPair(std::index_sequence<I...>, EncodingType in_source, EncodingType in_target,
                                R in_fallback, F& io_creator, Args&&... in_args)
{
    R result = in_fallback;
    (void)((in_source == OPTIMIZED_ENCODING_PAIRS[I].source && in_target == OPTIMIZED_ENCODING_PAIRS[I].target
                ? (result = io_creator.template
                            operator()<OPTIMIZED_ENCODING_PAIRS[I].source, OPTIMIZED_ENCODING_PAIRS[I].target>(
                                std::forward<Args>(in_args)...),
                   true)
                : false) ||
           ...);
    return result;
}
} // namespace Impl

/// Whether the pair is in the list.
constexpr bool IsOptimizedEncodingPair(EncodingType in_source, EncodingType in_target)
{
    return Impl::FindOptimizedEncodingPair(in_source, in_target) < OPTIMIZED_ENCODING_PAIR_COUNT;
}

/// For a pair of the list, the result of in_creator.operator()<S, T>(in_args...) with S, T the pair as constants;
/// for any other pair in_fallback, untouched. No state.
template <typename R, typename F, typename... Args>
R AttemptToInvokeFunctorForOptimizedConverterPair(EncodingType in_source, EncodingType in_target, R in_fallback,
                                                  F in_creator, Args&&... in_args)
{
    return Impl::DispatchOptimizedEncodingPair<R>(std::make_index_sequence<OPTIMIZED_ENCODING_PAIR_COUNT>{}, in_source,
                                                  in_target, in_fallback, in_creator, std::forward<Args>(in_args)...);
}
} // namespace Support
} // namespace Ovrin
