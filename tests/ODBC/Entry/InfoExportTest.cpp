// SQLGetInfo and SQLGetInfoW of information types the layer does not answer: both entries give the wide
// operation's answer.
#include "ODBC/Entry/StatementExportSupport.h"

#include <algorithm>
#include <cstring>

namespace
{
using namespace EntryTestSupport;
using namespace StatementExportSupport;

using InfoExports = WithExportedConnection;

TEST_F(InfoExports, UnansweredTypesAnswerAlikeThroughBothEntries)
{
    struct Case
    {
        SQLUSMALLINT infoType;
        const char* state;
        const char* text;
    };
    const Case cases[] = {
        // named for traces (SQL_SCHEMA_INFERENCE) but without a value
        {174, "HY096", "[MemoryStore][ODBC] (1305) The information type 174 has no value."},
        // no information type of ODBC's
        {200, "HY096", "[MemoryStore][ODBC] (1305) The information type 200 has no value."},
        // SQL_DTC_TRANSITION_COST: the optional feature, not a general error
        {1750, "HYC00", "[MemoryStore][ODBC] (1027) Enlisting in distributed transactions is not supported."},
        // a gap among the high numbers, past them, the largest number
        {10006, "HY096", "[MemoryStore][ODBC] (1305) The information type 10006 has no value."},
        {10026, "HY096", "[MemoryStore][ODBC] (1305) The information type 10026 has no value."},
        {65535, "HY096", "[MemoryStore][ODBC] (1305) The information type 65535 has no value."},
    };
    for (bool wide : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << (wide ? "SQLGetInfoW " : "SQLGetInfo ") << c.infoType);
            char value[64] = {};
            SQLSMALLINT length = -7;
            EXPECT_EQ(SQL_ERROR, wide ? SQLGetInfoW(m_dbc, c.infoType, value, sizeof(value), &length)
                                      : SQLGetInfo(m_dbc, c.infoType, value, sizeof(value), &length));
            EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{c.state, c.text}}),
                      Records(SQL_HANDLE_DBC, m_dbc));
        }
    }
}
// Regression: the cursor sensitivity, a native-width number, was read into a 32-bit local of the driver, whose
// neighbour on the stack the other four bytes overwrote (AddressSanitizer: stack-buffer-overflow).
TEST_F(InfoExports, CursorSensitivityIsAnsweredInThirtyTwoBits)
{
    for (bool wide : {false, true})
    {
        SCOPED_TRACE(wide ? "SQLGetInfoW" : "SQLGetInfo");
        unsigned char value[8];
        std::fill(std::begin(value), std::end(value), 0xEE);
        SQLSMALLINT length = -7;
        EXPECT_EQ(SQL_SUCCESS, wide ? SQLGetInfoW(m_dbc, SQL_CURSOR_SENSITIVITY, value, sizeof(value), &length)
                                    : SQLGetInfo(m_dbc, SQL_CURSOR_SENSITIVITY, value, sizeof(value), &length));
        SQLUINTEGER sensitivity = 7;
        std::memcpy(&sensitivity, value, sizeof(sensitivity));
        EXPECT_EQ(SQLUINTEGER{SQL_UNSPECIFIED}, sensitivity);
        EXPECT_EQ(4, length);
        EXPECT_EQ(0xEE, value[4]) << "four bytes only";
    }
}
} // namespace
