// What every statement state shares, through the statement's operations on the in-memory test driver: the query log
// and the native text at prepare (driver properties 40 and 10), the column size of approximate types (property 30),
// the length cap of column attributes, row counts beyond the signed range, substituted attribute values put back when
// the cursor closes, failed parameter bindings and bindings that stay as bound whatever comes first, SQLBindParameter
// or SQLPrepare.
#include "ODBC/Statement/Statement.h"

#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IStatement.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/DmTextTestSupport.h"
#include "ODBC/StatementTestSupport.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace StatementStateBaseTestSupport
{
using Ovrin::ODBC::Statement;

using DmTextTestSupport::DmText;
using StatementTestSupport::FirstSqlState;
using StatementTestSupport::StateNumber;
using StatementTestSupport::States;

/// Each test starts the environment with the driver settings it needs (Start), a connected connection with it.
class StatementStateBaseTest : public StatementTestSupport::WithConnectedConnection
{
protected:
    void SetUp() override {}

    /// A new environment with these ini settings besides the usual ones, and a connected connection.
    void Start(const std::map<std::string, std::string>& in_settings)
    {
        StopEnvironment();
        m_environmentHandle = nullptr;
        m_environment = nullptr;
        std::map<std::string, std::string> settings{{"DriverProperty2", "1"}, {"EnableODBCHandleValidation", "1"}};
        for (const auto& entry : in_settings)
            settings[entry.first] = entry.second;
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3_80, settings));
        m_connection = &NewConnection();
        ASSERT_NO_FATAL_FAILURE(Connect(*m_connection));
    }

    /// Everything the logs hold so far.
    std::string LogText() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_logs.Path()))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path());
            std::stringstream content;
            content << file.rdbuf();
            text += content.str();
        }
        return text;
    }

    /// A header or record field of a descriptor read as SQLGetDescField does (small integers).
    static long DescField(Ovrin::ODBC::Descriptor& in_descriptor, short in_record, short in_field)
    {
        SQLLEN value = 0;
        EXPECT_EQ(SQL_SUCCESS, in_descriptor.SQLGetDescFieldW(in_record, in_field, &value, 0, nullptr))
            << "record " << in_record << " field " << in_field;
        return static_cast<long>(value);
    }
};

// Driver property 40 sets the level of the "Preparing query" record: 0 writes none; any other level writes it when
// the log takes that level.
TEST_F(StatementStateBaseTest, QueryIsLoggedAtPrepareAtTheLevelOfProperty40)
{
    struct Case
    {
        const char* property;
        const char* logLevel;
        bool logged;
    };
    const Case cases[] = {
        {"0", "6", false}, // no query logging
        {"4", "4", true},  // the default level, taken by the log
        {"4", "3", false}, // a log of a lower level leaves it out
        {"1", "1", true},  // the lowest level
        {"6", "5", false}, {"6", "6", true},
    };
    int round = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("property 40 = ") + c.property + ", log level " + c.logLevel);
        ASSERT_NO_FATAL_FAILURE(Start({{"DriverProperty40", c.property}, {"LogLevel", c.logLevel}}));
        const std::string text = "ROWS " + std::to_string(++round);
        Statement* statement = AllocStatement();
        ASSERT_EQ(SQL_SUCCESS, statement->SQLPrepareW(DmText(text).Get(), SQL_NTS));
        EXPECT_EQ(c.logged, std::string::npos != LogText().find("Preparing query: " + text));
    }
}

