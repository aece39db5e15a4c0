// Interval values to the C interval types of their family against the reference vectors of gen_interval_vectors.py
// (a model in months or seconds with divmod): random values, fractional-seconds precisions on both sides and leading
// precisions, the precisions partly outside 0..9.
#include "Support/ovrin_pow.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"

#include "SqlToCConversionTest.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace
{
using namespace Ovrin::Support;

// Replays seeded random interval conversions and compares one text line for each with a vector
// file. MakeLine draws the inputs, builds the SQL image, calls the engine that ENGINES holds for
// the source and target kind, and prints inputs, result and posted conditions. The order of the
// draws is part of the agreement with the file: a draw added, removed or moved shifts the random
// sequence for everything after it. ENGINES is filled at compile time.
constexpr std::uint64_t INTERVAL_SEED = 0x1A7E5A15C0FFEE01ull;
constexpr std::size_t COUNT = 20000;

typedef void (*Engine)(const void*, void*, long&, std::int32_t, std::int16_t, std::int16_t, IConversionListener&);

template <int Index> constexpr Engine EngineOf()
{
    // Index is source * 13 + target, which relies on the 13 interval codes being consecutive and
    // in the same order on the SQL and the C side. Index 17 gives source 1 and target 4,
    // DAY_TO_HOUR to HOUR.
    constexpr TDWType source = static_cast<TDWType>(TDW_SQL_INTERVAL_DAY + Index / 13);
    constexpr TDWType target = static_cast<TDWType>(TDW_C_INTERVAL_DAY + Index % 13);
    // The branch not taken is discarded at compile time, so Convert is not instantiated for a pair
    // that crosses the families.
    if constexpr (IsSameIntervalFamily(source, target))
        return &IntervalToIntervalTypesConversion::Convert<source, target>;
    else
        return nullptr;
}

template <int... Indices> constexpr std::array<Engine, 169> MakeEngines(std::integer_sequence<int, Indices...>)
{
    return {EngineOf<Indices>()...};
}

/// [source kind][target kind] in type-code order; null across the families.
constexpr std::array<Engine, 169> ENGINES = MakeEngines(std::make_integer_sequence<int, 169>{});

/// One line: the inputs drawn as the script draws them, converted by the engine.
std::string MakeLine(OvrinTest::Rng& io_rng)
{
    // Offsets from the DAY code: 9, 11 and 12 are MONTH, YEAR and YEAR_TO_MONTH, and 10 among the
    // day-time kinds is SECOND.
    static const std::size_t yearMonth[] = {9, 11, 12};
    static const std::size_t dayTime[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    // The limit is drawn before the value, so short leading fields come up as often as nine-digit
    // ones.
    static const std::uint64_t leadingLimits[] = {10, 1000, 100000, 1000000000};
    const std::size_t source = io_rng.Below(13);
    const IntervalKindTraits& kind = INTERVAL_KINDS[source];
    const bool isYearMonth = IsYearMonthIntervalKind(kind);
    const std::size_t target = isYearMonth ? yearMonth[io_rng.Below(3)] : dayTime[io_rng.Below(10)];
    // Indexed by the place of a field within its family, not within its kind. With a leading slot
    // of 1, the two fields that follow take entries 2 and 3 and stay below 60.
    const std::uint64_t laterLimits[] = {0, isYearMonth ? 12u : 24u, 60, 60};
    const unsigned int slot = Impl::LeadingSlot(kind);
    std::uint32_t fields[4] = {};
    fields[0] = static_cast<std::uint32_t>(io_rng.Below(leadingLimits[io_rng.Below(4)]));
    for (unsigned int i = 1; i <= kind.followingFields; ++i)
        fields[i] = static_cast<std::uint32_t>(io_rng.Below(laterLimits[slot + i]));
    const int p = static_cast<int>(io_rng.Below(10));
    // The fraction stays below 10^p: p = 3 gives 0 to 999, and p = 0 gives 0. Kinds without
    // seconds make no draw here, so the number of draws in a line depends on the kind.
    const std::uint32_t fraction =
        kind.hasSeconds ? static_cast<std::uint32_t>(io_rng.Below(ovrin_pow10(static_cast<short>(p)))) : 0;
    const bool negative = 1 == io_rng.Below(2);
    // Both precisions run from -2 to 11, past each end of 0..9.
    const int q = static_cast<int>(io_rng.Below(14)) - 2;
    const int lp = static_cast<int>(io_rng.Below(14)) - 2;

    // The value image: the fields, the fraction, the sign byte, zero padding.
    unsigned char image[24] = {};
    const std::size_t count = 1u + kind.followingFields;
    std::memcpy(image, fields, 4 * count);
    if (kind.hasSeconds)
        std::memcpy(image + 4 * count, &fraction, 4);
    image[4 * (count + (kind.hasSeconds ? 1 : 0))] = negative ? 1 : 0;

    SQL_INTERVAL_STRUCT result;
    // The fill makes bytes the engine leaves unwritten visible in the checks and in the printed
    // slots.
    std::memset(&result, 0xAB, sizeof result);
    long length = -1;
    OvrinTest::RecordingConversionListener listener;
    // The entry is not null, because the target was drawn from the family of the source.
    ENGINES[source * 13 + target](image, &result, length, lp, static_cast<std::int16_t>(p),
                                  static_cast<std::int16_t>(q), listener);
    EXPECT_EQ(28, length);
    std::uint32_t slots[5];
    std::memcpy(slots, &result.intval, sizeof slots);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&result);
    EXPECT_EQ(0, bytes[6] | bytes[7]) << "padding cleared";
    std::string posts;
    for (const std::string& post : listener.posts)
        posts += (posts.empty() ? "" : ",") + post;
    std::string line = std::to_string(source) + " " + std::to_string(target);
    for (std::uint32_t field : fields)
        line += " " + std::to_string(field);
    line += " " + std::to_string(fraction) + " " + std::to_string(negative ? 1 : 0) + " " + std::to_string(p) + " " +
            std::to_string(q) + " " + std::to_string(lp) + " > " + std::to_string(result.interval_type) + " " +
            std::to_string(result.interval_sign);
    // Prints all five slots, so those the target kind does not use are compared too.
    for (std::uint32_t value : slots)
        line += " " + std::to_string(value);
    return line + " : " + (posts.empty() ? "-" : posts);
}

TEST(IntervalVectorsTest, AgreesWithTheReferenceModel)
{
    const OvrinTest::VectorFile vectors(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/interval_vectors.txt"));
    ASSERT_TRUE(vectors.loaded) << "vectors/interval_vectors.txt";
    // Lives outside the lambda and is captured by reference, so each line continues the sequence
    // where the last one stopped.
    OvrinTest::Rng rng(INTERVAL_SEED);
    const std::string report =
        OvrinTest::CompareWithVectors(vectors, COUNT, 10, "tests/TypedDataWrapper/gen_interval_vectors.py",
                                      [&](std::size_t) { return MakeLine(rng); });
    EXPECT_EQ("", report);
}

TEST(IntervalVectorsTest, OnlyPairsOfOneFamilyHaveAnEngine)
{
    int pairs = 0;
    for (std::size_t i = 0; i < ENGINES.size(); ++i)
        pairs += ENGINES[i] ? 1 : 0;
    // 3 * 3 year-month pairs and 10 * 10 day-time pairs.
    EXPECT_EQ(109, pairs);
}
} // namespace
