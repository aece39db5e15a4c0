// Parameter sets over a statement's APD on the in-memory test driver's connection: the runs of rows that are not
// ignored, the two numberings and their mappings, the iterator, copies, and the status set with its transition table
// and the processed count.
#include "ODBC/Descriptor/ParameterSets.h"

#include "DSI/IDataEngine.h"
#include "DSI/IParameterSet.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/DescriptorTestSupport.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"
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
        m_ipd = std::make_unique<ImplParamDescriptor>(MessageSource(), nullptr, m_statementLock, &Conn());
        m_dsiStatement = DSIConn().CreateStatement();
        Ovrin::Support::AutoPtr<Ovrin::DSI::IDataEngine> engine = m_dsiStatement->CreateDataEngine();
        m_executors.push_back(engine->Prepare(ovrin_wstring::CreateFromUTF8("ROWCOUNT 1 ?"), false));
    }

    void TearDown() override
    {
        m_ipd.reset();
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

    /// SQL_ATTR_PARAM_STATUS_PTR (null: none).
    void BindStatuses(std::uint16_t* in_statuses)
    {
        ASSERT_EQ(SQL_SUCCESS, m_ipd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, in_statuses, 0));
    }

    Ovrin::DSI::IQueryExecutor& Executor() { return *m_executors.back(); }

    CriticalSection m_statementLock;
    std::unique_ptr<ImplicitAppDescriptor> m_apd;
    std::unique_ptr<ImplParamDescriptor> m_ipd;
    std::vector<std::uint16_t> m_operations;
};

/// The entries of a status array as "7 0 5 ...".
std::string EntriesText(const std::uint16_t* in_entries, std::size_t in_count)
{
    std::string text;
    for (std::size_t i = 0; i < in_count; ++i)
        text += (i ? " " : "") + std::to_string(in_entries[i]);
    return text;
}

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

using Ovrin::DSI::DSIParamSetStatus;
constexpr DSIParamSetStatus S_OK = Ovrin::DSI::DSI_PARAMSET_SUCCESS;
constexpr DSIParamSetStatus S_INFO = Ovrin::DSI::DSI_PARAMSET_SUCCESS_WITH_INFO;
constexpr DSIParamSetStatus S_UNUSED = Ovrin::DSI::DSI_PARAMSET_UNUSED;
constexpr DSIParamSetStatus S_NODIAG = Ovrin::DSI::DSI_PARAMSET_DIAG_UNAVAILABLE;
constexpr DSIParamSetStatus S_ERROR = Ovrin::DSI::DSI_PARAMSET_ERROR;