// Driver property 10 = 1 passes a text through the connection's ToNativeSQL before it is prepared (the test driver's
// drops a leading "NATIVE "); any other value prepares the text as given.
TEST_F(StatementStateBaseTest, TextPassesThroughToNativeSqlWithProperty10)
{
    struct Case
    {
        const char* property;
        bool direct;    // SQLExecDirect, else SQLPrepare and SQLExecute
        SQLRETURN rc;   // of the execution
        int stateAfter; // S5: the rows of the native text
    };
    const Case cases[] = {
        {"1", true, SQL_SUCCESS, 5},
        {"1", false, SQL_SUCCESS, 5},
        {"0", true, SQL_ERROR, 1}, // "NATIVE" is no command of the test driver
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("property 10 = ") + c.property + (c.direct ? ", direct" : ", prepared"));
        ASSERT_NO_FATAL_FAILURE(Start({{"DriverProperty10", c.property}}));
        Statement* statement = AllocStatement();
        DmText text("NATIVE ROWS 2");
        SQLRETURN rc = SQL_ERROR;
        if (c.direct)
        {
            rc = statement->SQLExecDirectW(text.Get(), SQL_NTS);
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, statement->SQLPrepareW(text.Get(), SQL_NTS)) << FirstSqlState(*statement);
            rc = statement->SQLExecute();
        }
        EXPECT_EQ(c.rc, rc) << FirstSqlState(*statement);
        EXPECT_EQ(c.stateAfter, StateNumber(*statement));
    }
}

// Driver property 30 = 1 (the default) describes an approximate numeric column or parameter by its precision,
// anything else by its length.
TEST_F(StatementStateBaseTest, ApproximateTypesAreDescribedByTheirPrecisionWithProperty30)
{
    struct Case
    {
        const char* property;
        unsigned long realSize;   // column 1, REAL
        unsigned long doubleSize; // column 2, DOUBLE; parameter 1, SQL_DOUBLE bound with column size 53
    };
    const Case cases[] = {
        {"1", 24, 53}, // binary digits
        {"0", 7, 15},  // the length: decimal digits
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("property 30 = ") + c.property);
        ASSERT_NO_FATAL_FAILURE(Start({{"DriverProperty30", c.property}}));
        Statement* statement = AllocStatement();
        ASSERT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(DmText("ROWS 1 REAL DOUBLE").Get(), SQL_NTS));
        unsigned long size = 0;
        EXPECT_EQ(SQL_SUCCESS, statement->SQLDescribeColW(1, nullptr, 0, nullptr, nullptr, &size, nullptr, nullptr));
        EXPECT_EQ(c.realSize, size) << "REAL";
        EXPECT_EQ(SQL_SUCCESS, statement->SQLDescribeColW(2, nullptr, 0, nullptr, nullptr, &size, nullptr, nullptr));
        EXPECT_EQ(c.doubleSize, size) << "DOUBLE";

        Statement* parameters = AllocStatement();
        double value = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  parameters->SQLSetStmtAttrW(SQL_ATTR_ENABLE_AUTO_IPD, reinterpret_cast<void*>(SQL_FALSE), 0));
        ASSERT_EQ(SQL_SUCCESS, parameters->SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 53, 0, &value,
                                                            0, nullptr));
        // A parameter the driver leaves undescribed: SQLDescribeParam answers the binding.
        ASSERT_EQ(SQL_SUCCESS, parameters->SQLPrepareW(DmText("DESCRIBE ? SKIP 1").Get(), SQL_NTS));
        EXPECT_EQ(SQL_SUCCESS, parameters->SQLDescribeParam(1, nullptr, &size, nullptr, nullptr));
        EXPECT_EQ(c.doubleSize, size) << "parameter";
    }
}

// A column attribute's string length above 32767 bytes is reported as 32767 (a 20,000-character column name).
TEST_F(StatementStateBaseTest, ColumnAttributeLengthIsCappedAt32767)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    Statement* statement = AllocStatement();
    ASSERT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(DmText("FIXTURE LONGNAME").Get(), SQL_NTS));
    std::vector<unsigned char> name(64, 0);
    short length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, statement->SQLColAttributeW(1, SQL_DESC_NAME, name.data(),
                                                                 static_cast<short>(name.size()), &length, nullptr));
    EXPECT_EQ(std::vector<std::string>{"01004"}, States(statement->GetDiagManager())) << "the name is truncated";
    EXPECT_EQ(32767, length);
    short nameLength = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, statement->SQLDescribeColW(1, reinterpret_cast<wchar_t*>(name.data()), 4,
                                                                &nameLength, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(20000, nameLength) << "SQLDescribeCol counts characters and has no cap";
}

