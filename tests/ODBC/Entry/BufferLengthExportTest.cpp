// The text outputs of both widths at every legal buffer length: the whole text where it fits, a cut and terminated
// one with 01004 where it does not, never a failure because the buffer is large, never a byte past the buffer.
#include "ODBC/Entry/StatementExportSupport.h"

#include <cstring>
#include <functional>

namespace
{
using namespace EntryTestSupport;
using namespace StatementExportSupport;
using namespace Ovrin::ODBC;

/// What one call reports: its result, the length it gave and the buffer it wrote into.
struct Output
{
    SQLRETURN rc;
    SQLINTEGER length;
};

/// One text output: the function's call into a buffer of the given length, the text it must deliver whole, and how
/// the length counts (bytes, or characters: SQLWCHAR units in the wide function).
struct Function
{
    const char* name;
    bool wide;
    bool lengthInBytes;
    bool length32;    // the buffer length is 32-bit
    bool postsRecord; // a cut posts 01004 on the handle (SQLGetDiagRec's does not)
    std::string text;
    std::function<Output(void* out_buffer, SQLINTEGER in_bufferLength)> call;
};

class BufferLengthExports : public WithExportedStatement
{
protected:
    void SetUp() override
    {
        WithExportedStatement::SetUp();
        SQLCHAR name[] = "C1";
        ASSERT_EQ(SQL_SUCCESS, SQLSetCursorName(m_stmt, name, SQL_NTS));
        ASSERT_EQ(SQL_SUCCESS, ExecDirect("FIXTURE LONG"));
    }

