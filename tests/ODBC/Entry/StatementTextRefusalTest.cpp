// Statement texts the driver refuses before anything of the call runs (a NUL with more text after it, text that is not
// well formed in its encoding), through the exports on the in-memory test driver: the answer, the state that follows
// in every state SQLPrepare and SQLExecDirect can be called in, directly and posted, and no data-store call.
#include "ODBC/Entry/StatementExportSupport.h"
#include "ODBC/StatementTestSupport.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace EntryTestSupport;
using namespace StatementExportSupport;
using Ovrin::ODBC::AsyncConfig;
using Ovrin::ODBC::TaskIndex;
using StatementTestSupport::StateNumber;
using StatementTestSupport::TakeCalls;

/// The code units in the driver manager's wide encoding (little-endian), unterminated.
std::vector<unsigned char> Units(const std::vector<std::uint32_t>& in_units)
{
    const int unit = UnitSize();
    std::vector<unsigned char> bytes(in_units.size() * unit + unit, 0);
    for (std::size_t i = 0; i < in_units.size(); ++i)
    {
        for (int b = 0; b < unit; ++b)
            bytes[i * unit + b] = static_cast<unsigned char>(in_units[i] >> (8 * b));
    }
    return bytes;
}

/// The code units of ASCII text followed by the units given.
std::vector<std::uint32_t> Ascii(const std::string& in_text, std::vector<std::uint32_t> in_after = {})
{
    std::vector<std::uint32_t> units(in_text.begin(), in_text.end());
    units.insert(units.end(), in_after.begin(), in_after.end());
    return units;
}

/// A refused text and the function it is given to.
struct Refused
{
    const char* what;
    bool direct;
    bool wide;
    std::string bytes;                // the 8-bit text, its length counting every byte
    std::vector<std::uint32_t> units; // the wide text, its length counting every unit
    const char* state;                // the refusal's SQLSTATE
};

class RefusedStatementTexts : public WithExportedStatement
{
protected:
    std::map<std::string, std::string> ExtraSettings() const override { return {{"RecordCalls", "1"}}; }

    void TearDown() override
    {
        AsyncConfig::s_asyncConfig = m_savedConfig;
        WithExportedStatement::TearDown();
    }

    /// The texts as 8-bit and wide calls of SQLExecDirect and SQLPrepare.
    static std::vector<Refused> Texts()
    {
        std::vector<Refused> texts;
        for (const bool direct : {true, false})
        {
            const std::string name = direct ? "SQLExecDirect" : "SQLPrepare";
            texts.push_back({"a NUL before more text", direct, false, std::string("ROWCOUNT 1\0 x", 13), {}, "HY000"});
            texts.push_back({"a byte no character of UTF-8 starts", direct, false, "ROWCOUNT 1 -- \xFF", {}, "22021"});
            texts.push_back({"a wide NUL before more text", direct, true, "", Ascii("ROWCOUNT 1", {0, 'x'}), "HY000"});
            texts.push_back({"a lone lead surrogate", direct, true, "", Ascii("ROWCOUNT 1 -- ", {0xD800}), "22018"});
        }
        return texts;
    }

    SQLRETURN Call(const Refused& in_text)
    {
        if (in_text.wide)
        {
            std::vector<unsigned char> text = Units(in_text.units);
            SQLWCHAR* units = reinterpret_cast<SQLWCHAR*>(text.data());
            const SQLINTEGER length = static_cast<SQLINTEGER>(in_text.units.size());
            return in_text.direct ? SQLExecDirectW(m_stmt, units, length) : SQLPrepareW(m_stmt, units, length);
        }
        SQLCHAR* bytes = reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_text.bytes.data()));
        const SQLINTEGER length = static_cast<SQLINTEGER>(in_text.bytes.size());
        return in_text.direct ? SQLExecDirect(m_stmt, bytes, length) : SQLPrepare(m_stmt, bytes, length);
    }

    /// A new statement in state n: 1 allocated; 2 ROWCOUNT prepared, 3 ROWS prepared; 4 and 5 those executed; 6 a
    /// row of it fetched; 8 a prepared execution waiting for a parameter's data.
    void Into(int in_state)
    {
        ASSERT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, m_stmt));
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_stmt));
        m_statement = Ovrin::ODBC::Driver::GetDriverUnchecked()->GetStatement(m_stmt);
        SQLCHAR rowCount[] = "ROWCOUNT 1";
        SQLCHAR rows[] = "ROWS 3";
        SQLCHAR needData[] = "ROWCOUNT 1 ?";
        if (2 == in_state || 4 == in_state)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLPrepare(m_stmt, rowCount, SQL_NTS));
        }
        if (3 == in_state || 5 == in_state || 6 == in_state)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLPrepare(m_stmt, rows, SQL_NTS));
        }
        if (4 <= in_state && in_state <= 6)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLExecute(m_stmt));
        }
        if (6 == in_state)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLFetch(m_stmt));
        }
        if (8 == in_state)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLPrepare(m_stmt, needData, SQL_NTS));
            ASSERT_EQ(SQL_SUCCESS, SQLBindParameter(m_stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0,
                                                    reinterpret_cast<SQLPOINTER>(1), 0, &m_atExecution));
            ASSERT_EQ(SQL_NEED_DATA, SQLExecute(m_stmt));
        }
        ASSERT_EQ(in_state, StateNumber(*m_statement));
        TakeCalls(*m_statement);
    }

    SQLLEN m_atExecution = SQL_DATA_AT_EXEC;
    std::array<std::uint32_t, AsyncConfig::TASK_CLASS_COUNT> m_savedConfig = AsyncConfig::s_asyncConfig;
};

