// Parameter sets over a statement's APD on the in-memory test driver's connection: the runs of rows that are not
// ignored, the two numberings and their mappings, the iterator, and copies.
#include "ODBC/QueryManager/ParameterSets.h"

#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/DescriptorTestSupport.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ParameterSetsTestSupport
{
constexpr std::uint16_t P = SQL_PARAM_PROCEED;
constexpr std::uint16_t I = SQL_PARAM_IGNORE;

/// "{start,count,offset}..." of a run list.
std::string ChunksText(const std::vector<ParamSetChunk>& in_chunks)
{
    std::ostringstream text;
    for (const ParamSetChunk& chunk : in_chunks)
        text << "{" << chunk.StartOffset << "," << chunk.Count << "," << chunk.DSIIOffset << "}";
    return text.str();
}

/// Whether the call fails with an assertion whose text holds the given part.
template <typename Call> bool AssertsWith(Call&& in_call, const std::string& in_part)
{
    try
    {
        in_call();
    }
    catch (const std::runtime_error& e)
    {
        return std::string(e.what()).find(in_part) != std::string::npos;
    }
    return false;
}

/// A statement's implicit APD on the test connection with an operation array of the test's choice.
class ParameterSetsTest : public DescriptorTestSupport::WithConnection
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        m_apd = std::make_unique<ImplicitAppDescriptor>(MessageSource(), nullptr, false, m_statementLock, &Conn());
    }

    void TearDown() override
    {
        m_apd.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    /// SQL_ATTR_PARAMSET_SIZE and SQL_ATTR_PARAM_OPERATION_PTR (none when the list is empty and in_withArray false).
    void Bind(std::uint64_t in_size, std::vector<std::uint16_t> in_operations, bool in_withArray = true)
    {
        m_operations = std::move(in_operations);
        ASSERT_EQ(SQL_SUCCESS, m_apd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<void*>(in_size), 0));
        ASSERT_EQ(SQL_SUCCESS, m_apd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR,
                                                       in_withArray ? m_operations.data() : nullptr, 0));
    }

    CriticalSection m_statementLock;
    std::unique_ptr<ImplicitAppDescriptor> m_apd;
    std::vector<std::uint16_t> m_operations;
};

