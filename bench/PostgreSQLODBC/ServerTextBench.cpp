// The service's text parsers cell by cell: dates, timestamps without and with a fraction and a zone (hours and
// minutes), and money texts normalised in place (each cell copied back first; the copy alone is measured too).
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using Ovrin::PostgreSQLODBC::VUDConverterUtilities;
using Ovrin::Support::TDWDate;
using Ovrin::Support::TDWTimestamp;

namespace
{
// The size of every list Texts returns. The timed loops index with i++ % COUNT, so a list shorter
// than COUNT would be read past its end.
constexpr int COUNT = 4096;

// The values do double duty: Texts seeds its generator from them, and the timestamp benchmarks
// carry them as an integer argument. Reordering the entries therefore changes the generated texts,
// and times taken before and after would not be on the same input.
enum class Form
{
    DATE,
    TIMESTAMP,
    FRACTION,
    ZONE_HOURS,
    ZONE_MINUTES,
    MONEY
};

// Builds COUNT texts of one form. The seed is fixed per form (DATE gives 1, MONEY gives 6), so
// each run parses the same cells and timings can be compared between runs.
std::vector<std::string> Texts(Form in_form)
{
    std::mt19937 random(static_cast<unsigned>(in_form) + 1);
    std::vector<std::string> texts;
    char text[64];
    for (int i = 0; i < COUNT; ++i)
    {
        // All seven numbers are drawn for each cell, whichever form uses them. The ranges keep the
        // dates valid: years run from 1 to 9999, and days stop at 28 so that they exist in
        // February too.
        const unsigned year = 1 + random() % 9999;
        const unsigned month = 1 + random() % 12;
        const unsigned day = 1 + random() % 28;
        const unsigned hour = random() % 24;
        const unsigned minute = random() % 60;
        const unsigned second = random() % 60;
        const unsigned micro = random() % 1000000;
        switch (in_form)
        {
        case Form::DATE:
            std::snprintf(text, sizeof(text), "%04u-%02u-%02u", year, month, day);
            break;
        case Form::TIMESTAMP:
            std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", year, month, day, hour, minute, second);
            break;
        case Form::FRACTION:
            std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u.%06u", year, month, day, hour, minute,
                          second, micro);
            break;
        case Form::ZONE_HOURS:
            // The sign alternates with the index, and hour % 13 keeps the offset between 00 and
            // 12.
            std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u.%06u%c%02u", year, month, day, hour,
                          minute, second, micro, i % 2 ? '+' : '-', hour % 13);
            break;
        case Form::ZONE_MINUTES:
            // The zone minutes are quarter hours: minute 47 gives 47 % 4 = 3, so 45. This is the
            // longest form at 32 characters, well inside the 64-byte buffer.
            std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u.%06u+%02u:%02u", year, month, day, hour,
                          minute, second, micro, hour % 13, (minute % 4) * 15);
            break;
        case Form::MONEY:
            // Odd cells are negative. Year 1234, day 5 and micro 678 give "$234,155.78", or
            // "-$234,155.78" at an odd index.
            std::snprintf(text, sizeof(text), i % 2 ? "-$%u,%03u.%02u" : "$%u,%03u.%02u", year % 1000, day * 31 % 1000,
                          micro % 100);
            break;
        }
        texts.emplace_back(text);
    }
    return texts;
}

void Dates(benchmark::State& io_state)
{
    const std::vector<std::string> texts = Texts(Form::DATE);
    TDWDate value;
    std::size_t i = 0;
    for (auto _ : io_state)
    {
        const std::string& text = texts[i++ % COUNT];
        VUDConverterUtilities::ConvertStringToDate(text.data(), text.size(), value, true);
        benchmark::DoNotOptimize(value);
    }
    io_state.SetItemsProcessed(io_state.iterations());
}

void Timestamps(benchmark::State& io_state)
{
    // The argument given at registration is the integer value of a Form, so only the timestamp
    // forms belong there.
    const std::vector<std::string> texts = Texts(static_cast<Form>(io_state.range(0)));
    TDWTimestamp value;
    std::size_t i = 0;
    for (auto _ : io_state)
    {
        const std::string& text = texts[i++ % COUNT];
        VUDConverterUtilities::ConvertStringToTimestamp(text.data(), text.size(), value, true);
        benchmark::DoNotOptimize(value);
    }
    io_state.SetItemsProcessed(io_state.iterations());
}

/// Copies each money text into a cell buffer and, with in_normalise, rewrites it there.
void Money(benchmark::State& io_state, bool in_normalise)
{
    const std::vector<std::string> texts = Texts(Form::MONEY);
    char cell[64];
    std::size_t i = 0;
    for (auto _ : io_state)
    {
        const std::string& text = texts[i++ % COUNT];
        // No terminator is copied, so the length alone marks the end of the text. Text and length
        // are both set again in each pass, because a converted cell would give the next pass
        // different work.
        std::memcpy(cell, text.data(), text.size());
        unsigned long length = text.size();
        if (in_normalise)
            VUDConverterUtilities::ConvertCurrencyStringToDecimal(cell, length);
        benchmark::DoNotOptimize(cell);
        benchmark::DoNotOptimize(length);
    }
    io_state.SetItemsProcessed(io_state.iterations());
}
} // namespace

BENCHMARK(Dates)->Name("date");
BENCHMARK(Timestamps)->Name("timestamp")->Arg(static_cast<int>(Form::TIMESTAMP));
BENCHMARK(Timestamps)->Name("timestamp_fraction")->Arg(static_cast<int>(Form::FRACTION));
BENCHMARK(Timestamps)->Name("timestamp_fraction_zone_hh")->Arg(static_cast<int>(Form::ZONE_HOURS));
BENCHMARK(Timestamps)->Name("timestamp_fraction_zone_hh_mm")->Arg(static_cast<int>(Form::ZONE_MINUTES));
BENCHMARK_CAPTURE(Money, money_to_decimal, true);
// Subtract this time from money_to_decimal to get the cost of the normalising alone.
BENCHMARK_CAPTURE(Money, money_copy_only, false);
BENCHMARK_MAIN();