    /// A fresh connection of the environment for each SQLDriverConnect.
    Output DriverConnect(bool in_wide, void* out_buffer, SQLINTEGER in_bufferLength)
    {
        if (m_second)
        {
            SQLDisconnect(m_second);
            SQLFreeHandle(SQL_HANDLE_DBC, m_second);
        }
        EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_second));
        SQLSMALLINT length = -7;
        SQLCHAR in[] = "DRIVER=x;Database=main";
        std::vector<unsigned char> wideIn = WideText(reinterpret_cast<char*>(in));
        const SQLRETURN rc =
            in_wide ? SQLDriverConnectW(m_second, nullptr, reinterpret_cast<SQLWCHAR*>(wideIn.data()), SQL_NTS,
                                        static_cast<SQLWCHAR*>(out_buffer), static_cast<SQLSMALLINT>(in_bufferLength),
                                        &length, SQL_DRIVER_NOPROMPT)
                    : SQLDriverConnect(m_second, nullptr, in, SQL_NTS, static_cast<SQLCHAR*>(out_buffer),
                                       static_cast<SQLSMALLINT>(in_bufferLength), &length, SQL_DRIVER_NOPROMPT);
        m_lastHandle = m_second;
        m_lastType = SQL_HANDLE_DBC;
        return {rc, length};
    }

    void TearDown() override
    {
        if (m_second)
        {
            SQLDisconnect(m_second);
            EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_second));
        }
        WithExportedStatement::TearDown();
    }

    std::vector<Function> Functions()
    {
        std::vector<Function> functions;
        for (bool wide : {false, true})
        {
            functions.push_back({"SQLDriverConnect", wide, false, false, true, "DRIVER=x;Database=main;",
                                 [this, wide](void* out, SQLINTEGER length)
                                 { return DriverConnect(wide, out, length); }});
            functions.push_back({"SQLDescribeCol", wide, false, false, true, "WIDE_UTF8",
                                 [this, wide](void* out, SQLINTEGER length)
                                 {
                                     SQLSMALLINT reported = -7;
                                     const SQLSMALLINT small = static_cast<SQLSMALLINT>(length);
                                     const SQLRETURN rc =
                                         wide ? SQLDescribeColW(m_stmt, 4, static_cast<SQLWCHAR*>(out), small,
                                                                &reported, nullptr, nullptr, nullptr, nullptr)
                                              : SQLDescribeCol(m_stmt, 4, static_cast<SQLCHAR*>(out), small, &reported,
                                                               nullptr, nullptr, nullptr, nullptr);
                                     return Output{rc, reported};
                                 }});
            functions.push_back(
                {"SQLColAttribute", wide, true, false, true, "WIDE_UTF8",
                 [this, wide](void* out, SQLINTEGER length)
                 {
                     SQLSMALLINT reported = -7;
                     const SQLSMALLINT small = static_cast<SQLSMALLINT>(length);
                     const SQLRETURN rc =
                         wide ? SQLColAttributeW(m_stmt, 4, SQL_DESC_NAME, out, small, &reported, nullptr)
                              : SQLColAttribute(m_stmt, 4, SQL_DESC_NAME, out, small, &reported, nullptr);
                     return Output{rc, reported};
                 }});
            functions.push_back({"SQLGetInfo", wide, true, false, true, "MemoryDriver",
                                 [this, wide](void* out, SQLINTEGER length)
                                 {
                                     SQLSMALLINT reported = -7;
                                     const SQLSMALLINT small = static_cast<SQLSMALLINT>(length);
                                     const SQLRETURN rc =
                                         wide ? SQLGetInfoW(m_dbc, SQL_DRIVER_NAME, out, small, &reported)
                                              : SQLGetInfo(m_dbc, SQL_DRIVER_NAME, out, small, &reported);
                                     m_lastHandle = m_dbc;
                                     m_lastType = SQL_HANDLE_DBC;
                                     return Output{rc, reported};
                                 }});
            functions.push_back({"SQLGetDiagRec", wide, false, false, false,
                                 "[MemoryStore][ODBC] (1403) Another statement of the connection has this cursor name.",
                                 [this, wide](void* out, SQLINTEGER length)
                                 {
                                     SQLSMALLINT reported = -7;
                                     SQLINTEGER native = 0;
                                     SQLWCHAR state[6 * 2] = {}; // six code units of up to four bytes
                                     const SQLSMALLINT small = static_cast<SQLSMALLINT>(length);
                                     const SQLRETURN rc =
                                         wide ? SQLGetDiagRecW(SQL_HANDLE_STMT, m_duplicate, 1, state, &native,
                                                               static_cast<SQLWCHAR*>(out), small, &reported)
                                              : SQLGetDiagRec(SQL_HANDLE_STMT, m_duplicate, 1,
                                                              reinterpret_cast<SQLCHAR*>(state), &native,
                                                              static_cast<SQLCHAR*>(out), small, &reported);
                                     EXPECT_EQ(1403, native);
                                     m_lastHandle = m_duplicate;
                                     m_lastType = SQL_HANDLE_STMT;
                                     return Output{rc, reported};
                                 }});
            functions.push_back({"SQLGetCursorName", wide, false, false, true, "C1",
                                 [this, wide](void* out, SQLINTEGER length)
                                 {
                                     SQLSMALLINT reported = -7;
                                     const SQLSMALLINT small = static_cast<SQLSMALLINT>(length);
                                     const SQLRETURN rc =
                                         wide ? SQLGetCursorNameW(m_stmt, static_cast<SQLWCHAR*>(out), small, &reported)
                                              : SQLGetCursorName(m_stmt, static_cast<SQLCHAR*>(out), small, &reported);
                                     return Output{rc, reported};
                                 }});
            functions.push_back({"SQLNativeSql", wide, false, true, true, "SELECT 1",
                                 [this, wide](void* out, SQLINTEGER length)
                                 {
                                     SQLINTEGER reported = -7;
                                     SQLCHAR in[] = "NATIVE SELECT 1";
                                     std::vector<unsigned char> wideIn = WideText(reinterpret_cast<char*>(in));
                                     const SQLRETURN rc =
                                         wide ? SQLNativeSqlW(m_dbc, reinterpret_cast<SQLWCHAR*>(wideIn.data()),
                                                              SQL_NTS, static_cast<SQLWCHAR*>(out), length, &reported)
                                              : SQLNativeSql(m_dbc, in, SQL_NTS, static_cast<SQLCHAR*>(out), length,
                                                             &reported);
                                     m_lastHandle = m_dbc;
                                     m_lastType = SQL_HANDLE_DBC;
                                     return Output{rc, reported};
                                 }});
        }
        return functions;
    }

    SQLHDBC m_second = SQL_NULL_HANDLE;
    SQLHSTMT m_duplicate = SQL_NULL_HANDLE; // a statement whose record 1 is the refused duplicate cursor name
    SQLHANDLE m_lastHandle = SQL_NULL_HANDLE;
    SQLSMALLINT m_lastType = SQL_HANDLE_STMT;
};

