// Parameters as the ODBC layer hands them over: parameter sets read and echoed or dropped, per-set statuses and
// diagnostics, output parameters written back, and values pushed in pieces in classic and streaming mode.
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResults.h"
#include "MemoryDriver/support/MemTestSupport.h"

#include <gtest/gtest.h>

#include <sql.h>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace parameters_test
{
// The parameter sets take an INTEGER as its native bytes, not as digits. The explicit length
// matters: on a little-endian machine 1 is a byte 01 followed by zero bytes, and a constructor
// looking for a terminator would cut the value at the first zero.
std::string IntBytes(int in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof(in_value));
}

/// An INTEGER parameter and a VARCHAR(20) one over three sets; the second set's text is NULL.
std::vector<MemTestParameter> IntegerAndText()
{
    // Set n takes the nth value of each list, so both lists need the same length; set 2 is 2 with
    // NULL. Direction and pushed flag are left at their defaults.
    return {{SQL_INTEGER, 0, {IntBytes(1), IntBytes(2), IntBytes(3)}},
            {SQL_VARCHAR, 20, {std::string("abc"), std::nullopt, std::string("xyz")}}};
}
} // namespace parameters_test

using namespace parameters_test;

class MemParametersTest : public MemDriverTest
{
protected:
    void SetUp() override
    {
        Start();
        Connect();
    }

    /// Prepares, describes the parameters, gathers nothing pushed, and executes over the sets (classic mode).
    AutoPtr<IQueryExecutor> Run(const std::string& in_text, MemTestParameterSets& io_sets)
    {
        // The order counts: describe the parameters, finish the pushed data even though there is
        // none, then execute. Statuses and output values land in io_sets, which the caller keeps
        // and inspects after the return.
        AutoPtr<IQueryExecutor> executor = Prepare(in_text);
        executor->PopulateParameters(&io_sets.Manager());
        executor->FinalizePushedParamData();
        executor->Execute(m_statementDiagnostics.get(), &io_sets.Input(), &io_sets.Output(), &io_sets.Statuses());
        return executor;
    }

    // Looks at the current result only, so for a MULTI text it tells the first count until Next is
    // called. A count that is not known gives "unknown", which keeps it apart from a real 0.
    std::string RowCount(IQueryExecutor& in_executor)
    {
        std::uint64_t count = 0;
        return in_executor.GetResults()->GetCurrentResult()->GetRowCount(count) ? std::to_string(count) : "unknown";
    }
};

TEST_F(MemParametersTest, EchoReturnsEveryParameterSetInTheParametersTypes)
{
    MemTestParameterSets sets(*m_connection, IntegerAndText());
    AutoPtr<IQueryExecutor> executor = Run("ECHO ?, ?", sets);
    EXPECT_EQ(2, executor->GetNumParams());
    // Parameters are numbered from 1 here, while the columns below are numbered from 0: parameter
    // 1 comes back as column 0.
    EXPECT_EQ(DSI_PARAM_INPUT, sets.RegisteredType(1));
    IResult& result = *executor->GetResults()->GetCurrentResult();
    EXPECT_EQ(SQL_INTEGER, result.GetSelectColumns()->GetColumn(0)->GetMetadata()->GetSqlType());
    EXPECT_EQ(SQL_VARCHAR, result.GetSelectColumns()->GetColumn(1)->GetMetadata()->GetSqlType());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "abc"}, {"2", "NULL"}, {"3", "xyz"}}), Rows(result));
    EXPECT_EQ((std::vector<DSIParamSetStatus>(3, DSI_PARAMSET_SUCCESS)), sets.StatusList());
}

TEST_F(MemParametersTest, EventsOfAParameterSetSetItsStatusAndCarryItsNumber)
{
    // ROWCOUNT 5 counts five rows for each set that succeeds: three sets give 15, and one failed
    // set leaves 10. A set with a warning still counts. The last field of a diagnostic is the
    // number of the set.
    const struct
    {
        const char* text;
        const char* rowCount;
        std::vector<DSIParamSetStatus> statuses;
        std::vector<std::string> diagnostics;
    } cases[] = {
        {"ROWCOUNT 5 ?, ?", "15", {DSI_PARAMSET_SUCCESS, DSI_PARAMSET_SUCCESS, DSI_PARAMSET_SUCCESS}, {}},
        // the failed set counts no rows
        {"ROWCOUNT 5 ?, ? AT SET 2 ERROR 22003 too big",
         "10",
         {DSI_PARAMSET_SUCCESS, DSI_PARAMSET_ERROR, DSI_PARAMSET_SUCCESS},
         {"22003|9001|[MemoryStore][MemoryDriver] (9001) Error requested by the command: too big|2"}},
        {"ROWCOUNT 5 ?, ? AT SET 3 WARN 01S07 rounded",
         "15",
         {DSI_PARAMSET_SUCCESS, DSI_PARAMSET_SUCCESS, DSI_PARAMSET_SUCCESS_WITH_INFO},
         {"01S07|9002|[MemoryStore][MemoryDriver] (9002) Warning requested by the command: rounded|3"}},
    };
    for (const auto& entry : cases)
    {
        // All cases share the fixture's statement diagnostics, so without this the error of the
        // second case would show up again in the third.
        m_statementDiagnostics->Clear();
        MemTestParameterSets sets(*m_connection, IntegerAndText());
        // An error at one set does not end the execution: Run returns normally, and set 3 is still
        // processed after set 2 has failed.
        AutoPtr<IQueryExecutor> executor = Run(entry.text, sets);
        EXPECT_EQ(entry.rowCount, RowCount(*executor)) << entry.text;
        EXPECT_EQ(entry.statuses, sets.StatusList()) << entry.text;
        EXPECT_EQ(entry.diagnostics, Diagnostics()) << entry.text;
    }
    // an echo leaves the failed set out
    MemTestParameterSets sets(*m_connection, IntegerAndText());
    AutoPtr<IQueryExecutor> executor = Run("ECHO ?, ? AT SET 1 ERROR 22001 too long", sets);
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"2", "NULL"}, {"3", "xyz"}}),
              Rows(*executor->GetResults()->GetCurrentResult()));
}

