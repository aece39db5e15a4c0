// The statement attribute exports in both widths: string attributes converted by the ANSI ones, every other type
// passed through untouched, unknown attributes refused, and the wide setter's refusal while a task is pending.
#include "ODBC/Entry/StatementExportSupport.h"

#include "MemoryDriver/Driver/MemStatement.h"

#include <cstring>

namespace
{
using namespace EntryTestSupport;
using namespace StatementExportSupport;
using namespace Ovrin::ODBC;

constexpr SQLINTEGER LABEL = Ovrin::MemoryDriver::MemStatement::LABEL_ATTRIBUTE;

using StatementAttributeExports = WithExportedStatement;

TEST_F(StatementAttributeExports, AnsiStringAttributeCountsBytes)
{
    // "café": 4 characters, 5 bytes in the process's UTF-8.
    SQLCHAR label[] = "caf\xc3\xa9";
    ASSERT_EQ(SQL_SUCCESS, SQLSetStmtAttr(m_stmt, LABEL, label, SQL_NTS));
    struct Case
    {
        bool buffer;
        SQLINTEGER bufferLength;
        SQLRETURN result;
        const char* copied; // "?": nothing written
        SQLINTEGER length;
        const char* state;
    };
    const Case cases[] = {
        {true, 6, SQL_SUCCESS, "caf\xc3\xa9", 5, ""},            // five bytes and the NUL fit
        {true, 5, SQL_SUCCESS_WITH_INFO, "caf\xc3", 5, "01004"}, // one byte short
        {true, 1, SQL_SUCCESS_WITH_INFO, "", 5, "01004"},        // only the NUL: still the whole value's bytes
        {true, 0, SQL_SUCCESS_WITH_INFO, "?", 5, "01004"},       // nothing written; the whole value's bytes
        {false, 6, SQL_SUCCESS, "?", 5, ""},                     // no buffer: the whole value's bytes
        {true, 40000, SQL_SUCCESS, "caf\xc3\xa9", 5, ""},        // above 16 bits: never narrowed
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.buffer << " " << c.bufferLength);
        std::vector<char> buffer(40000, '?');
        SQLINTEGER length = -7;
        EXPECT_EQ(c.result, SQLGetStmtAttr(m_stmt, LABEL, c.buffer ? buffer.data() : nullptr, c.bufferLength, &length));
        EXPECT_EQ(std::string(c.copied), std::string(buffer.data(), std::strlen(c.copied)));
        if ('?' != c.copied[0])
        {
            EXPECT_EQ('\0', buffer[std::strlen(c.copied)]);
        }
        EXPECT_EQ(c.length, length);
        const std::vector<std::string> states = StatesOf(SQL_HANDLE_STMT, m_stmt);
        EXPECT_EQ(std::string(c.state), states.empty() ? "" : states[0]);
    }
    // A negative length adds HY090 to the records of the call before.
    char small[2];
    ASSERT_EQ(SQL_SUCCESS_WITH_INFO, SQLGetStmtAttr(m_stmt, LABEL, small, 2, nullptr));
    EXPECT_EQ(SQL_ERROR, SQLGetStmtAttr(m_stmt, LABEL, small, -1, nullptr));
    EXPECT_EQ((std::vector<std::string>{"HY090", "01004"}), StatesOf(SQL_HANDLE_STMT, m_stmt));
}

TEST_F(StatementAttributeExports, StringAttributeSetInEitherWidth)
{
    struct Case
    {
        bool wide;
        const char* text;
        SQLINTEGER length; // bytes (of the wide encoding for the wide setter; -1: the text's), or SQL_NTS
        SQLRETURN result;
        const char* stored;
    };
    const Case cases[] = {
        {false, "alpha", SQL_NTS, SQL_SUCCESS, "alpha"}, // up to the NUL
        {false, "alphabet", 5, SQL_SUCCESS, "alpha"},    // only the given bytes
        {false, "alpha", -5, SQL_ERROR, "alpha"},        // HY090, nothing set
        {true, "omega", -1, SQL_SUCCESS, "omega"},       // bytes of the wide text
        {true, "omega", SQL_NTS, SQL_SUCCESS, "omega"},  // up to the wide NUL
        {false, nullptr, 0, SQL_SUCCESS, ""},            // a null value reaches the statement as null: empty
        {true, nullptr, 0, SQL_SUCCESS, ""},             // the same through the wide setter
    };
    for (const Case& c : cases)
    {
        const std::string text = c.text ? c.text : "";
        SCOPED_TRACE(testing::Message() << c.wide << " " << text << " " << c.length);
        SQLCHAR reset[] = "reset";
        ASSERT_EQ(SQL_SUCCESS, SQLSetStmtAttr(m_stmt, LABEL, reset, SQL_NTS));
        if (SQL_ERROR == c.result)
        {
            SQLCHAR previous[] = "alpha";
            ASSERT_EQ(SQL_SUCCESS, SQLSetStmtAttr(m_stmt, LABEL, previous, SQL_NTS));
        }
        std::vector<unsigned char> wide = WideText(text);
        const SQLINTEGER wideLength = -1 == c.length ? static_cast<SQLINTEGER>(text.size()) * UnitSize() : c.length;
        const SQLRETURN result = c.wide ? SQLSetStmtAttrW(m_stmt, LABEL, c.text ? wide.data() : nullptr, wideLength)
                                        : SQLSetStmtAttr(m_stmt, LABEL, const_cast<char*>(c.text), c.length);
        EXPECT_EQ(c.result, result);
        if (SQL_ERROR == c.result)
        {
            EXPECT_EQ(std::vector<std::string>{"HY090"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
        }
        char read[64] = {};
        SQLINTEGER length = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_stmt, LABEL, read, sizeof(read), &length));
        EXPECT_EQ(std::string(c.stored), read);
        // The wide getter answers in bytes of the wide encoding.
        std::vector<unsigned char> wideRead(64 * 4, 0);
        ASSERT_EQ(SQL_SUCCESS,
                  SQLGetStmtAttrW(m_stmt, LABEL, wideRead.data(), static_cast<SQLINTEGER>(wideRead.size()), &length));
        EXPECT_EQ(static_cast<SQLINTEGER>(std::strlen(c.stored)) * UnitSize(), length);
        EXPECT_EQ(std::string(c.stored), NarrowText(wideRead.data(), length / UnitSize()));
    }
}

