// The driver's semantics hooks around SQLBindParameter, SQLColAttribute and SQLDescribeParam, and the signedness an
// integer parameter's C type gives its IPD record: through the statement's operations on the in-memory test driver,
// whose hooks note their arguments and act ("RecordCalls", "SemanticsHooks").
#include "ODBC/Statement/Statement.h"

#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/DmTextTestSupport.h"
#include "ODBC/StatementTestSupport.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <string>
#include <vector>

namespace SemanticsHooksTestSupport
{
using Ovrin::ODBC::Statement;

using StatementTestSupport::FirstSqlState;
using StatementTestSupport::StateNumber;
using StatementTestSupport::TakeCalls;

class SemanticsHooksTest : public StatementTestSupport::WithConnectedConnection
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3_80, {{"DriverProperty2", "1"},
                                                                   {"EnableODBCHandleValidation", "1"},
                                                                   {"RecordCalls", "1"},
                                                                   {"SemanticsHooks", "1"}}));
        m_connection = &NewConnection();
        ASSERT_NO_FATAL_FAILURE(Connect(*m_connection));
    }

    /// A small integer field of the parameter's IPD record as SQLGetDescField reads it.
    static long IpdField(Statement& in_statement, short in_parameter, short in_field)
    {
        SQLLEN value = 0;
        EXPECT_EQ(SQL_SUCCESS, in_statement.GetIPD()->SQLGetDescFieldW(in_parameter, in_field, &value, 0, nullptr))
            << "field " << in_field;
        return static_cast<long>(value);
    }

    /// The text of the statement's first record.
    static std::string FirstText(Statement& in_statement)
    {
        std::vector<unsigned char> state(6 * 4, 0);
        SQLINTEGER native = 0;
        std::vector<unsigned char> text(512 * 4, 0);
        SQLSMALLINT length = 0;
        in_statement.GetDiagManager().SQLGetDiagRecW(1, reinterpret_cast<wchar_t*>(state.data()), &native,
                                                     reinterpret_cast<wchar_t*>(text.data()), 512, &length);
        return DmTextTestSupport::DmText::Read(text);
    }
};

// SQLBindParameter hands its arguments to the pre-hook, uses what the hook changed, and tells the post-hook what it
// stored; the post-hook's warning reaches the application. A refused bind reaches no post-hook.
TEST_F(SemanticsHooksTest, BindParameterHooksSeeTheArgumentsAndTheirEffectReachesTheApplication)
{
    static std::int32_t value = 0;
    static long indicator = 0;
    struct Case
    {
        unsigned short parameter;
        short ioType;
        short cType;
        short sqlType;
        unsigned long columnSize;
        short digits;
        void* value;
        long bufferLength;
        long* indicator;
        SQLRETURN rc;
        const char* calls; // the journal of the bind
        long ipdLength;    // SQL_DESC_LENGTH of the IPD record afterwards (-1: not read)
    };
    // clang-format off
    const Case cases[] = {
        // an integer: the IPD's unsigned flag (0) and the APD's C type reach the post-hook, whose warning is posted
        {1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &value, 0, &indicator, SQL_SUCCESS_WITH_INFO,
         "SqlBindParameterPreHook 1 1 -16 4 0 0 1 0 1, SqlBindParameterPostHook 1 1 -16 4 0 0 0 0 4 0 -16", -1},
        // the pre-hook gives a VARCHAR of size 0 the size 255: stored in the IPD and told to the post-hook
        {2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 0, 0, nullptr, 10, nullptr, SQL_SUCCESS_WITH_INFO,
         "SqlBindParameterPreHook 2 1 1 12 0 0 0 10 0, SqlBindParameterPostHook 2 1 1 12 255 0 1 10 12 1 1", 255},
        // a size other than 0 is left alone
        {3, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 7, 0, &value, 0, nullptr, SQL_SUCCESS_WITH_INFO,
         "SqlBindParameterPreHook 3 4 1 12 7 0 1 0 0, SqlBindParameterPostHook 3 4 1 12 7 0 0 0 12 1 1", 7},
        // an unknown SQL type is refused after the pre-hook, before anything is stored: no post-hook
        {4, SQL_PARAM_INPUT, SQL_C_SLONG, 9999, 0, 0, &value, 0, &indicator, SQL_ERROR,
         "SqlBindParameterPreHook 4 1 -16 9999 0 0 1 0 1", -1},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE("parameter " + std::to_string(c.parameter));
        Statement* statement = AllocStatement();
        TakeCalls(*statement);
        EXPECT_EQ(c.rc, statement->SQLBindParameter(c.parameter, c.ioType, c.cType, c.sqlType, c.columnSize, c.digits,
                                                    c.value, c.bufferLength, c.indicator));
        EXPECT_EQ(c.calls, TakeCalls(*statement));
        if (SQL_SUCCESS_WITH_INFO == c.rc)
        {
            EXPECT_EQ("01000", FirstSqlState(*statement));
            EXPECT_NE(std::string::npos, FirstText(*statement).find("bound parameter " + std::to_string(c.parameter)))
                << FirstText(*statement);
        }
        else
        {
            EXPECT_EQ("HY004", FirstSqlState(*statement));
        }
        if (c.ipdLength >= 0)
        {
            EXPECT_EQ(c.ipdLength, IpdField(*statement, c.parameter, SQL_DESC_LENGTH));
        }
    }
}