// SQLRowCount reports a count that fits a signed 64-bit value; a larger one, and an unknown one, as -1, the larger
// one with warning 01000.
TEST_F(StatementStateBaseTest, RowCountBeyondTheSignedRangeIsUnknownWithAWarning)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    struct Case
    {
        const char* command;
        SQLRETURN rc;
        long count;
        const char* warning;
    };
    const Case cases[] = {
        {"ROWCOUNT 9223372036854775807", SQL_SUCCESS, 9223372036854775807L, ""}, // 2^63 - 1 fits
        {"ROWCOUNT 9223372036854775808", SQL_SUCCESS_WITH_INFO, -1, "01000"},    // 2^63
        {"ROWCOUNT 18446744073709551614", SQL_SUCCESS_WITH_INFO, -1, "01000"},   // the largest known count
        {"NOROWCOUNT", SQL_SUCCESS, -1, ""},                                     // not known: no warning
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        Statement* statement = AllocStatement();
        ASSERT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(DmText(c.command).Get(), SQL_NTS));
        long count = 0;
        EXPECT_EQ(c.rc, statement->SQLRowCount(&count));
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.warning, FirstSqlState(*statement));
        EXPECT_EQ(SQL_SUCCESS, statement->SQLRowCount(nullptr)) << "no pointer: nothing";
    }
}

// A value the DSI statement substituted (01S02) is put back when the cursor closes through SQLCloseCursor,
// SQLFreeStmt(SQL_CLOSE) or an ODBC 2 application's SQLCancel; a transaction end closes the cursor without it.
TEST_F(StatementStateBaseTest, SubstitutedValueIsPutBackWhenTheCursorCloses)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    struct Case
    {
        const char* close;
        unsigned long timeoutAfter; // SQL_ATTR_QUERY_TIMEOUT once the cursor is closed
        int stateAfter;
    };
    const Case cases[] = {
        {"SQLCloseCursor", 0, 1},
        {"SQLFreeStmt(SQL_CLOSE)", 0, 1},
        {"SQLCancel (ODBC 2)", 0, 1},
        {"EndTransaction(SQL_COMMIT)", 60, 1}, // closes the cursor, keeps the substitute
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.close);
        Statement* statement = AllocStatement();
        // The DSI statement accepts time-outs up to 60 seconds.
        statement->GetDSIStatement()->SetProperty(
            Ovrin::DSI::DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT,
            Ovrin::Support::AutoPtr<Ovrin::Support::AttributeData>(
                Ovrin::Support::AttributeData::MakeNewUIntNativeAttributeData(60)));
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
                  statement->SQLSetStmtAttrW(SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<void*>(100), 0));
        EXPECT_EQ("01S02", FirstSqlState(*statement));
        ASSERT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(DmText("ROWS 2").Get(), SQL_NTS));
        unsigned long timeout = 0;
        ASSERT_EQ(SQL_SUCCESS, statement->SQLGetStmtAttrW(SQL_ATTR_QUERY_TIMEOUT, &timeout, 0, nullptr));
        EXPECT_EQ(60u, timeout) << "while the cursor is open";
        const std::string close = c.close;
        SQLRETURN rc = SQL_ERROR;
        if ("SQLCloseCursor" == close)
        {
            rc = statement->SQLCloseCursor();
        }
        else if ("SQLFreeStmt(SQL_CLOSE)" == close)
        {
            rc = statement->SQLFreeStmt(SQL_CLOSE);
        }
        else if ("SQLCancel (ODBC 2)" == close)
        {
            statement->GetDiagManager().SetODBCVersion(SQL_OV_ODBC2);
            rc = statement->SQLCancel();
        }
        else
        {
            rc = statement->EndTransaction(SQL_COMMIT, false);
        }
        EXPECT_TRUE(SQL_SUCCEEDED(rc)) << rc;
        EXPECT_EQ(c.stateAfter, StateNumber(*statement));
        ASSERT_EQ(SQL_SUCCESS, statement->SQLGetStmtAttrW(SQL_ATTR_QUERY_TIMEOUT, &timeout, 0, nullptr));
        EXPECT_EQ(c.timeoutAfter, timeout);
    }
}

