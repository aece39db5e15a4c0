// Number text of the support runtime against strtoll/strtod/snprintf/std::from_chars/std::to_chars, same inputs;
// the speed ratios against the C++ library's forms close the output.
#include "Support/PlatformAbstraction/NumberConverter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

using Ovrin::Support::NumberConverter;

namespace
{
// How many values one benchmark iteration converts. Reported times are thus per batch of 4096,
// while the item rate is per single conversion.
constexpr int COUNT = 4096;

// The list is built on the first call and shared afterwards, so every integer benchmark works on
// the same numbers. The fixed seed keeps them the same between runs.
const std::vector<std::string>& IntegerTexts()
{
    static const std::vector<std::string> texts = [] {
        std::mt19937_64 random(1);
        std::vector<std::string> result;
        // The shift by 0 to 59 bits varies the number of digits and keeps the sign: unshifted
        // values have up to 19 digits, while a shift of 59 leaves only -16 to 15.
        for (int i = 0; i < COUNT; ++i)
            result.push_back(std::to_string(static_cast<long long>(random()) >> (random() % 60)));
        return result;
    }();
    return texts;
}

const std::vector<double>& Doubles()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(2);
        std::uniform_real_distribution<double> money(-100000.0, 100000.0);
        std::vector<double> result;
        // Odd entries keep the full precision of the draw. Even ones look like money amounts with
        // at most two decimals: -12345.67 is truncated to -12345 and becomes -123.45.
        for (int i = 0; i < COUNT; ++i)
            result.push_back(i % 2 ? money(random) : static_cast<double>(static_cast<int>(money(random))) / 100.0);
        return result;
    }();
    return values;
}

const std::vector<std::string>& DoubleTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        char buffer[32];
        for (double value : Doubles())
        {
            // Seventeen significant digits are enough to read any double back exactly. The longest
            // such text has 24 characters, so it fits the buffer.
            std::snprintf(buffer, sizeof(buffer), "%.17g", value);
            result.push_back(buffer);
        }
        return result;
    }();
    return texts;
}