// The runs, counts and lenient mapping of every layout.
TEST_F(ParameterSetsTest, ChunksCountsAndMappings)
{
    struct Case
    {
        const char* what;
        bool hasParameters;
        std::uint64_t size;
        bool withArray;
        std::vector<std::uint16_t> operations;
        std::string chunks;
        std::uint64_t total;
        std::uint64_t nonIgnored;
        std::vector<long> rows; // the application row numbers of DSI numbers 1, 2, ...
    };
    const Case cases[] = {
        {"no parameters: one set whatever the array size", false, 5, true, {I, I, I, I, I}, "{0,1,0}", 1, 1, {1}},
        {"the issue's layout", true, 5, true, {P, I, I, P, P}, "{0,1,0}{3,2,1}", 5, 3, {1, 4, 5}},
        {"every row ignored", true, 3, true, {I, I, I}, "", 3, 0, {}},
        {"no operation array: one run", true, 4, false, {}, "{0,4,0}", 4, 4, {1, 2, 3, 4}},
        {"operation value 2 counts as proceed", true, 3, true, {2, I, 2}, "{0,1,0}{2,1,1}", 3, 2, {1, 3}},
        {"a trailing ignored row closes the last run", true, 3, true, {P, P, I}, "{0,2,0}", 3, 2, {1, 2}},
        {"leading ignored rows", true, 4, true, {I, I, P, P}, "{2,2,0}", 4, 2, {3, 4}},
        {"array size 0: no runs", true, 0, true, {}, "", 0, 0, {}},
        {"alternating", true, 5, true, {I, P, I, P, I}, "{1,1,0}{3,1,1}", 5, 2, {2, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Bind(c.size, c.operations, c.withArray));
        const ParameterSets sets(*m_apd, c.hasParameters);
        EXPECT_EQ(c.chunks, ChunksText(sets.GetChunks()));
        EXPECT_EQ(c.total, sets.GetTotalNumParameterSets());
        EXPECT_EQ(c.nonIgnored, sets.GetNumParameterSets());
        // The mappings in both directions, lenient and strict, and the iterator's walk agree on every set.
        ParameterSets::Iterator iterator(sets, false);
        for (std::size_t n = 1; n <= c.rows.size(); ++n)
        {
            EXPECT_EQ(c.rows[n - 1], sets.MapDSIIParameterSetToApplicationParameterSet(static_cast<long>(n))) << n;
            EXPECT_EQ(static_cast<std::uint64_t>(c.rows[n - 1]),
                      sets.MapDSIIParameterSetToApplicationParameterSetStrict(n));
            EXPECT_EQ(n,
                      sets.MapApplicationParameterSetToDSIIParameterSet(static_cast<std::uint64_t>(c.rows[n - 1] - 1)));
            std::uint64_t index = 0;
            ASSERT_TRUE(iterator.GetNextParameterSet(index)) << n;
            EXPECT_EQ(static_cast<std::uint64_t>(c.rows[n - 1] - 1), index);
            EXPECT_EQ(static_cast<std::uint64_t>(c.rows[n - 1]), iterator.GetCurrentRow());
        }
        std::uint64_t index = 0;
        EXPECT_FALSE(iterator.GetNextParameterSet(index));
        EXPECT_EQ(0u, iterator.GetCurrentRow());
        EXPECT_FALSE(iterator.GetNextParameterSet(index)); // stays at the end
        // One past the last set is unknown to diagnostics.
        EXPECT_EQ(SQL_ROW_NUMBER_UNKNOWN,
                  sets.MapDSIIParameterSetToApplicationParameterSet(static_cast<long>(c.rows.size() + 1)));
    }
}

// {PROCEED, IGNORE, IGNORE, PROCEED, PROCEED}: the markers below 1 pass through the lenient mapping, the strict
// mappings assert outside their domain, and a copy maps as its source.
TEST_F(ParameterSetsTest, MappingEdges)
{
    ASSERT_NO_FATAL_FAILURE(Bind(5, {P, I, I, P, P}));
    const ParameterSets sets(*m_apd, true);
    EXPECT_EQ(0, sets.MapDSIIParameterSetToApplicationParameterSet(0));
    EXPECT_EQ(-1, sets.MapDSIIParameterSetToApplicationParameterSet(SQL_NO_ROW_NUMBER));
    EXPECT_EQ(-2, sets.MapDSIIParameterSetToApplicationParameterSet(SQL_ROW_NUMBER_UNKNOWN));
    EXPECT_EQ(-2, sets.MapDSIIParameterSetToApplicationParameterSet(4));
    EXPECT_EQ(2u, sets.MapApplicationParameterSetToDSIIParameterSet(3));
    EXPECT_TRUE(AssertsWith([&] { sets.MapApplicationParameterSetToDSIIParameterSet(1); },
                            "Ignored parameter set index 1 passed in."));
    EXPECT_TRUE(AssertsWith([&] { sets.MapApplicationParameterSetToDSIIParameterSet(5); },
                            "in_physicalIndex < GetTotalNumParameterSets()"));
    EXPECT_TRUE(AssertsWith([&] { sets.MapDSIIParameterSetToApplicationParameterSetStrict(0); },
                            "Invalid row 0 passed in (must be in [1, 3])"));
    EXPECT_TRUE(AssertsWith([&] { sets.MapDSIIParameterSetToApplicationParameterSetStrict(4); },
                            "Invalid row 4 passed in (must be in [1, 3])"));
    // Out of order lookups move the cache back and forth.
    const long order[] = {3, 1, 2, 3, 1};
    const long rows[] = {5, 1, 4, 5, 1};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(rows[i], sets.MapDSIIParameterSetToApplicationParameterSet(order[i])) << order[i];

    // The copy's cache points into its own runs: it maps the same after the source is gone.
    auto source = std::make_unique<ParameterSets>(*m_apd, true);
    source->MapDSIIParameterSetToApplicationParameterSet(3);
    const ParameterSets copy(*source);
    ParameterSets assigned(*m_apd, false);
    assigned = *source;
    source.reset();
    for (long n = 1; n <= 3; ++n)
    {
        EXPECT_EQ(sets.MapDSIIParameterSetToApplicationParameterSet(n),
                  copy.MapDSIIParameterSetToApplicationParameterSet(n));
        EXPECT_EQ(sets.MapDSIIParameterSetToApplicationParameterSet(n),
                  assigned.MapDSIIParameterSetToApplicationParameterSet(n));
    }
    EXPECT_EQ(5u, assigned.GetTotalNumParameterSets());
    EXPECT_EQ(3u, assigned.GetNumParameterSets());
}

// The iterator: placed on the first set on request; an empty sequence refuses that and ends at once otherwise.
TEST_F(ParameterSetsTest, Iterator)
{
    ASSERT_NO_FATAL_FAILURE(Bind(5, {I, P, I, I, P}));
    const ParameterSets sets(*m_apd, true);
    ParameterSets::Iterator onFirst(sets, true);
    EXPECT_EQ(2u, onFirst.GetCurrentRow());
    EXPECT_EQ(2u, onFirst.GetNumParameterSets());
    std::uint64_t index = 0;
    ASSERT_TRUE(onFirst.GetNextParameterSet(index));
    EXPECT_EQ(4u, index);
    EXPECT_EQ(5u, onFirst.GetCurrentRow());
    EXPECT_FALSE(onFirst.GetNextParameterSet(index));

    ASSERT_NO_FATAL_FAILURE(Bind(2, {I, I}));
    const ParameterSets none(*m_apd, true);
    ParameterSets::Iterator empty(none, false);
    EXPECT_FALSE(empty.GetNextParameterSet(index));
    EXPECT_TRUE(AssertsWith([&] { ParameterSets::Iterator refused(none, true); }, "GetNextParameterSet(unused)"));
}
} // namespace ParameterSetsTestSupport