// The statuses the driver reports, in order, and what the application's array and the end-of-execution questions
// show afterwards.
TEST_F(ParameterSetsTest, StatusSetReports)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint16_t> operations; // empty: no operation array
        std::uint64_t size;
        std::vector<std::pair<std::uint64_t, DSIParamSetStatus>> reports;
        std::string entries;
        std::uint64_t processed;
        bool succeeded;
        bool failed;
    };
    const Case cases[] = {
        {"ignored rows, nothing reported", {P, I, I, P, P}, 5, {}, "7 7 7 7 7", 1, false, false},
        {"ignored rows keep UNUSED; trailing success counts all",
         {P, I, I, P, P},
         5,
         {{1, S_OK}, {2, S_OK}, {3, S_OK}},
         "0 7 7 0 0",
         5,
         true,
         false},
        {"success, then an error, then the driver stops",
         {P, I, I, P, P},
         5,
         {{1, S_OK}, {2, S_ERROR}},
         "0 7 7 5 7",
         4,
         true,
         true},
        {"the last row failed", {}, 3, {{3, S_ERROR}}, "7 7 5", 3, false, true},
        {"only the last row succeeded", {}, 3, {{3, S_OK}}, "7 7 0", 3, true, false},
        {"nothing reported on three rows", {}, 3, {}, "7 7 7", 1, false, false},
        {"an error is final", {}, 1, {{1, S_ERROR}, {1, S_OK}}, "5", 1, false, true},
        {"success does not hide success with info", {}, 1, {{1, S_INFO}, {1, S_OK}}, "6", 1, true, false},
        {"diagnostics unavailable replaces success", {}, 1, {{1, S_OK}, {1, S_NODIAG}}, "1", 1, true, false},
        {"back to unused: the highest row moves down past unused rows",
         {},
         5,
         {{1, S_OK}, {3, S_OK}, {3, S_UNUSED}},
         "0 7 7 7 7",
         1,
         true,
         false},
        {"back to unused below the highest row leaves it",
         {},
         4,
         {{2, S_OK}, {4, S_INFO}, {2, S_UNUSED}},
         "7 7 7 6",
         4,
         true,
         false},
        {"leading ignored rows, the last set failed",
         {I, I, P, P},
         4,
         {{1, S_OK}, {2, S_ERROR}},
         "7 7 0 5",
         4,
         true,
         true},
        {"trailing ignored row counted once the last set ran",
         {P, P, I},
         3,
         {{1, S_OK}, {2, S_OK}},
         "0 0 7",
         3,
         true,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Bind(c.size, c.operations, !c.operations.empty()));
        std::vector<std::uint16_t> statuses(c.size, 99);
        ASSERT_NO_FATAL_FAILURE(BindStatuses(statuses.data()));
        const ParameterSets sets(*m_apd, true);
        ParameterSetStatusSet statusSet(*m_ipd, *m_apd, Executor(), sets);
        EXPECT_EQ(sets.GetNumParameterSets(), statusSet.GetStatusSetCount());
        for (const auto& [number, status] : c.reports)
            statusSet.SetStatus(number, status);
        EXPECT_EQ(c.entries, EntriesText(statuses.data(), statuses.size()));
        EXPECT_EQ(c.processed, statusSet.GetParamsProcessed());
        EXPECT_EQ(c.succeeded, statusSet.AnySucceeded());
        EXPECT_EQ(c.failed, statusSet.AnyFailed());
    }
}

// The transition table whole, from each entry a set can hold by each status the driver can report, on a single set
// (its counters show as AnySucceeded and AnyFailed): the expected cells are written out independently.
TEST_F(ParameterSetsTest, StatusTransitionTable)
{
    struct Start
    {
        const char* name;
        std::vector<DSIParamSetStatus> reach; // reports that lead to the entry
    };
    const Start starts[] = {
        {"SUCCESS", {S_OK}}, {"DIAG_UNAVAILABLE", {S_NODIAG}}, {"ERROR", {S_ERROR}}, {"SUCCESS_WITH_INFO", {S_INFO}},
        {"UNUSED", {}},
    };
    // Per start, per reported status (SUCCESS, SUCCESS_WITH_INFO, UNUSED, DIAG_UNAVAILABLE, ERROR): the entry, then
    // "s" when the set counts as succeeded, "f" when as failed.
    const char* expected[5][5] = {
        {"0s", "6s", "7", "1s", "5f"},  // from SUCCESS
        {"0s", "6s", "7", "1s", "5f"},  // from DIAG_UNAVAILABLE
        {"5f", "5f", "5f", "5f", "5f"}, // from ERROR: final
        {"6s", "6s", "7", "1s", "5f"},  // from SUCCESS_WITH_INFO: kept by SUCCESS
        {"0s", "6s", "7", "1s", "5f"},  // from UNUSED
    };
    ASSERT_NO_FATAL_FAILURE(Bind(1, {}, false));
    std::uint16_t status = 0;
    ASSERT_NO_FATAL_FAILURE(BindStatuses(&status));
    const ParameterSets sets(*m_apd, true);
    for (std::size_t from = 0; from < 5; ++from)
    {
        for (int reported = S_OK; reported <= S_ERROR; ++reported)
        {
            ParameterSetStatusSet statusSet(*m_ipd, *m_apd, Executor(), sets);
            for (DSIParamSetStatus step : starts[from].reach)
                statusSet.SetStatus(1, step);
            statusSet.SetStatus(1, static_cast<DSIParamSetStatus>(reported));
            const std::string cell =
                std::to_string(status) + (statusSet.AnySucceeded() ? "s" : "") + (statusSet.AnyFailed() ? "f" : "");
            EXPECT_EQ(expected[from][reported], cell) << "from " << starts[from].name << " by " << reported;
            // The stored entry reads back as the driver status it stands for.
            const DSIParamSetStatus back = statusSet.GetStatus(1);
            const char* names = "06715";
            EXPECT_EQ(expected[from][reported][0], names[back]) << "from " << starts[from].name << " by " << reported;
        }
    }
}