// An input parameter of an integer SQL type takes its signedness from its C type where the C type imposes one; an
// output or input/output parameter, and a pairing that imposes none, keep the flag the SQL type's description starts
// with (TINYINT: unsigned, the other integer types: signed).
TEST_F(SemanticsHooksTest, IntegerParameterTakesTheSignednessOfItsCType)
{
    static std::int64_t value = 0;
    struct Case
    {
        short cType;
        short sqlType;
        short ioType;
        long isUnsigned; // SQL_DESC_UNSIGNED of the IPD record afterwards
    };
    const Case cases[] = {
        {SQL_C_ULONG, SQL_INTEGER, SQL_PARAM_INPUT, SQL_TRUE},           // an unsigned C type: unsigned
        {SQL_C_UBIGINT, SQL_BIGINT, SQL_PARAM_INPUT, SQL_TRUE},          // likewise
        {SQL_C_USHORT, SQL_SMALLINT, SQL_PARAM_INPUT, SQL_TRUE},         // likewise
        {SQL_C_SLONG, SQL_INTEGER, SQL_PARAM_INPUT, SQL_FALSE},          // signed
        {SQL_C_STINYINT, SQL_TINYINT, SQL_PARAM_INPUT, SQL_FALSE},       // STINYINT: always signed
        {SQL_C_TINYINT, SQL_TINYINT, SQL_PARAM_INPUT, SQL_FALSE},        // TINYINT: the C type's own sign
        {SQL_C_SSHORT, SQL_TINYINT, SQL_PARAM_INPUT, SQL_TRUE},          // SSHORT to TINYINT imposes nothing
        {SQL_C_SSHORT, SQL_BIGINT, SQL_PARAM_INPUT, SQL_FALSE},          // SSHORT to another type: signed
        {SQL_C_SLONG, SQL_TINYINT, SQL_PARAM_INPUT, SQL_TRUE},           // SLONG only to INTEGER and BIGINT
        {SQL_C_SBIGINT, SQL_TINYINT, SQL_PARAM_INPUT, SQL_TRUE},         // SBIGINT only to BIGINT
        {SQL_C_STINYINT, SQL_TINYINT, SQL_PARAM_OUTPUT, SQL_TRUE},       // output: no step
        {SQL_C_STINYINT, SQL_TINYINT, SQL_PARAM_INPUT_OUTPUT, SQL_TRUE}, // input/output: no step
        {SQL_C_ULONG, SQL_INTEGER, SQL_PARAM_OUTPUT, SQL_FALSE},         // likewise
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("C type " + std::to_string(c.cType) + " to SQL type " + std::to_string(c.sqlType) + " as " +
                     std::to_string(c.ioType));
        Statement* statement = AllocStatement();
        ASSERT_TRUE(SQL_SUCCEEDED(
            statement->SQLBindParameter(1, c.ioType, c.cType, c.sqlType, 0, 0, &value, sizeof(value), nullptr)));
        EXPECT_EQ(c.isUnsigned, IpdField(*statement, 1, SQL_DESC_UNSIGNED));
    }
}

