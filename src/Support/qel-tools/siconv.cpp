// The charset routines: the character loop over a decoder and an encoder, the vector steps (chosen by the
// processor), the routine tables and the sizing table.
#include "Support/qel-tools/siconv.h"

#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/siconv_avx2.h"
#include "Support/qel-tools/tabort.h"

#include <cstdint>

namespace Ovrin
{
namespace Internal
{
namespace Siconv
{
// The 22 pairs that have a routine (source, target).
#define OVRIN_SICONV_PAIRS(X)                                                                                          \
    X(SICONV_UTF8, SICONV_UTF16LE)                                                                                     \
    X(SICONV_UTF8, SICONV_UTF16BE)                                                                                     \
    X(SICONV_UTF8, SICONV_UTF32LE)                                                                                     \
    X(SICONV_UTF8, SICONV_UTF32BE)                                                                                     \
    X(SICONV_UTF8, SICONV_LATIN1)                                                                                      \
    X(SICONV_UTF8, SICONV_CP1252)                                                                                      \
    X(SICONV_UTF16LE, SICONV_UTF8)                                                                                     \
    X(SICONV_UTF16LE, SICONV_LATIN1)                                                                                   \
    X(SICONV_UTF16LE, SICONV_CP1252)                                                                                   \
    X(SICONV_UTF16BE, SICONV_UTF8)                                                                                     \
    X(SICONV_UTF16BE, SICONV_LATIN1)                                                                                   \
    X(SICONV_UTF16BE, SICONV_CP1252)                                                                                   \
    X(SICONV_LATIN1, SICONV_UTF8)                                                                                      \
    X(SICONV_LATIN1, SICONV_UTF16LE)                                                                                   \
    X(SICONV_LATIN1, SICONV_UTF16BE)                                                                                   \
    X(SICONV_LATIN1, SICONV_UTF32LE)                                                                                   \
    X(SICONV_LATIN1, SICONV_UTF32BE)                                                                                   \
    X(SICONV_LATIN1, SICONV_CP1252)                                                                                    \
    X(SICONV_CP1252, SICONV_UTF8)                                                                                      \
    X(SICONV_CP1252, SICONV_UTF16LE)                                                                                   \
    X(SICONV_CP1252, SICONV_UTF16BE)                                                                                   \
    X(SICONV_CP1252, SICONV_LATIN1)

// SICONV_OTHER has this same value, 7, so it lies just outside both the routine tables and the
// sizing table and has to be turned away before either is indexed.
constexpr int CODES = 7; // SICONV_UTF8 to SICONV_CP1252

/// Quarter bytes of output per byte of input, [source][target].
constexpr std::uint64_t SIZE_FACTOR[CODES][CODES] = {
    {4, 8, 8, 16, 16, 4, 4},   // UTF-8
    {6, 4, 4, 8, 8, 2, 2},     // UTF-16LE
    {6, 4, 4, 8, 8, 2, 2},     // UTF-16BE
    {4, 4, 4, 4, 4, 1, 1},     // UTF-32LE
    {4, 4, 4, 4, 4, 1, 1},     // UTF-32BE
    {12, 8, 8, 16, 16, 4, 4},  // latin1
    {12, 8, 8, 16, 16, 4, 4},  // cp1252
};

// The decoder, encoder and vector sides of each code.
template <SICONV_TYPE Code> struct Codec;
// UTF-8 has no Decoder here because two exist, and Routine picks the strict or the lenient one
// from the flags of each call.
template <> struct Codec<SICONV_UTF8>
{
    typedef Utf8Encoder Encoder;
#if OVRIN_SICONV_VECTOR
    typedef Utf8VectorSource VectorSource;
    typedef Utf8VectorTarget VectorTarget;
#endif
#if OVRIN_SICONV_AVX2
    typedef Utf8MixedVectorSource Avx2VectorSource;
#endif
};
// The two UTF-16 specialisations differ only in the bool they pass on, which is true for
// big-endian byte order.
template <> struct Codec<SICONV_UTF16LE>
{
    typedef Utf16Decoder<false> Decoder;
    typedef Utf16Encoder<false> Encoder;
#if OVRIN_SICONV_VECTOR
    typedef Utf16VectorSource<false> VectorSource;
    typedef Utf16VectorTarget<false> VectorTarget;
#endif
#if OVRIN_SICONV_AVX2
    typedef Utf16MixedVectorSource<false> Avx2VectorSource;
#endif
};
template <> struct Codec<SICONV_UTF16BE>
{
    typedef Utf16Decoder<true> Decoder;
    typedef Utf16Encoder<true> Encoder;
#if OVRIN_SICONV_VECTOR
    typedef Utf16VectorSource<true> VectorSource;
    typedef Utf16VectorTarget<true> VectorTarget;
#endif
#if OVRIN_SICONV_AVX2
    typedef Utf16MixedVectorSource<true> Avx2VectorSource;
#endif
};
// The UTF-32 codes have only a target side. Listing a pair that reads UTF-32 would not compile
// until a Decoder and the vector sources are added here.
template <> struct Codec<SICONV_UTF32LE>
{
    typedef Utf32Encoder<false> Encoder;
#if OVRIN_SICONV_VECTOR
    typedef Utf32VectorTarget<false> VectorTarget;
#endif
};
template <> struct Codec<SICONV_UTF32BE>
{
    typedef Utf32Encoder<true> Encoder;
#if OVRIN_SICONV_VECTOR
    typedef Utf32VectorTarget<true> VectorTarget;
#endif
};
template <> struct Codec<SICONV_LATIN1>
{
    typedef Latin1Decoder Decoder;
    typedef Latin1Encoder Encoder;
#if OVRIN_SICONV_VECTOR
    typedef SingleByteVectorSource<true> VectorSource;
    typedef SingleByteVectorTarget<true> VectorTarget;
#endif
#if OVRIN_SICONV_AVX2
    // With true, bytes 0x80 to 0x9F are widened like the others, since in latin1 each byte is its
    // own code point.
    typedef SingleByteWideVectorSource<true> Avx2VectorSource;
#endif
};
template <> struct Codec<SICONV_CP1252>
{
    typedef Cp1252Decoder Decoder;
    typedef Cp1252Encoder Encoder;
#if OVRIN_SICONV_VECTOR
    typedef SingleByteVectorSource<false> VectorSource;
    typedef SingleByteVectorTarget<false> VectorTarget;
#endif
#if OVRIN_SICONV_AVX2
    // With false, a 32-byte block holding a byte from 0x80 to 0x9F stops the wide steps, because
    // cp1252 gives those bytes other code points; 0x80, for example, is U+20AC.
    typedef SingleByteWideVectorSource<false> Avx2VectorSource;
#endif
};

/// The vector steps a routine takes.
enum VectorLevel : int
{
    // The numeric order matters: Run tests BASELINE_VECTOR <= Level, so a higher level also
    // includes the SSE2 steps.
    NO_VECTOR = 0,       // the character loop alone (the reference)
    BASELINE_VECTOR = 1, // SSE2 steps over runs of plain characters (every x86-64 processor)
    AVX2_VECTOR = 2,     // first the AVX2 steps (UTF-8 and UTF-16 both ways, single bytes to UTF-16), then SSE2
};

/// The pairs with AVX2 steps of their own; the others run their baseline steps at that level.
constexpr bool HasAvx2Steps(SICONV_TYPE in_source, SICONV_TYPE in_target)
{
    const bool fromUtf16 = SICONV_UTF16LE == in_source || SICONV_UTF16BE == in_source;
    const bool toUtf16 = SICONV_UTF16LE == in_target || SICONV_UTF16BE == in_target;
    const bool fromSingleByte = SICONV_LATIN1 == in_source || SICONV_CP1252 == in_source;
    // This must agree with the static_asserts in the AVX2 sources: UTF-16 sources accept only a
    // one-byte-wide target and single-byte sources only a two-byte-wide one. Admitting latin1 to
    // UTF-8 here, for example, would break the build. Where the build has no AVX2 support the
    // result is false for every pair.
    return OVRIN_SICONV_AVX2 && (((SICONV_UTF8 == in_source || fromSingleByte) && toUtf16) ||
                                 (fromUtf16 && SICONV_UTF8 == in_target));
}

constexpr int LevelOf(SICONV_TYPE in_source, SICONV_TYPE in_target, int in_level)
{
    // Lowering the level shares instantiations: UTF-8 to latin1 asked for at level 2 becomes level
    // 1, so the AVX2 and baseline tables hold the same function for it. Levels 0 and 1 pass
    // through unchanged.
    return AVX2_VECTOR == in_level && !HasAvx2Steps(in_source, in_target) ? BASELINE_VECTOR : in_level;
}

/// Whether this processor runs AVX2 instructions (asked once).
bool ProcessorHasAvx2()
{
#if OVRIN_SICONV_AVX2 && defined(__AVX2__)
    // Here the whole build already targets AVX2, so the program could not run on a processor
    // without it and no check is needed.
    return true;
#elif OVRIN_SICONV_AVX2
    // A function-local static is initialised once even when several threads arrive together; later
    // calls only read it.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

/// The character loop: decode one character, stop when the source ends inside it or the target lacks room for
/// it, otherwise write it. With vector steps, whatever the steps take is taken a block of source bytes at a time
/// first.
template <SICONV_TYPE Source, SICONV_TYPE Target, typename Decoder, int Level>
int Run(BUF* io_source, BUF* io_target, int in_flags)
{
    typedef typename Codec<Target>::Encoder Encoder;
    const std::uint8_t* p = io_source->data + io_source->get;
    // The decoder sets where reading stops, which can be before put. Bytes between this limit and
    // put are never read, and get stays in front of them even when the result is SICONV_DONE.
    const std::uint8_t* const end = Decoder::Limit(p, io_source->data + io_source->put);
    std::uint8_t* o = io_target->data + io_target->put;
    // If put is already at or past size, the end is set to put itself, so the room is zero. A
    // negative difference would turn into a huge size_t in the room test below.
    std::uint8_t* const oend = io_target->data + (io_target->put < io_target->size ? io_target->size : io_target->put);
    const bool final = 0 != (in_flags & SICONV_FLAG_FINAL);

    int result = SICONV_DONE;
    // An empty source skips the loop and gives SICONV_DONE, even with a full target. Each pass
    // tries the vector steps again after the character loop has handled one character they would
    // not take.
    while (p < end)
    {
#if OVRIN_SICONV_AVX2
        if constexpr (AVX2_VECTOR == Level)
        {
            // The steps advance p and o by reference and leave p at the start of a character. They
            // may have stored scratch bytes beyond o, counting on the rest of this loop to write
            // over them, so no new exit may be added between here and the character loop.
            Codec<Source>::Avx2VectorSource::template Run<typename Codec<Target>::VectorTarget>(p, end, o, oend);
            if (p == end)
                break;
        }
#endif
#if OVRIN_SICONV_VECTOR
        if constexpr (BASELINE_VECTOR <= Level)
        {
            // At the AVX2 level this picks up what the wider steps left, such as a tail of fewer
            // than 32 bytes.
            Codec<Source>::VectorSource::template Run<typename Codec<Target>::VectorTarget>(p, end, o, oend);
            if (p == end)
                break;
        }
#endif
        // Decoding moves a copy, so p still points at the first byte of the character if either
        // exit below is taken.
        const std::uint8_t* next = p;
        std::uint32_t cp;
        // Decoding comes before the room test, so a cut character reports SICONV_INCOMPLETE even
        // when the target is full too.
        if (!Decoder::Decode(next, end, final, cp))
        {
            result = SICONV_INCOMPLETE;
            break;
        }
        const size_t size = Encoder::Size(cp);
        // The whole size is tested before anything is written: with 2 bytes of room, a three-byte
        // character leaves both the target and p untouched.
        if (static_cast<size_t>(oend - o) < size)
        {
            result = SICONV_TARGET_FULL;
            break;
        }
        Encoder::Put(cp, o);
        o += size;
        p = next;
    }
    // All three results pass through here, so the caller can add source bytes or make room and
    // call again with the same buffers to continue where this call stopped.
    io_source->get = static_cast<size_t>(p - io_source->data);
    io_target->put = static_cast<size_t>(o - io_target->data);
    return result;
}

/// One routine of the table: UTF-8 sources choose their decoder by the flags.
template <SICONV_TYPE Source, SICONV_TYPE Target, int Level>
int Routine(BUF* io_source, BUF* io_target, int in_flags)
{
    // The choice must be made at compile time: the other branch names Codec<Source>::Decoder,
    // which UTF-8 does not have.
    if constexpr (SICONV_UTF8 == Source)
    {
        if (in_flags & SICONV_FLAG_STRICT_UTF8)
            return Run<Source, Target, Utf8StrictDecoder, Level>(io_source, io_target, in_flags);
        return Run<Source, Target, Utf8LenientDecoder, Level>(io_source, io_target, in_flags);
    }
    else
    {
        return Run<Source, Target, typename Codec<Source>::Decoder, Level>(io_source, io_target, in_flags);
    }
}

// The array is wrapped in a struct because a function cannot return a bare array, and MakeTable
// has to return one as a constant.
struct RoutineTable
{
    SICONV_PROC procs[CODES][CODES];
};

template <int Level>
constexpr RoutineTable MakeTable()
{
    // The empty braces set every entry to null, so a pair outside the list stays null and Lookup
    // hands that on as "no routine".
    RoutineTable table{};
#define OVRIN_SICONV_ENTRY(S, T) table.procs[S][T] = &Routine<S, T, LevelOf(S, T, Level)>;
    OVRIN_SICONV_PAIRS(OVRIN_SICONV_ENTRY)
#undef OVRIN_SICONV_ENTRY
    return table;
}

// Taking the addresses compiles the routines of every level into the program; the processor
// matters only when siconv_proc picks a table.
constexpr RoutineTable AVX2_ROUTINES = MakeTable<AVX2_VECTOR>();
constexpr RoutineTable BASELINE_ROUTINES = MakeTable<BASELINE_VECTOR>();
constexpr RoutineTable SCALAR_ROUTINES = MakeTable<NO_VECTOR>();

struct PairMask
{
    bool has[CODES][CODES];
};

constexpr PairMask MakePairMask()
{
    // Filled from the same pair list as the routine tables, so the assertions below check the list
    // those tables are built from.
    PairMask mask{};
#define OVRIN_SICONV_MARK(S, T) mask.has[S][T] = true;
    OVRIN_SICONV_PAIRS(OVRIN_SICONV_MARK)
#undef OVRIN_SICONV_MARK
    return mask;
}

constexpr PairMask PAIR_MASK = MakePairMask();

constexpr int CountPairs()
{
    int count = 0;
    // Counting cells rather than list entries exposes duplicates: 22 entries with one repeated
    // would mark 21 cells and fail the assertion.
    for (int s = 0; s < CODES; ++s)
        for (int t = 0; t < CODES; ++t)
            count += PAIR_MASK.has[s][t] ? 1 : 0;
    return count;
}
static_assert(22 == CountPairs(), "22 pairs have a routine");
static_assert(!PAIR_MASK.has[SICONV_UTF16LE][SICONV_UTF16BE] && !PAIR_MASK.has[SICONV_CP1252][SICONV_UTF32LE] &&
                  !PAIR_MASK.has[SICONV_UTF8][SICONV_UTF8] && !PAIR_MASK.has[SICONV_UTF32LE][SICONV_UTF8],
              "no routine between the UTF-16 forms, from cp1252 to UTF-32, to the same encoding or from UTF-32");

SICONV_PROC Lookup(const RoutineTable& in_table, SICONV_TYPE in_source, SICONV_TYPE in_target)
{
    // The enum has int as its underlying type, so any int can arrive here. A target out of range
    // is tolerated when the source is SICONV_OTHER: (7, 9) gives null, while (0, 9) ends the
    // process.
    if (in_source > SICONV_OTHER || in_source < 0 || ((in_target > SICONV_OTHER || in_target < 0) && SICONV_OTHER != in_source))
        OVRIN_TABORT(true, "Should never get here! src=%d dst=%d", static_cast<int>(in_source), static_cast<int>(in_target));
    // Code 7 passes the check above but has no row or column in the 7 by 7 table.
    if (in_source >= CODES || in_target >= CODES || in_target < 0)
        return nullptr;
    return in_table.procs[in_source][in_target];
}
} // namespace Siconv
} // namespace Internal

using Internal::Siconv::Routine;

SICONV_PROC siconv_proc(SICONV_TYPE in_source, SICONV_TYPE in_target)
{
    using namespace Internal::Siconv;
    return Lookup(ProcessorHasAvx2() ? AVX2_ROUTINES : BASELINE_ROUTINES, in_source, in_target);
}

long siconv_size(SICONV_TYPE in_source, SICONV_TYPE in_target, size_t in_inputBytes)
{
    // Unlike Lookup, a bad code here gives -1 and does not end the process; SICONV_OTHER counts as
    // one.
    if (in_source < 0 || in_source >= Internal::Siconv::CODES || in_target < 0 || in_target >= Internal::Siconv::CODES)
        return -1;
    // A factor of 12 from cp1252 to UTF-8 means three output bytes per input byte, which 0x80
    // (U+20AC) needs. From UTF-16 it is 6, as a two-byte unit gives at most three bytes.
    const std::uint64_t factor = Internal::Siconv::SIZE_FACTOR[in_source][in_target];
    // Tested by division before multiplying, so the product plus 3 cannot wrap around. No table
    // entry is zero, so the division is valid for every pair.
    if (static_cast<std::uint64_t>(in_inputBytes) > (UINT64_MAX - 3) / factor)
        return -1;
    // Adding 3 makes the division by 4 round up: 5 bytes of UTF-16LE to UTF-8 give 6 * 5 + 3 = 33
    // quarters, hence 8 bytes. Zero input still gives 0.
    const std::uint64_t quarters = factor * in_inputBytes + 3;
    // 2^33 quarters are 2^31 bytes, so the largest result is 2147483647, which fits even where
    // long has 32 bits.
    if (quarters >= (std::uint64_t(1) << 33))
        return -1;
    return static_cast<long>(quarters / 4);
}

template <SICONV_TYPE Source, SICONV_TYPE Target>
int siconv_proc_icu69_final(BUF* io_source, BUF* io_target)
{
    using namespace Internal::Siconv;
    // The strict flag affects only UTF-8 sources; Routine never looks at it for the others.
    constexpr int FLAGS = SICONV_FLAG_FINAL | SICONV_FLAG_STRICT_UTF8;
    // Pairs without AVX2 steps skip the processor check altogether and go straight to the baseline
    // routine.
    if constexpr (HasAvx2Steps(Source, Target))
    {
        if (ProcessorHasAvx2())
            return Routine<Source, Target, AVX2_VECTOR>(io_source, io_target, FLAGS);
    }
    return Routine<Source, Target, BASELINE_VECTOR>(io_source, io_target, FLAGS);
}

// The header only declares the template, so these explicit instantiations are what other source
// files link against. Using a pair outside the list compiles there but fails at link time.
#define OVRIN_SICONV_INSTANTIATE(S, T) template int siconv_proc_icu69_final<S, T>(BUF*, BUF*);
OVRIN_SICONV_PAIRS(OVRIN_SICONV_INSTANTIATE)
#undef OVRIN_SICONV_INSTANTIATE
#undef OVRIN_SICONV_PAIRS

namespace Internal
{
// Goes through the same Lookup as siconv_proc, so null results and bad codes behave alike and only
// the steps inside the routine differ.
SICONV_PROC siconv_proc_scalar(SICONV_TYPE in_source, SICONV_TYPE in_target)
{
    return Siconv::Lookup(Siconv::SCALAR_ROUTINES, in_source, in_target);
}

SICONV_PROC siconv_proc_baseline(SICONV_TYPE in_source, SICONV_TYPE in_target)
{
    return Siconv::Lookup(Siconv::BASELINE_ROUTINES, in_source, in_target);
}
} // namespace Internal
} // namespace Ovrin