TEST_F(BufferLengthExports, EveryLegalLengthDeliversTheWholeTextOrACutOne)
{
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &m_duplicate));
    SQLCHAR name[] = "C1";
    ASSERT_EQ(SQL_ERROR, SQLSetCursorName(m_duplicate, name, SQL_NTS));
    const int unit = UnitSize();
    // The lengths of the table: the smallest, a common one, the ones whose 16-bit wide counterpart once overflowed
    // (8,192 bytes times four, 16,384 characters times two), the largest 16-bit one, and beyond for 32-bit lengths.
    const SQLINTEGER lengths[] = {1, 255, 8192, 16384, 32767, 65534, 2147483647};
    constexpr std::size_t GUARD = 16;
    for (const Function& f : Functions())
    {
        for (const SQLINTEGER length : lengths)
        {
            m_lastHandle = m_stmt; // unless the call says otherwise
            m_lastType = SQL_HANDLE_STMT;
            if (!f.length32 && length > 32767)
                continue;
            SCOPED_TRACE(testing::Message() << f.name << (f.wide ? "W " : " ") << length);
            const std::size_t charSize = f.wide ? unit : 1;
            const std::size_t bytes =
                f.lengthInBytes ? static_cast<std::size_t>(length) : static_cast<std::size_t>(length) * charSize;
            // The driver may write no more than the text and its terminator: a huge length gets a buffer of that.
            const std::size_t room = std::min<std::size_t>(bytes, 1024 * charSize);
            std::vector<unsigned char> buffer(room + GUARD, 0xEE);
            const Output out = f.call(buffer.data(), length);
            const std::size_t units = bytes / charSize; // in the buffer, terminator included
            const std::size_t textUnits = f.text.size();
            const bool fits = textUnits < units;
            if (0 == units) // a wide byte length shorter than one character: nothing fits, not even the terminator
            {
                EXPECT_EQ(SQL_SUCCESS_WITH_INFO, out.rc);
                EXPECT_EQ(std::vector<unsigned char>(room + GUARD, 0xEE), buffer) << "nothing written";
                continue;
            }
            EXPECT_EQ(fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, out.rc);
            // The whole length in the function's unit: characters, or bytes of the width.
            EXPECT_EQ(static_cast<SQLINTEGER>(f.lengthInBytes ? textUnits * charSize : textUnits), out.length);
            const std::size_t held = fits ? textUnits : units - 1;
            const std::string text = f.wide ? NarrowText(buffer.data(), static_cast<int>(held))
                                            : std::string(reinterpret_cast<char*>(buffer.data()), held);
            EXPECT_EQ(f.text.substr(0, held), text);
            EXPECT_EQ(
                std::vector<unsigned char>(charSize, 0),
                std::vector<unsigned char>(buffer.begin() + held * charSize, buffer.begin() + (held + 1) * charSize))
                << "terminated";
            EXPECT_EQ(std::vector<unsigned char>(GUARD, 0xEE),
                      std::vector<unsigned char>(buffer.begin() + room, buffer.end()))
                << "nothing past the buffer";
            const std::vector<std::string> states = StatesOf(m_lastType, m_lastHandle);
            if (f.postsRecord)
            {
                EXPECT_EQ(fits ? "" : "01004", states.empty() ? "" : states[0]);
            }
        }
    }
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, m_duplicate));
}
// Regression: an ANSI name given with SQL_NTS and longer than a 16-bit length failed before the connection was
// asked, with HY000 "(3124) The value 40000 of type l cannot be converted to s"; the converted name is terminated,
// so it goes on with SQL_NTS and the connection answers for itself.
TEST_F(BufferLengthExports, ConnectWithANameLongerThanASixteenBitLength)
{
    std::string user(40000, 'u');
    SQLCHAR server[] = "nowhere";
    SQLCHAR password[] = "p";
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_second));
    EXPECT_EQ(SQL_ERROR, SQLConnect(m_second, server, SQL_NTS, reinterpret_cast<SQLCHAR*>(user.data()), SQL_NTS,
                                    password, SQL_NTS));
    const auto records = Records(SQL_HANDLE_DBC, m_second);
    ASSERT_EQ(1u, records.size());
    // The test driver's refusal of a data source it has no database for.
    EXPECT_EQ("08001", records[0].first) << records[0].second;
}
} // namespace