// A SQLBindParameter that fails once the descriptors are being written (a fraction precision the IPD refuses) drops the
// records it made for a new parameter, and keeps the earlier records of a parameter bound before, with the fields
// already written.
TEST_F(StatementStateBaseTest, FailedFirstBindDropsItsRecordsAndAFailedRebindKeepsThem)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    static std::int32_t value = 0;
    static long indicator = 0;
    struct Case
    {
        const char* name;
        int boundBefore;       // parameters 1 to n are bound as INTEGER first
        unsigned short failed; // the parameter whose bind fails
        long apdCount;         // SQL_DESC_COUNT of the APD and the IPD afterwards
        long ipdCount;
        long failedType; // the concise type of the failed parameter's IPD record afterwards (0: none)
    };
    const Case cases[] = {
        {"first bind of parameter 3 after 2", 2, 3, 2, 2, 0},
        {"first bind of parameter 1", 0, 1, 0, 0, 0},
        {"rebind of parameter 2 of 2", 2, 2, 2, 2, SQL_TYPE_TIMESTAMP}, // kept, with the new type already written
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Statement* statement = AllocStatement();
        for (int parameter = 1; parameter <= c.boundBefore; ++parameter)
        {
            ASSERT_EQ(SQL_SUCCESS, statement->SQLBindParameter(static_cast<unsigned short>(parameter), SQL_PARAM_INPUT,
                                                               SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0, &indicator));
        }
        EXPECT_EQ(SQL_ERROR, statement->SQLBindParameter(c.failed, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 0,
                                                         20, &value, 4, &indicator));
        EXPECT_EQ("HY000", FirstSqlState(*statement)) << "more than 9 fraction digits";
        EXPECT_EQ(c.apdCount, DescField(*statement->GetAPD(), 0, SQL_DESC_COUNT));
        EXPECT_EQ(c.ipdCount, DescField(*statement->GetIPD(), 0, SQL_DESC_COUNT));
        if (c.failedType)
        {
            EXPECT_EQ(c.failedType,
                      DescField(*statement->GetIPD(), static_cast<short>(c.failed), SQL_DESC_CONCISE_TYPE));
            EXPECT_EQ(SQL_C_CHAR, DescField(*statement->GetAPD(), static_cast<short>(c.failed), SQL_DESC_CONCISE_TYPE));
        }
    }
}