TEST_F(MemParametersTest, OutWritesOutputParametersBack)
{
    // Two sets. The output parameter has no input values, so whatever is read from it later was
    // written by the execution.
    MemTestParameterSets sets(*m_connection,
                              {{SQL_VARCHAR, 10, {std::string("in1"), std::nullopt}, DSI_PARAM_INPUT_OUTPUT},
                               {SQL_INTEGER, 0, {std::nullopt, std::nullopt}, DSI_PARAM_OUTPUT}});
    AutoPtr<IQueryExecutor> executor = Run("OUT ?, ?", sets);
    EXPECT_EQ(DSI_PARAM_INPUT_OUTPUT, sets.RegisteredType(1));
    EXPECT_EQ("unknown", RowCount(*executor));
    // an input/output parameter gets its input back, an output parameter the value generated for row <set>
    EXPECT_EQ("in1", sets.OutputValue(1, 1));
    EXPECT_EQ("NULL", sets.OutputValue(2, 1));
    // OutputValue takes the set first and the parameter second, and an INTEGER comes back as
    // native bytes again.
    EXPECT_EQ(IntBytes(1), sets.OutputValue(1, 2));
    EXPECT_EQ(IntBytes(2), sets.OutputValue(2, 2));
    EXPECT_EQ((std::vector<DSIParamSetStatus>(2, DSI_PARAMSET_SUCCESS)), sets.StatusList());
}

TEST_F(MemParametersTest, MarkersAreNumberedAcrossAMultiText)
{
    MemTestParameterSets sets(*m_connection, IntegerAndText());
    // The marker of ECHO is number 2 although it is the first in its own command. If numbering
    // began again at each command, ECHO would return 1, 2, 3 instead of the texts. ROWCOUNT 2 over
    // three sets gives 6.
    AutoPtr<IQueryExecutor> executor = Run("MULTI ROWCOUNT 2 ?; ECHO ?", sets);
    EXPECT_EQ(2, executor->GetNumParams());
    EXPECT_EQ("6", RowCount(*executor));
    ASSERT_TRUE(executor->GetResults()->Next());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"abc"}, {"NULL"}, {"xyz"}}),
              Rows(*executor->GetResults()->GetCurrentResult()));
}

TEST_F(MemParametersTest, ClassicModeGathersThePushedPiecesBeforeTheExecution)
{
    // The final true marks the parameter as pushed; its two sets hold no value until Push delivers
    // one.
    MemTestParameterSets sets(*m_connection, {{SQL_VARCHAR, 100, {std::nullopt, std::nullopt}, DSI_PARAM_INPUT, true}});
    AutoPtr<IQueryExecutor> executor = Prepare("ECHO ?");
    EXPECT_EQ(0, executor->GetPushedParamMode());
    // Pieces for the same set and parameter are appended in the order of the calls, so "ab" and
    // "cd" become "abcd". The calls stand between the prepare and the finalize, which is why Run
    // cannot be used here.
    sets.Push(*executor, *m_connection, 1, 1, std::string("ab"));
    sets.Push(*executor, *m_connection, 1, 1, std::string("cd"));
    sets.Push(*executor, *m_connection, 2, 1, std::nullopt);
    executor->FinalizePushedParamData();
    executor->Execute(m_statementDiagnostics.get(), &sets.Input(), &sets.Output(), &sets.Statuses());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"abcd"}, {"NULL"}}),
              Rows(*executor->GetResults()->GetCurrentResult()));
}

TEST_F(MemParametersTest, StreamingModeAsksForThePushedValuesAfterTheExecutionBegan)
{
    // SetUp has already connected without the PushedParamMode setting, so that connection is
    // closed and a new one opened with it.
    m_connection->Disconnect();
    Connect(Settings({{"Database", "main"}, {"PushedParamMode", "1"}}));
    MemTestParameterSets sets(*m_connection, {{SQL_INTEGER, 0, {IntBytes(7), IntBytes(8)}},
                                              {SQL_VARCHAR, 100, {std::nullopt, std::nullopt}, DSI_PARAM_INPUT, true}});
    AutoPtr<IQueryExecutor> executor = Prepare("ECHO ?, ?");
    EXPECT_EQ(1, executor->GetPushedParamMode());
    executor->Execute(m_statementDiagnostics.get(), &sets.Input(), &sets.Output(), &sets.Statuses());
    EXPECT_EQ(nullptr, executor->GetResults()->GetCurrentResult()); // the values are still missing
    std::vector<std::string> requests;
    std::uint64_t set = 0;
    std::uint16_t parameter = 0;
    // Each call that returns true names the next missing value in set and parameter. The INTEGER
    // parameter has its values already and is not asked for, so the requests are "1.2" and "2.2".
    while (executor->GetNextPushedParamRequested(set, parameter))
    {
        requests.push_back(std::to_string(set) + "." + std::to_string(parameter));
        sets.Push(*executor, *m_connection, set, parameter, "v" + std::to_string(set));
        sets.Push(*executor, *m_connection, set, parameter, std::string("!"));
    }
    EXPECT_EQ((std::vector<std::string>{"1.2", "2.2"}), requests);
    // In this mode the finalize comes after the execution, and the result that was null before can
    // be read once it is done.
    executor->FinalizePushedParamData();
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"7", "v1!"}, {"8", "v2!"}}),
              Rows(*executor->GetResults()->GetCurrentResult()));
}