// The numeric answers of SQLColAttribute pass through the hook with the column and the field the application asked
// for; string answers and calls without a numeric pointer do not.
TEST_F(SemanticsHooksTest, ColAttributeNumericAnswersPassThroughTheHook)
{
    Statement* statement = AllocStatement();
    DmTextTestSupport::DmText text("ROWS 2 INTEGER VARCHAR(32)");
    ASSERT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(text.Get(), SQL_NTS));
    struct Case
    {
        unsigned short column;
        unsigned short field;
        bool numericPointer;
        long numeric;      // the answer the application gets
        const char* calls; // the journal of the call
    };
    const Case cases[] = {
        {1, SQL_DESC_DISPLAY_SIZE, true, 1011, "SQLColAttributeNumericPostHook 6 11 C1"}, // the hook adds 1000
        {2, SQL_DESC_DISPLAY_SIZE, true, 1032, "SQLColAttributeNumericPostHook 6 32 C2"},
        {1, SQL_DESC_CONCISE_TYPE, true, SQL_INTEGER, "SQLColAttributeNumericPostHook 2 4 C1"}, // seen, unchanged
        {2, SQL_DESC_LENGTH, true, 32, "SQLColAttributeNumericPostHook 1003 32 C2"},
        {1, SQL_DESC_DISPLAY_SIZE, false, 0, ""}, // no numeric pointer: no hook
        {1, SQL_DESC_NAME, true, 0, ""},          // a string field: no hook
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("column " + std::to_string(c.column) + " field " + std::to_string(c.field));
        TakeCalls(*statement);
        wchar_t name[16] = {};
        short length = 0;
        long numeric = 0;
        EXPECT_EQ(SQL_SUCCESS, statement->SQLColAttributeW(c.column, c.field, name, sizeof(name), &length,
                                                           c.numericPointer ? &numeric : nullptr));
        EXPECT_EQ(c.numeric, numeric);
        EXPECT_EQ(c.calls, TakeCalls(*statement));
    }
}

// SQLDescribeParam tells the hooks what it wrote: a parameter size of 0 first, then the post-hook with the values and
// the IPD record's type, whose change of the nullable answer reaches the application.
TEST_F(SemanticsHooksTest, DescribeParamHooksRewriteWhatWasWritten)
{
    static char buffer[8] = {};
    struct Case
    {
        const char* name;
        bool autoIpd;      // SQL_ATTR_ENABLE_AUTO_IPD: the driver describes the parameter at the prepare
        short boundType;   // else the parameter is bound as this SQL type of size 0
        bool pointers;     // SQLDescribeParam gets the four pointers
        const char* calls; // the journal of SQLDescribeParam
        short nullable;    // what the application reads
    };
    const Case cases[] = {
        {"described by the driver", true, 0, true, "SQLDescribeParamPostHook 1 12 255 0 1 12", SQL_NULLABLE_UNKNOWN},
        {"bound with size 0", false, SQL_CHAR, true,
         "OnSqlDescribeParamReturnsZeroSize, SQLDescribeParamPostHook 1 1 0 0 1 1", SQL_NULLABLE_UNKNOWN},
        {"no pointers", false, SQL_CHAR, false, "SQLDescribeParamPostHook 1 -1 0 -1 -1 1", -7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Statement* statement = AllocStatement();
        if (!c.autoIpd)
        {
            ASSERT_EQ(SQL_SUCCESS,
                      statement->SQLSetStmtAttrW(SQL_ATTR_ENABLE_AUTO_IPD, reinterpret_cast<void*>(SQL_FALSE), 0));
            ASSERT_TRUE(SQL_SUCCEEDED(statement->SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_CHAR, c.boundType, 0, 0,
                                                                  buffer, sizeof(buffer), nullptr)));
        }
        // Bound: a parameter the driver leaves undescribed, so that SQLDescribeParam answers the binding.
        DmTextTestSupport::DmText text(c.autoIpd ? "DESCRIBE ?" : "DESCRIBE ? SKIP 1");
        ASSERT_EQ(SQL_SUCCESS, statement->SQLPrepareW(text.Get(), SQL_NTS)) << FirstSqlState(*statement);
        TakeCalls(*statement);
        short type = -7;
        unsigned long size = 7;
        short digits = -7;
        short nullable = -7;
        if (c.pointers)
        {
            EXPECT_EQ(SQL_SUCCESS, statement->SQLDescribeParam(1, &type, &size, &digits, &nullable));
        }
        else
        {
            EXPECT_EQ(SQL_SUCCESS, statement->SQLDescribeParam(1, nullptr, nullptr, nullptr, nullptr));
        }
        EXPECT_EQ(c.calls, TakeCalls(*statement));
        EXPECT_EQ(c.nullable, nullable);
        EXPECT_GE(StateNumber(*statement), 2);
    }
}
} // namespace SemanticsHooksTestSupport