TEST_F(StatementAttributeExports, OtherAttributesPassUntouchedAndUnknownOnesAreRefused)
{
    // A numeric attribute: the ANSI exports neither convert nor check its lengths.
    ASSERT_EQ(SQL_SUCCESS, SQLSetStmtAttr(m_stmt, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(7), -1));
    SQLULEN maxRows = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_stmt, SQL_ATTR_MAX_ROWS, &maxRows, -1, nullptr));
    EXPECT_EQ(7u, maxRows);
    maxRows = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLGetStmtAttrW(m_stmt, SQL_ATTR_MAX_ROWS, &maxRows, -1, nullptr));
    EXPECT_EQ(7u, maxRows);
    // A handle attribute: the same handle through both widths.
    SQLHDESC ansi = SQL_NULL_HANDLE;
    SQLHDESC wide = SQL_NULL_HANDLE;
    EXPECT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_stmt, SQL_ATTR_APP_ROW_DESC, &ansi, 0, nullptr));
    EXPECT_EQ(SQL_SUCCESS, SQLGetStmtAttrW(m_stmt, SQL_ATTR_APP_ROW_DESC, &wide, 0, nullptr));
    EXPECT_NE(nullptr, ansi);
    EXPECT_EQ(wide, ansi);

    // An attribute neither the table nor the statement knows: HY092 naming it, from the ANSI exports themselves.
    for (int width = 0; width < 4; ++width)
    {
        SCOPED_TRACE(width);
        char buffer[16];
        SQLRETURN result = SQL_SUCCESS;
        switch (width)
        {
        case 0:
            result = SQLGetStmtAttr(m_stmt, 16999, buffer, sizeof(buffer), nullptr);
            break;
        case 1:
            result = SQLSetStmtAttr(m_stmt, 16999, buffer, SQL_NTS);
            break;
        case 2:
            result = SQLGetStmtAttrW(m_stmt, 16999, buffer, sizeof(buffer), nullptr);
            break;
        default:
            result = SQLSetStmtAttrW(m_stmt, 16999, buffer, SQL_NTS);
            break;
        }
        EXPECT_EQ(SQL_ERROR, result);
        const auto records = Records(SQL_HANDLE_STMT, m_stmt);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ("HY092", records[0].first);
        EXPECT_NE(std::string::npos, records[0].second.find("16999")) << records[0].second;
    }
}

TEST_F(StatementAttributeExports, WideSetterRefusedWhileATaskIsPending)
{
    m_statement->SetExecutionModeAtomic(true);
    m_control.Hold();
    ASSERT_EQ(SQL_STILL_EXECUTING, Call<StatementProbe>(m_stmt));
    m_control.WaitEntered(1);
    struct Case
    {
        SQLINTEGER attribute;
        SQLULEN value;
        bool preparedBySQLPrepare;
        const char* state;
    };
    const Case cases[] = {
        {SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY, true, "HY011"},  // a cursor attribute of a prepared text
        {SQL_ATTR_USE_BOOKMARKS, SQL_UB_OFF, true, "HY011"},             // the same
        {SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY, false, "HY010"}, // executed directly: sequence error
        {SQL_ATTR_MAX_ROWS, 3, true, "HY010"},                           // any other attribute
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.attribute << " " << c.preparedBySQLPrepare);
        m_statement->SetPreparedBySQLPrepare(c.preparedBySQLPrepare);
        EXPECT_EQ(SQL_ERROR, SQLSetStmtAttrW(m_stmt, c.attribute, reinterpret_cast<SQLPOINTER>(c.value), 0));
        EXPECT_EQ(std::vector<std::string>{c.state}, StatesOf(SQL_HANDLE_STMT, m_stmt));
    }
    m_statement->SetPreparedBySQLPrepare(false);
    // The ANSI setter does not look at the pending task: the statement's own lock orders it.
    EXPECT_EQ(SQL_SUCCESS, SQLSetStmtAttr(m_stmt, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(3), 0));
    m_control.Release();
    EXPECT_EQ(SQL_SUCCESS, Collect<StatementProbe>(m_stmt));
    EXPECT_EQ(SQL_SUCCESS, SQLSetStmtAttrW(m_stmt, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(4), 0));
}
} // namespace
