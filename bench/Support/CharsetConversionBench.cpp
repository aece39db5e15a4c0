// The charset routines against ICU's ucnv converters on the same text (plain ASCII, and ASCII-heavy mixed text);
// prints ICU time / routine time.
#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/siconv.h"

#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

/// Text of mostly ASCII words (all of them in plain text; nine in ten in mixed text, the rest accented Latin words,
/// the euro sign, kana and an emoji in UTF-8, or accented Latin words in latin1).
Bytes MixedText(size_t in_bytes, bool in_latin1, bool in_plain)
{
    // None of these words holds a byte above 0x7F, so they are the same bytes in UTF-8 and in
    // latin1.
    static const char* const ASCII_WORDS[] = {"select", "from", "where", "order", "group", "customer_name",
                                              "2024-01-01", "limit", "42", "and"};
    // The euro literal is split before "42" because a hex escape takes in every hex digit that
    // follows; unsplit, \xAC42 would be read as one escape. The pound sign in the latin1 list is
    // split for the same reason.
    static const char* const UTF8_WORDS[] = {"caf\xC3\xA9", "na\xC3\xAFve", "\xE2\x82\xAC" "42",
                                             "\xE3\x81\x82\xE3\x82\x8A", "\xF0\x9F\x98\x80", "Z\xC3\xBCrich"};
    static const char* const LATIN1_WORDS[] = {"caf\xE9", "na\xEFve", "Z\xFCrich", "\xA3" "42"};
    // The constant seed matters: Routine and Icu each build their own input, and only equal seeds
    // give both the same bytes.
    std::mt19937 random(7);
    Bytes text;
    while (text.size() < in_bytes)
    {
        // Plain text skips the one-in-ten draw altogether, so plain and mixed texts follow
        // different word sequences even though the seed is the same.
        const char* word = (in_plain || random() % 10) ? ASCII_WORDS[random() % std::size(ASCII_WORDS)]
                           : in_latin1   ? LATIN1_WORDS[random() % std::size(LATIN1_WORDS)]
                                         : UTF8_WORDS[random() % std::size(UTF8_WORDS)];
        text.insert(text.end(), word, word + std::char_traits<char>::length(word));
        text.push_back(' ');
    }
    // The loop overshoots by up to a word. Cutting to the exact size can split a multi-byte UTF-8
    // character, which the next step handles; latin1 has one byte per character and needs no such
    // care.
    text.resize(in_bytes);
    if (!in_latin1)
    {
        // Whole characters only: drop a cut sequence at the end.
        size_t end = text.size();
        // Steps back over continuation bytes (10xxxxxx) to the lead byte, then cuts from there. A
        // text ending in E3 81 loses both bytes, so 1024 becomes 1022. A complete multi-byte
        // character at the very end is dropped too, so the result can be up to four bytes short.
        while (end && 0x80 == (text[end - 1] & 0xC0))
            --end;
        if (end && text[end - 1] >= 0xC0)
            text.resize(end - 1);
    }
    return text;
}

// Makes the UTF-16 input by way of ICU. The units are copied out in the machine's own byte order,
// so the result is UTF-16LE on a little-endian host.
Bytes Utf16Of(const Bytes& in_utf8)
{
    // A UTF-8 byte never yields more than one UTF-16 unit (a four-byte character gives two), so
    // one unit per byte is enough, plus one for the terminator. The returned count leaves the
    // terminator out.
    std::vector<UChar> units(in_utf8.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("UTF-8", &status);
    const int32_t count = ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()),
                                        reinterpret_cast<const char*>(in_utf8.data()),
                                        static_cast<int32_t>(in_utf8.size()), &status);
    ucnv_close(converter);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(units.data());
    return Bytes(bytes, bytes + count * 2);
}

// The values index DIRECTION_NAMES and the SOURCE and TARGET tables in Routine, and main counts
// through them from 0 to 2. A new direction needs an entry in each of these and a higher bound in
// main.
enum Direction
{
    UTF8_TO_UTF16LE,
    UTF16LE_TO_UTF8,
    LATIN1_TO_UTF16LE
};

const char* const DIRECTION_NAMES[] = {"utf8_to_utf16le", "utf16le_to_utf8", "latin1_to_utf16le"};

Bytes Input(Direction in_direction, size_t in_size, bool in_plain)
{
    switch (in_direction)
    {
    case UTF8_TO_UTF16LE:
        return MixedText(in_size, false, in_plain);
    case UTF16LE_TO_UTF8:
        // Half the size is asked for because each ASCII byte becomes two: 512 bytes of plain text
        // give 1024 bytes of UTF-16. Mixed text comes out smaller, as a three-byte kana turns into
        // one two-byte unit.
        return Utf16Of(MixedText(in_size / 2, false, in_plain));
    default:
        return MixedText(in_size, true, in_plain);
    }
}