// From every state in which SQLPrepare and SQLExecDirect may be called, a refused text leaves the statement allocated
// with no prepared statement, as a failed call does (it once kept the statement prepared before, which the next
// SQLExecute ran again); beside an open cursor and while data at execution is awaited the call is answered as it is
// there (24000, HY010) and the state stays. Nothing reaches the data store.
TEST_F(RefusedStatementTexts, LeaveTheStatementAsAFailedCallDoes)
{
    ASSERT_EQ(Ovrin::Support::ENC_UTF_8, Ovrin::Support::ovrin_wstring::s_appCharEncoding) << "the test's 8-bit text";
    struct StateCase
    {
        int before;
        bool posted;        // the call runs as a posted task
        const char* answer; // the record: null for the text's own refusal
        int after;          // the state that follows
    };
    const StateCase states[] = {
        {1, false, nullptr, 1}, {2, false, nullptr, 1}, {3, false, nullptr, 1},
        {4, false, nullptr, 1}, {2, true, nullptr, 1},  {4, true, nullptr, 1},
        {5, false, "24000", 5}, {6, false, "24000", 6}, {8, false, "HY010", 8},
    };
    for (const StateCase& s : states)
    {
        for (const Refused& text : Texts())
        {
            SCOPED_TRACE(testing::Message()
                         << (text.direct ? "SQLExecDirect" : "SQLPrepare") << (text.wide ? "W" : "") << " of "
                         << text.what << " in state " << s.before << (s.posted ? ", posted" : ""));
            ASSERT_NO_FATAL_FAILURE(Into(s.before));
            if (s.posted)
            {
                const TaskIndex index = text.direct ? TaskIndex::SQLExecDirectTask : TaskIndex::SQLPrepareTask;
                AsyncConfig::s_asyncConfig[static_cast<std::size_t>(index)] = AsyncConfig::ALLOW_ASYNC;
                m_statement->SetExecutionModeAtomic(true);
            }
            SQLRETURN rc = Call(text);
            while (SQL_STILL_EXECUTING == rc)
            {
                std::this_thread::yield();
                rc = Call(text);
            }
            m_statement->SetExecutionModeAtomic(false);
            EXPECT_EQ(SQL_ERROR, rc);
            EXPECT_EQ(std::vector<std::string>{s.answer ? s.answer : text.state}, StatesOf(SQL_HANDLE_STMT, m_stmt));
            EXPECT_EQ(s.after, StateNumber(*m_statement));
            EXPECT_EQ("", TakeCalls(*m_statement)) << "nothing reached the data store";
            if (1 == s.after)
            {
                EXPECT_EQ(SQL_ERROR, SQLExecute(m_stmt)) << "no prepared statement is left";
                EXPECT_EQ(std::vector<std::string>{"HY010"}, StatesOf(SQL_HANDLE_STMT, m_stmt));
            }
            if (5 == s.after || 6 == s.after)
            {
                EXPECT_EQ(SQL_SUCCESS, SQLFetch(m_stmt)) << "the cursor stays open";
            }
        }
    }
}

// The refusal says where: the NUL's position, the byte or code unit and its position, the encoding, the length.
TEST_F(RefusedStatementTexts, SayWhereTheTextStopsBeingText)
{
    const std::string wide = UnitSize() == 2 ? "UTF-16LE" : "UTF-32LE";
    const struct
    {
        Refused text;
        const char* message; // a part of the record's text
    } cases[] = {
        {{"", true, false, std::string("ab\0cd", 5), {}, "HY000"},
         "(1921) The statement text holds a NUL character "
         "at position 3 and more text after it within its "
         "given length of 5"},
        {{"",
          true,
          false,
          "ab\xC3"
          "cd",
          {},
          "22021"},
         "(1923) The statement text is not well formed in UTF-8, the "
         "character encoding the driver reads it in: the byte sequence "
         "that begins with the byte 0xC3 at position 3 of its 5 bytes"},
        {{"", false, false, "ab\xF4\x90\x80\x80", {}, "22021"}, "0xF4 at position 3 of its 6 bytes"},
        {{"", true, true, "", Ascii("ab", {0xDC00, 0xD800, 'c'}), "22018"},
         "(1924) The statement text is not "
         "well-formed UTF-"},
        {{"", true, true, "", Ascii("ab", {0xDC00, 0xD800, 'c'}), "22018"}, "its code unit 0xDC00 at position 3 of 5"},
        {{"", false, true, "", Ascii("abc", {0xDBFF}), "22018"}, "its code unit 0xDBFF at position 4 of 4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        ASSERT_NO_FATAL_FAILURE(Into(1));
        EXPECT_EQ(SQL_ERROR, Call(c.text));
        const auto records = Records(SQL_HANDLE_STMT, m_stmt);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(c.text.state, records[0].first);
        EXPECT_NE(std::string::npos, records[0].second.find(c.message)) << records[0].second;
    }
    ASSERT_NO_FATAL_FAILURE(Into(1));
    EXPECT_EQ(SQL_ERROR, Call({"", true, true, "", Ascii("a", {0xD800}), "22018"}));
    const auto records = Records(SQL_HANDLE_STMT, m_stmt);
    ASSERT_EQ(1u, records.size());
    EXPECT_NE(std::string::npos, records[0].second.find("not well-formed " + wide + ":"));
}
} // namespace