// A warning noted for a set, at every entry it can hold, before and after the driver's report: a success of a set
// that warned is success with information (such sets were SQL_PARAM_SUCCESS while their records named them); an
// error, success with information and diagnostics unavailable stay; a note on an unused set waits for the report, is
// consumed by it, and is forgotten when the set goes back to unused. Ignored rows keep their place.
TEST_F(ParameterSetsTest, WarnedSetsSucceedWithInformation)
{
    struct Case
    {
        const char* name;
        std::vector<DSIParamSetStatus> before; // reports for set 2 before the note
        std::vector<DSIParamSetStatus> after;  // after it
        const char* entries;                   // rows 1 to 3 (row 2 ignored: set 2 is row 3)
        bool succeeded;                        // AnySucceeded with only set 2 reported
    } const cases[] = {
        {"noted, then success", {}, {S_OK}, "7 7 6", true},
        {"success, then noted", {S_OK}, {}, "7 7 6", true},
        {"success, noted, success again", {S_OK}, {S_OK}, "7 7 6", true},
        {"noted, then error", {}, {S_ERROR}, "7 7 5", false},
        {"error, then noted", {S_ERROR}, {}, "7 7 5", false},
        {"noted, then diagnostics unavailable", {}, {S_NODIAG}, "7 7 1", true},
        {"diagnostics unavailable, then noted", {S_NODIAG}, {}, "7 7 1", true},
        {"noted, then success with information", {}, {S_INFO}, "7 7 6", true},
        {"noted and never reported", {}, {}, "7 7 7", false},
        {"noted, unused again, success", {}, {S_UNUSED, S_OK}, "7 7 0", true},
        {"noted, success, unused again, success", {}, {S_OK, S_UNUSED, S_OK}, "7 7 0", true},
    };
    ASSERT_NO_FATAL_FAILURE(Bind(3, {SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED}));
    std::uint16_t statuses[3] = {};
    ASSERT_NO_FATAL_FAILURE(BindStatuses(statuses));
    const ParameterSets sets(*m_apd, true);
    for (const Case& c : cases)
    {
        ParameterSetStatusSet statusSet(*m_ipd, *m_apd, Executor(), sets);
        for (DSIParamSetStatus step : c.before)
            statusSet.SetStatus(2, step);
        statusSet.NoteWarning(2);
        for (DSIParamSetStatus step : c.after)
            statusSet.SetStatus(2, step);
        EXPECT_EQ(c.entries, EntriesText(statuses, 3)) << c.name;
        EXPECT_EQ(c.succeeded, statusSet.AnySucceeded()) << c.name;
        // Set 1 was never noted: its success is a plain one.
        statusSet.SetStatus(1, S_OK);
        EXPECT_EQ(0, statuses[0]) << c.name;
    }
}