void Routine(benchmark::State& io_state, Direction in_direction, size_t in_size, bool in_plain)
{
    static const Ovrin::SICONV_TYPE SOURCE[] = {Ovrin::SICONV_UTF8, Ovrin::SICONV_UTF16LE, Ovrin::SICONV_LATIN1};
    static const Ovrin::SICONV_TYPE TARGET[] = {Ovrin::SICONV_UTF16LE, Ovrin::SICONV_UTF8, Ovrin::SICONV_UTF16LE};
    Bytes input = Input(in_direction, in_size, in_plain);
    // The output is allocated once, before timing starts, so the loop measures conversion and not
    // allocation.
    Bytes output(static_cast<size_t>(
        Ovrin::siconv_size(SOURCE[in_direction], TARGET[in_direction], input.size())));
    const Ovrin::SICONV_PROC proc = Ovrin::siconv_proc(SOURCE[in_direction], TARGET[in_direction]);
    for (auto _ : io_state)
    {
        // Fresh buffers in each pass make the conversion start at the beginning again; positions
        // left by the previous pass would otherwise carry over. This small set-up is part of the
        // measured time.
        Ovrin::BUF source, target;
        Ovrin::buf_map(&source, input.data(), input.size());
        source.put = input.size();
        Ovrin::buf_map(&target, output.data(), output.size());
        benchmark::DoNotOptimize(proc(&source, &target, Ovrin::SICONV_FLAG_FINAL));
        // Makes the compiler treat the written output as observed, so the stores cannot be
        // optimised away.
        benchmark::ClobberMemory();
    }
    // Counts input bytes, as Icu does, so the throughput figures of the two are comparable.
    io_state.SetBytesProcessed(static_cast<int64_t>(io_state.iterations() * input.size()));
}

void Icu(benchmark::State& io_state, Direction in_direction, size_t in_size, bool in_plain)
{
    Bytes input = Input(in_direction, in_size, in_plain);
    UErrorCode status = U_ZERO_ERROR;
    // ICU's own side of a conversion is UTF-16, so the converter names only the other charset.
    // UTF-8 therefore serves both UTF-8 directions, and one converter is reused for the whole run.
    UConverter* converter = ucnv_open(LATIN1_TO_UTF16LE == in_direction ? "latin1" : "UTF-8", &status);
    // Enough for either way: a byte becomes at most one two-byte unit, and a two-byte unit at most
    // three UTF-8 bytes. The extra 16 bytes leave room for the terminator.
    std::vector<char> output(input.size() * 4 + 16);
    for (auto _ : io_state)
    {
        // ICU functions return at once when status already holds a failure, so a leftover error
        // would turn the remaining passes into empty calls.
        status = U_ZERO_ERROR;
        if (UTF16LE_TO_UTF8 == in_direction)
            benchmark::DoNotOptimize(ucnv_fromUChars(converter, output.data(), static_cast<int32_t>(output.size()),
                                                     reinterpret_cast<const UChar*>(input.data()),
                                                     static_cast<int32_t>(input.size() / 2), &status));
        else
            benchmark::DoNotOptimize(ucnv_toUChars(converter, reinterpret_cast<UChar*>(output.data()),
                                                   static_cast<int32_t>(output.size() / 2),
                                                   reinterpret_cast<const char*>(input.data()),
                                                   static_cast<int32_t>(input.size()), &status));
        benchmark::ClobberMemory();
    }
    ucnv_close(converter);
    io_state.SetBytesProcessed(static_cast<int64_t>(io_state.iterations() * input.size()));
}

/// The console report, and the time of every run kept by name for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Prints as usual, then stores the time under the full benchmark name. If a name is reported
    // more than once, the last time wins.
    void ReportRuns(const std::vector<Run>& in_runs) override
    {
        ConsoleReporter::ReportRuns(in_runs);
        for (const Run& run : in_runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void PrintRatios() const
    {
        std::printf("\nICU time / routine time (higher: the routine is faster)\n");
        for (const auto& entry : m_times)
        {
            const std::string& name = entry.first;
            // rfind with position 0 is a prefix test. The 8 used below is the length of
            // "routine/", so "routine/utf8_to_utf16le/ascii/1KiB" is matched with
            // "icu/utf8_to_utf16le/ascii/1KiB". A routine whose partner was filtered out gets no
            // ratio line.
            if (0 != name.rfind("routine/", 0))
                continue;
            const auto icu = m_times.find("icu/" + name.substr(8));
            if (icu != m_times.end())
                std::printf("  %-34s %6.2fx\n", name.substr(8).c_str(), icu->second / entry.second);
        }
    }

private:
    // Sorted by name, so the ratios print in alphabetical order and not in the order the
    // benchmarks ran.
    std::map<std::string, double> m_times;
};
} // namespace

int main(int argc, char** argv)
{
    for (int d = 0; d < 3; ++d)
    {
        for (const bool plain : {true, false})
        {
            for (const size_t size : {size_t(1024), size_t(1024 * 1024)})
            {
                // Both benchmarks of a pair share this suffix, which is what PrintRatios relies on
                // to match them. The loops give 3 x 2 x 2 = 12 pairs.
                const std::string suffix = std::string(DIRECTION_NAMES[d]) + (plain ? "/ascii/" : "/mixed/") +
                                           (1024 == size ? "1KiB" : "1MiB");
                benchmark::RegisterBenchmark(("routine/" + suffix).c_str(), Routine, static_cast<Direction>(d), size,
                                             plain);
                benchmark::RegisterBenchmark(("icu/" + suffix).c_str(), Icu, static_cast<Direction>(d), size, plain);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