// Runs in_parse over the whole list in each iteration. The parser is a template parameter, so the
// compiler can inline it and no function pointer call is added to the time. The list is fetched
// before the loop, which keeps its construction out of the measurement.
template <typename Parse>
void ParseIntegers(benchmark::State& io_state, Parse&& in_parse)
{
    const auto& texts = IntegerTexts();
    for (auto _ : io_state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(in_parse(text));
    io_state.SetItemsProcessed(io_state.iterations() * COUNT);
}

void IntParseUnsafe(benchmark::State& s)
{
    ParseIntegers(s, [](const std::string& t) {
        return NumberConverter::Integer_Only_Impl<long long>::ConvertStringToIntegerTypeUnsafe(t.data(), t.size());
    });
}
void IntParseValidating(benchmark::State& s)
{
    ParseIntegers(s, [](const std::string& t) { return NumberConverter::StringToInteger<long long>(t.data(), t.size(), true); });
}
void IntParseStrtoll(benchmark::State& s)
{
    // strtoll takes no length and stops at the first character that is not a digit, so it needs
    // the terminated c_str(); strtod below is called in the same way.
    ParseIntegers(s, [](const std::string& t) { return std::strtoll(t.c_str(), nullptr, 10); });
}
void IntParseFromChars(benchmark::State& s)
{
    ParseIntegers(s, [](const std::string& t) {
        // from_chars leaves the value untouched when it fails, hence the initial zero.
        long long value = 0;
        std::from_chars(t.data(), t.data() + t.size(), value);
        return value;
    });
}

template <typename Format>
void FormatIntegers(benchmark::State& io_state, Format&& in_format)
{
    // The numbers are read back from IntegerTexts before timing starts, so formatting covers the
    // same values as parsing.
    std::vector<long long> values;
    for (const std::string& text : IntegerTexts())
        values.push_back(std::stoll(text));
    // The longest long long, -9223372036854775808, takes 20 characters and a terminator. The
    // callables are handed only a pointer and state the size 32 themselves, so change both
    // together.
    char buffer[32];
    for (auto _ : io_state)
        for (long long value : values)
            benchmark::DoNotOptimize(in_format(value, buffer));
    io_state.SetItemsProcessed(io_state.iterations() * COUNT);
}

void IntFormatConverter(benchmark::State& s)
{
    FormatIntegers(s, [](long long v, char* b) {
        return NumberConverter::Int_And_Float_Impl<long long>::ConvertToString(v, 32, b, true);
    });
}
void IntFormatSnprintf(benchmark::State& s)
{
    FormatIntegers(s, [](long long v, char* b) { return std::snprintf(b, 32, "%lld", v); });
}
void IntFormatToChars(benchmark::State& s)
{
    // to_chars writes no terminator; the returned pointer is the only mark of where the text ends.
    FormatIntegers(s, [](long long v, char* b) { return std::to_chars(b, b + 32, v).ptr; });
}

template <typename Parse>
void ParseDoubles(benchmark::State& io_state, Parse&& in_parse)
{
    const auto& texts = DoubleTexts();
    for (auto _ : io_state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(in_parse(text));
    io_state.SetItemsProcessed(io_state.iterations() * COUNT);
}

void DoubleParseConverter(benchmark::State& s)
{
    ParseDoubles(s, [](const std::string& t) {
        return NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(t.data(), t.size(), true, nullptr);
    });
}
void DoubleParseStrtod(benchmark::State& s)
{
    ParseDoubles(s, [](const std::string& t) { return std::strtod(t.c_str(), nullptr); });
}
void DoubleParseFromChars(benchmark::State& s)
{
    ParseDoubles(s, [](const std::string& t) {
        double value = 0;
        std::from_chars(t.data(), t.data() + t.size(), value);
        return value;
    });
}

// The counterpart of FormatIntegers for doubles, with the same agreement that the callables write
// into 32 bytes.
template <typename Format>
void FormatDoubles(benchmark::State& io_state, Format&& in_format)
{
    char buffer[32];
    for (auto _ : io_state)
        for (double value : Doubles())
            benchmark::DoNotOptimize(in_format(value, buffer));
    io_state.SetItemsProcessed(io_state.iterations() * COUNT);
}

void DoubleFormatConverter(benchmark::State& s)
{
    FormatDoubles(s, [](double v, char* b) { return NumberConverter::ConvertDouble64ToCharArray(v, b, 32); });
}
void DoubleFormatSnprintf(benchmark::State& s)
{
    FormatDoubles(s, [](double v, char* b) { return std::snprintf(b, 32, "%.17g", v); });
}
void DoubleFormatToChars(benchmark::State& s)
{
    // General format with precision 17 produces the same text as "%.17g", so this is the
    // like-for-like rival of the snprintf form.
    FormatDoubles(s, [](double v, char* b) { return std::to_chars(b, b + 32, v, std::chars_format::general, 17).ptr; });
}
void DoubleFormatToCharsShortest(benchmark::State& s)
{
    // Without a precision, to_chars writes the fewest digits that read back to the same double:
    // 0.1 gives "0.1", where 17 digits give "0.10000000000000001".
    FormatDoubles(s, [](double v, char* b) { return std::to_chars(b, b + 32, v).ptr; });
}
} // namespace

// With no explicit name, a benchmark is registered under its function name. PrintRatios looks up
// these names as strings, so renaming a function without changing its entry there silently drops
// the ratio line.
BENCHMARK(IntParseUnsafe);
BENCHMARK(IntParseValidating);
BENCHMARK(IntParseStrtoll);
BENCHMARK(IntParseFromChars);
BENCHMARK(IntFormatConverter);
BENCHMARK(IntFormatSnprintf);
BENCHMARK(IntFormatToChars);
BENCHMARK(DoubleParseConverter);
BENCHMARK(DoubleParseStrtod);
BENCHMARK(DoubleParseFromChars);
BENCHMARK(DoubleFormatConverter);
BENCHMARK(DoubleFormatSnprintf);
BENCHMARK(DoubleFormatToChars);
BENCHMARK(DoubleFormatToCharsShortest);

namespace
{
/// The console output, keeping the fastest time of each benchmark (over repetitions) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& in_runs) override
    {
        for (const Run& run : in_runs)
        {
            // Skips the aggregate rows (mean, median and the like) that repetitions add, as well
            // as runs that failed, since neither is a measured time of its own.
            if (Run::RT_Iteration != run.run_type || run.error_occurred)
                continue;
            // The bare function name carries no repetition suffix, so all repetitions fall under
            // one key. Times of 120, 100 and 110 leave 100.
            const std::string name = run.run_name.function_name;
            const double time = run.GetAdjustedRealTime();
            const auto found = m_fastest.find(name);
            m_fastest[name] = found == m_fastest.end() ? time : std::min(found->second, time);
        }
        ConsoleReporter::ReportRuns(in_runs);
    }

    /// "<library time> / <our time>" for each pair that ran: above 1 where ours is faster.
    void PrintRatios() const
    {
        // Each row names two registered benchmarks. DoubleFormatConverter appears twice, measured
        // once against 17 digits and once against the shortest form; the strtoll, strtod and
        // snprintf benchmarks appear only in the console table.
        const struct
        {
            const char* what;
            const char* ours;
            const char* library;
        } pairs[] = {
            {"int64 parse, unsafe / from_chars", "IntParseUnsafe", "IntParseFromChars"},
            {"int64 parse, validating / from_chars", "IntParseValidating", "IntParseFromChars"},
            {"int64 format / to_chars", "IntFormatConverter", "IntFormatToChars"},
            {"double parse / from_chars", "DoubleParseConverter", "DoubleParseFromChars"},
            {"double format / to_chars %.17g", "DoubleFormatConverter", "DoubleFormatToChars"},
            {"double format / to_chars shortest", "DoubleFormatConverter", "DoubleFormatToCharsShortest"},
        };
        std::printf("\nSpeed against the C++ library (its time / ours; above 1: ours is faster):\n");
        for (const auto& pair : pairs)
        {
            const auto ours = m_fastest.find(pair.ours);
            const auto library = m_fastest.find(pair.library);
            // A pair is left out when a filter excluded either side, and the test for a positive
            // time prevents a division by zero. Library 100 against ours 50 prints 2.00x.
            if (ours != m_fastest.end() && library != m_fastest.end() && ours->second > 0)
                std::printf("  %-40s %5.2fx\n", pair.what, library->second / ours->second);
        }
    }

private:
    std::map<std::string, double> m_fastest;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv. Anything left over is reported here, and
    // the program ends with 1 before a benchmark has run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must come after the run, because ReportRuns fills the times only while the benchmarks
    // execute.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
