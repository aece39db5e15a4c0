// The SQLSTATE tables: the ODBC 3.x to 2.x map over every state and its further pairs, and the origins.
#include "ODBC/ODBCDiagnostics/StateUtilities.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace
{
// Takes the text of a 3.x state and gives a std::string, so that the comparisons below are by
// content and not by pointer.
std::string To2x(const char* in_state)
{
    return StateUtilities::ConvertODBC3xTo2xState(SQLState(in_state)).c_str();
}

TEST(StateUtilities, MapsEveryStatesSqlStateAsTheStateTableSays)
{
    // Relies on the enumerators running from 0 without gaps up to DIAG_STATE_COUNT; a state added
    // before the count is covered without touching the test.
    for (int value = 0; value < DIAG_STATE_COUNT; ++value)
    {
        const DiagState state = static_cast<DiagState>(value);
        const char* odbc2x = GetODBC2xSQLStateText(state);
        const SQLState odbc3x = StateUtilities::GetODBC3xState(state);
        // A null 2.x text means the state has no counterpart, and the conversion must return its
        // input. As the lookup goes by SQLSTATE text, states sharing one 3.x text must also agree
        // on their 2.x text, or one of them fails here.
        EXPECT_STREQ(odbc2x ? odbc2x : odbc3x.c_str(), StateUtilities::ConvertODBC3xTo2xState(odbc3x).c_str())
            << ToString(state);
        EXPECT_EQ(IsODBCSpecificState(state), StateUtilities::IsStateODBCSpecific(state));
    }
}

TEST(StateUtilities, ConvertsTheListedSqlStates)
{
    // Inputs already in 2.x form come back unchanged, so converting twice does no harm: 42000
    // gives 37000, and 37000 stays 37000.
    const std::pair<const char*, const char*> cases[] = {
        {"42000", "37000"}, {"42S02", "S0002"}, {"HYT00", "S1T00"}, {"07005", "24000"}, {"22018", "22005"},
        {"40002", "40002"}, {"40003", "S1000"}, {"HZ000", "HZ000"}, // not in any table: unchanged
        {"01S03", "01S03"}, {"01S04", "01S04"}, {"22005", "22005"}, {"37000", "37000"}, {"70100", "70100"},
        {"S1002", "S1002"}, {"HY093", "S1093"}, {"S1094", "S1094"}, {"S1108", "S1108"}, {"S1T00", "S1T00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, To2x(c.first)) << c.first;
}

TEST(StateUtilities, NamesTheOrigins)
{
    EXPECT_EQ("ODBC 3.0", StateUtilities::GetClassOrigin(SQLState("IM007")).GetAsUTF8());
    EXPECT_EQ("ISO 9075", StateUtilities::GetClassOrigin(SQLState("HY000")).GetAsUTF8());
    EXPECT_EQ("ISO 9075", StateUtilities::GetClassOrigin(SQLState("S1000")).GetAsUTF8());
    EXPECT_EQ("ODBC 3.0", StateUtilities::GetSubclassOrigin(DIAG_TRANSACTION_ROLLED_BACK).GetAsUTF8());
    EXPECT_EQ("ISO 9075", StateUtilities::GetSubclassOrigin(DIAG_CANCEL_TREATED_AS_CLOSE).GetAsUTF8());
    EXPECT_EQ("ISO 9075", StateUtilities::GetSubclassOrigin(DIAG_CANT_LOAD_TRANS_DLL).GetAsUTF8());
    EXPECT_EQ("ISO 9075", StateUtilities::GetSubclassOrigin(DIAG_INVALID).GetAsUTF8());
    EXPECT_FALSE(StateUtilities::IsStateODBCSpecific(DIAG_INVALID));
    // An empty state has no class to look up and throws, unlike DIAG_INVALID above, which gets an
    // ordinary answer.
    EXPECT_THROW(StateUtilities::GetClassOrigin(SQLState()), std::runtime_error);
}
} // namespace