// Refusals: a status above ERROR from the driver (7 among them), an entry the application overwrote with a value
// no set stores, set number 0 and numbers beyond the sets.
TEST_F(ParameterSetsTest, StatusRefusals)
{
    ASSERT_NO_FATAL_FAILURE(Bind(2, {}, false));
    std::uint16_t statuses[2] = {};
    ASSERT_NO_FATAL_FAILURE(BindStatuses(statuses));
    const ParameterSets sets(*m_apd, true);
    ParameterSetStatusSet statusSet(*m_ipd, *m_apd, Executor(), sets);
    EXPECT_EQ("HY000 InvalidExecStatusCode",
              ErrorOf([&] { statusSet.SetStatus(1, static_cast<DSIParamSetStatus>(7)); }));
    EXPECT_EQ("HY000 InvalidExecStatusCode",
              ErrorOf([&] { statusSet.SetStatus(1, static_cast<DSIParamSetStatus>(5)); }));
    EXPECT_EQ("7 7", EntriesText(statuses, 2));
    for (const std::uint16_t foreign : {2, 3, 4, 8, 0xFFFF})
    {
        statuses[0] = foreign;
        EXPECT_EQ("HY000 InvalidExecStatusCode", ErrorOf([&] { statusSet.GetStatus(1); })) << foreign;
        EXPECT_TRUE(AssertsWith([&] { statusSet.SetStatus(1, S_OK); }, "Should never happen.")) << foreign;
    }
    EXPECT_TRUE(AssertsWith([&] { statusSet.SetStatus(0, S_OK); }, "in_statusIndex is 1-based, and must be non-zero"));
    EXPECT_TRUE(AssertsWith([&] { statusSet.GetStatus(0); }, "in_statusIndex is 1-based, and must be non-zero"));
    // Beyond the sets the row would lie past the application's array.
    EXPECT_TRUE(AssertsWith([&] { statusSet.SetStatus(3, S_OK); }, "in_statusIndex <= GetStatusSetCount()"));
    EXPECT_EQ(7, statuses[1]);
}

// Without a bound status array the statuses live in an own array; a later bound array is written from then on and a
// null one returns to the own array with its entries.
TEST_F(ParameterSetsTest, OwnStatusArray)
{
    ASSERT_NO_FATAL_FAILURE(Bind(3, {P, I, P}));
    ASSERT_NO_FATAL_FAILURE(BindStatuses(nullptr));
    const ParameterSets sets(*m_apd, true);
    ParameterSetStatusSet statusSet(*m_ipd, *m_apd, Executor(), sets);
    EXPECT_FALSE(statusSet.IsEmpty());
    EXPECT_EQ(S_UNUSED, statusSet.GetStatus(1));
    statusSet.SetStatus(1, S_INFO);
    EXPECT_EQ(S_INFO, statusSet.GetStatus(1));

    std::uint16_t statuses[3] = {42, 42, 42};
    ASSERT_NO_FATAL_FAILURE(BindStatuses(statuses));
    statusSet.UpdateStatusArrayPtr(*m_ipd);
    statuses[2] = SQL_PARAM_UNUSED;
    statusSet.SetStatus(2, S_ERROR);
    EXPECT_EQ("42 42 5", EntriesText(statuses, 3)); // a newly given array is not initialised
    ASSERT_NO_FATAL_FAILURE(BindStatuses(nullptr));
    statusSet.UpdateStatusArrayPtr(*m_ipd);
    EXPECT_EQ(S_INFO, statusSet.GetStatus(1));
    EXPECT_EQ(S_UNUSED, statusSet.GetStatus(2)); // the own array was not written meanwhile
    EXPECT_TRUE(statusSet.AnyFailed());

    // An array made by the update when none was made at construction starts all UNUSED.
    ASSERT_NO_FATAL_FAILURE(BindStatuses(statuses));
    ParameterSetStatusSet bound(*m_ipd, *m_apd, Executor(), sets);
    ASSERT_NO_FATAL_FAILURE(BindStatuses(nullptr));
    bound.UpdateStatusArrayPtr(*m_ipd);
    EXPECT_EQ(S_UNUSED, bound.GetStatus(1));
    EXPECT_EQ(S_UNUSED, bound.GetStatus(2));

    // Every row ignored: an empty set.
    ASSERT_NO_FATAL_FAILURE(Bind(2, {I, I}));
    const ParameterSets none(*m_apd, true);
    ParameterSetStatusSet empty(*m_ipd, *m_apd, Executor(), none);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(0u, empty.GetStatusSetCount());
    EXPECT_EQ(2u, empty.GetParamsProcessed());
}
} // namespace ParameterSetsTestSupport
