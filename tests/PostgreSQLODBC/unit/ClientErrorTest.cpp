// The protocol client's error rule (which SQLSTATE an application sees for a protocol failure), the status names,
// and the fallback warning listener, which keeps nothing.
#include "DriverTestSupport.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/API/VUDError.h"
#include "PostgreSQLODBC/Core/VUDDelegatedWarningListener.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace client_error_test
{
TEST(VUDErrorState, StateSeenByTheApplication)
{
    struct Case
    {
        std::string state;
        ConnStatusType status;
        bool fromConnect;
        const char* expected;
        const char* shown; // the server's field as the detailed message shows it; null: not shown
        const char* pins;
    };
    const Case cases[] = {
        {"42P01", CONNECTION_OK, false, "42P01", nullptr, "a server state on a good connection as it came"},
        {"57014", CONNECTION_BAD, false, "08S01", nullptr, "a lost connection during a query hides the server state"},
        {"28P01", CONNECTION_BAD, true, "28P01", nullptr, "a refused login keeps its state"},
        {"", CONNECTION_OK, false, "HY000", nullptr, "no state on a good connection"},
        {"", CONNECTION_BAD, false, "08S01", nullptr, "no state on a broken connection"},
        {"", CONNECTION_BAD, true, "08S01", nullptr, "no state on a connect that failed"},
        {"4200", CONNECTION_OK, false, "HY000", "\"4200\"", "a state of the wrong length is replaced"},
        {"42P01X", CONNECTION_BAD, true, "08S01", "\"42P01X\"", "so is a long one, on a broken connection"},
        {"08006", CONNECTION_STARTED, false, "08006", nullptr, "only CONNECTION_BAD counts as broken"},
        {"\x1b[31m", CONNECTION_OK, false, "HY000", "\"\\x1B[31m\"", "five bytes of a terminal escape code"},
        {"4\u20ac0", CONNECTION_OK, false, "HY000", "\"4\\xE2\\x82\\xAC0\"", "five bytes holding a euro sign"},
        {"\xff\xfe\x30\x30\x31", CONNECTION_OK, false, "HY000", "\"\\xFF\\xFE001\"", "bytes that are no UTF-8"},
        {"42p01", CONNECTION_OK, false, "HY000", "\"42p01\"", "a lower-case letter"},
        {"42 01", CONNECTION_OK, false, "HY000", "\"42 01\"", "a blank"},
        {"\"\\\t\n\x7f", CONNECTION_OK, false, "HY000", "\"\\\"\\\\\\x09\\x0A\\x7F\"",
         "a quote and a backslash escaped, tab, line feed and DEL as bytes"},
        {"ZZ999", CONNECTION_OK, false, "ZZ999", nullptr, "any five of 0-9 and A-Z pass"},
        {"\x1b[31m", CONNECTION_BAD, false, "08S01", "\"\\x1B[31m\"", "shown on a broken connection too"},
    };
    for (const Case& c : cases)
    {
        const VUDError error(ovrin_wstring(L"text"), c.state, c.status, "extra", c.fromConnect);
        EXPECT_EQ(c.expected, error.GetSqlState()) << c.pins;
        const std::string shown = c.shown ? std::string("[invalid server SQLSTATE ") + c.shown + "] " : "";
        EXPECT_EQ(std::string("[SQLState ") + c.expected + "] " + shown + "text",
                  error.GetDetailedErrorMessage().GetAsUTF8())
            << c.pins;
    }
}

TEST(VUDErrorState, DetailedMessageOfAServerError)
{
    const VUDError error(ovrin_wstring(L"relation does not exist"), "42P01", CONNECTION_OK, "", false);
    EXPECT_EQ("[SQLState 42P01] relation does not exist", error.GetDetailedErrorMessage().GetAsUTF8());
}

// A null connection: the library's own texts for it, still five characters of state.
TEST(VUDErrorState, FromANullConnection)
{
    const VUDError error(nullptr, false);
    EXPECT_EQ(5u, error.GetSqlState().size());
    EXPECT_EQ("08S01", error.GetSqlState()); // the library reports a null connection as broken
}

TEST(VUDClientStatus, NamesOfEveryStatus)
{
    const std::pair<int, const char*> cases[] = {
        {0, "CONNECTION_OK"},
        {1, "CONNECTION_BAD"},
        {2, "CONNECTION_STARTED"},
        {3, "CONNECTION_MADE"},
        {4, "CONNECTION_AWAITING_RESPONSE"},
        {5, "CONNECTION_AUTH_OK"},
        {6, "CONNECTION_SETENV"},
        {7, "CONNECTION_SSL_STARTUP"},
        {8, "CONNECTION_NEEDED"},
        {9, "CONNECTION_STATUS_UNKNOWN"}, // the library's later states have no name here
        {13, "CONNECTION_STATUS_UNKNOWN"},
        {-1, "CONNECTION_STATUS_UNKNOWN"}, // out of range below
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, VUDClient::ConnStatusTypeToString(static_cast<ConnStatusType>(c.first)).GetAsUTF8())
            << c.first;
}

class DelegatedListener : public OvrinTest::DriverFixture
{
};

// Posts load their messages through the registered driver's message source and keep nothing; pre-formatted posts
// and exceptions do nothing at all.
TEST_F(DelegatedListener, StoresNothing)
{
    VUDDelegatedWarningListener listener;
    EXPECT_EQ("en-US", listener.GetLocale());
    const std::vector<ovrin_wstring> params = {ovrin_wstring(L"UID")};
    listener.PostWarning(DIAG_GENERAL_ERROR, VUD_ERROR, ovrin_wstring(L"VUDEmptyKeyError"), params, -1, -1);
    listener.PostError(SQLState("08S01"), VUD_ERROR, ovrin_wstring(L"VUDEmptyKeyError"), params, -1, -1);
    listener.PostPreformattedWarning(DIAG_GENERAL_ERROR, 0, ovrin_wstring(L"text"), -1, -1);
    listener.PostWarning(ErrorException(DIAG_GENERAL_ERROR, VUD_ERROR, ovrin_wstring(L"NoSuchKey")),
                         DIAG_GENERAL_ERROR);
    listener.PostError(ErrorException(DIAG_GENERAL_ERROR, VUD_ERROR, ovrin_wstring(L"VUDEmptyKeyError")));
    listener.SetLocale("de-DE");
    EXPECT_EQ("de-DE", listener.GetLocale());
}
} // namespace client_error_test