// The IPD records an application sets stay as it set them, whether SQLBindParameter comes before SQLPrepare or after
// it and whether automatic population is on or off: the value ECHO gives back and the record's type, size and digits
// are the same in every order, while SQLDescribeParam answers the driver's description (ECHO: VARCHAR(255)) in all.
TEST_F(StatementStateBaseTest, BoundParametersKeepTheirTypeWhateverComesFirstBindOrPrepare)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    static double number = 0.015625;                                        // exact in binary
    static SQL_NUMERIC_STRUCT exact = {10, 4, 1, {0x15, 0xCD, 0x5B, 0x07}}; // 123456789 at scale 4
    static std::int32_t integer = 42;
    static char text[] = "abc";
    struct Case
    {
        const char* name;
        short cType;
        short sqlType;
        unsigned long size;
        short digits;
        void* value;
        short sizeField;      // the IPD field that holds the bound column size (0: none, an integer type)
        const char* expected; // the value given back, then the IPD record's type, column size and scale
    };
    const Case cases[] = {
        {"a double as NUMERIC(38,30)", SQL_C_DOUBLE, SQL_NUMERIC, 38, 30, &number, SQL_DESC_PRECISION,
         ".015625000000000000000000000000 2 38 30"},
        {"SQL_C_NUMERIC as NUMERIC(10,4)", SQL_C_NUMERIC, SQL_NUMERIC, 10, 4, &exact, SQL_DESC_PRECISION,
         "12345.6789 2 10 4"},
        {"SQL_C_SLONG as INTEGER", SQL_C_SLONG, SQL_INTEGER, 0, 0, &integer, 0, "42 4 - 0"},
        {"text as VARCHAR(30)", SQL_C_CHAR, SQL_VARCHAR, 30, 0, text, SQL_DESC_LENGTH, "abc 12 30 0"},
    };
    for (const Case& c : cases)
    {
        for (const bool bindFirst : {true, false})
        {
            for (const SQLULEN autoIpd : {SQL_FALSE, SQL_TRUE})
            {
                SCOPED_TRACE(std::string(c.name) + (bindFirst ? ", bound before the prepare" : ", bound after it") +
                             (autoIpd ? ", automatic population" : ""));
                Statement* statement = AllocStatement();
                ASSERT_EQ(SQL_SUCCESS,
                          statement->SQLSetStmtAttrW(SQL_ATTR_ENABLE_AUTO_IPD, reinterpret_cast<void*>(autoIpd), 0));
                auto bind = [&]
                {
                    static long nts = SQL_NTS;
                    ASSERT_EQ(SQL_SUCCESS, statement->SQLBindParameter(1, SQL_PARAM_INPUT, c.cType, c.sqlType, c.size,
                                                                       c.digits, c.value, 0, &nts));
                    if (SQL_C_NUMERIC == c.cType)
                    {
                        // The APD's precision and scale describe the structure.
                        Ovrin::ODBC::AppDescriptor& apd = *statement->GetAPD();
                        ASSERT_EQ(SQL_SUCCESS, apd.SQLSetDescFieldW(1, SQL_DESC_PRECISION, Value(10), 0));
                        ASSERT_EQ(SQL_SUCCESS, apd.SQLSetDescFieldW(1, SQL_DESC_SCALE, Value(4), 0));
                        ASSERT_EQ(SQL_SUCCESS, apd.SQLSetDescFieldW(1, SQL_DESC_DATA_PTR, c.value, 0));
                    }
                };
                if (bindFirst)
                {
                    ASSERT_NO_FATAL_FAILURE(bind());
                }
                ASSERT_EQ(SQL_SUCCESS, statement->SQLPrepareW(DmText("ECHO ?").Get(), SQL_NTS));
                if (!bindFirst)
                {
                    ASSERT_NO_FATAL_FAILURE(bind());
                }
                short type = 0;
                unsigned long size = 0;
                EXPECT_EQ(SQL_SUCCESS, statement->SQLDescribeParam(1, &type, &size, nullptr, nullptr));
                EXPECT_EQ(SQL_VARCHAR, type);
                EXPECT_EQ(255u, size);
                Ovrin::ODBC::ImplParamDescriptor& ipd = *statement->GetIPD();
                const std::string got = " " + std::to_string(DescField(ipd, 1, SQL_DESC_CONCISE_TYPE)) + " " +
                                        (c.sizeField ? std::to_string(DescField(ipd, 1, c.sizeField)) : "-") + " " +
                                        std::to_string(DescField(ipd, 1, SQL_DESC_SCALE));
                ASSERT_EQ(SQL_SUCCESS, statement->SQLExecute()) << FirstSqlState(*statement);
                ASSERT_EQ(SQL_SUCCESS, statement->SQLFetch());
                char echoed[64] = {};
                long length = 0;
                ASSERT_EQ(SQL_SUCCESS, statement->SQLGetData(1, SQL_C_CHAR, echoed, sizeof(echoed), &length));
                EXPECT_EQ(c.expected, echoed + got);
            }
        }
    }
}
} // namespace StatementStateBaseTestSupport
