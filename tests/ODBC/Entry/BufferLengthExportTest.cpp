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

/// One 16-bit length output whose value is longer than a 16-bit length counts: the call into a buffer of in_length
/// (bytes or characters as the function counts; the buffer is null when in_buffer is) and the length it reported.
struct LongOutput
{
    const char* name;
    bool wide;
    std::function<SQLRETURN(void* in_buffer, SQLSMALLINT in_length, SQLSMALLINT* out_length)> call;
};

// Regression: a length that does not fit a 16-bit output came out wrapped (SQLGetCursorNameW reported a
// 40,000-character cursor name as -25536, SQLGetInfoW a 40,000-character user name as 14464). Where the true length
// is beyond 32,767 the largest 16-bit length is reported, with the text cut and 01004 when a buffer was given, and
// the same without a buffer.
TEST_F(BufferLengthExports, LengthsBeyondSixteenBitsReportTheLargestSixteenBitLength)
{
    std::string longText(40000, 'x');
    // A statement named with 40,000 characters; a connection whose user name has 40,000 (its completed connection
    // string is longer still); a failed execution whose message holds 40,000; columns of 40,000-character names;
    // a parameter named with 40,000.
    SQLHSTMT named = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &named));
    ASSERT_EQ(SQL_SUCCESS,
              SQLSetCursorName(named, reinterpret_cast<SQLCHAR*>(std::string(40000, 'C').data()), SQL_NTS));
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_second));
    std::string connection = "DRIVER=x;Database=main;UID=" + std::string(40000, 'u');
    ASSERT_EQ(SQL_SUCCESS, SQLDriverConnect(m_second, nullptr, reinterpret_cast<SQLCHAR*>(connection.data()), SQL_NTS,
                                            nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    SQLHSTMT failed = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &failed));
    std::string error = "ERROR HY000 " + longText;
    ASSERT_EQ(SQL_ERROR, SQLExecDirect(failed, reinterpret_cast<SQLCHAR*>(error.data()), SQL_NTS));
    SQLHSTMT columns = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &columns));
    SQLCHAR fixture[] = "FIXTURE LONGNAME";
    ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(columns, fixture, SQL_NTS));
    SQLHDESC ird = SQL_NULL_HANDLE;
    SQLHDESC ipd = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(columns, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(columns, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, SQLSetDescField(ipd, 1, SQL_DESC_NAME, longText.data(), SQL_NTS));

    std::vector<LongOutput> outputs;
    for (bool wide : {false, true})
    {
        outputs.push_back({"SQLGetCursorName", wide,
                           [named, wide](void* buffer, SQLSMALLINT length, SQLSMALLINT* reported)
                           {
                               return wide ? SQLGetCursorNameW(named, static_cast<SQLWCHAR*>(buffer), length, reported)
                                           : SQLGetCursorName(named, static_cast<SQLCHAR*>(buffer), length, reported);
                           }});
        outputs.push_back({"SQLGetInfo(SQL_USER_NAME)", wide,
                           [this, wide](void* buffer, SQLSMALLINT length, SQLSMALLINT* reported)
                           {
                               return wide ? SQLGetInfoW(m_second, SQL_USER_NAME, buffer, length, reported)
                                           : SQLGetInfo(m_second, SQL_USER_NAME, buffer, length, reported);
                           }});
        outputs.push_back(
            {"SQLDriverConnect", wide,
             [this, wide, connection](void* buffer, SQLSMALLINT length, SQLSMALLINT* reported)
             {
                 SQLHDBC dbc = SQL_NULL_HANDLE;
                 EXPECT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &dbc));
                 std::vector<unsigned char> in = WideText(connection);
                 std::string narrow = connection;
                 const SQLRETURN rc =
                     wide ? SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR*>(in.data()), SQL_NTS,
                                              static_cast<SQLWCHAR*>(buffer), length, reported, SQL_DRIVER_NOPROMPT)
                          : SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(narrow.data()), SQL_NTS,
                                             static_cast<SQLCHAR*>(buffer), length, reported, SQL_DRIVER_NOPROMPT);
                 SQLDisconnect(dbc);
                 SQLFreeHandle(SQL_HANDLE_DBC, dbc);
                 return rc;
             }});
        outputs.push_back({"SQLGetDiagRec", wide,
                           [failed, wide](void* buffer, SQLSMALLINT length, SQLSMALLINT* reported)
                           {
                               SQLWCHAR state[6 * 2] = {};
                               SQLINTEGER native = 0;
                               return wide
                                          ? SQLGetDiagRecW(SQL_HANDLE_STMT, failed, 1, state, &native,
                                                           static_cast<SQLWCHAR*>(buffer), length, reported)
                                          : SQLGetDiagRec(SQL_HANDLE_STMT, failed, 1, reinterpret_cast<SQLCHAR*>(state),
                                                          &native, static_cast<SQLCHAR*>(buffer), length, reported);
                           }});
        outputs.push_back({"SQLGetDiagField(SQL_DIAG_MESSAGE_TEXT)", wide,
                           [failed, wide](void* buffer, SQLSMALLINT length, SQLSMALLINT* reported)
                           {
                               return wide ? SQLGetDiagFieldW(SQL_HANDLE_STMT, failed, 1, SQL_DIAG_MESSAGE_TEXT, buffer,
                                                              length, reported)
                                           : SQLGetDiagField(SQL_HANDLE_STMT, failed, 1, SQL_DIAG_MESSAGE_TEXT, buffer,
                                                             length, reported);
                           }});
        outputs.push_back({"SQLDescribeCol", wide,
                           [columns, wide](void* buffer, SQLSMALLINT length, SQLSMALLINT* reported)
                           {
                               return wide ? SQLDescribeColW(columns, 2, static_cast<SQLWCHAR*>(buffer), length,
                                                             reported, nullptr, nullptr, nullptr, nullptr)
                                           : SQLDescribeCol(columns, 2, static_cast<SQLCHAR*>(buffer), length, reported,
                                                            nullptr, nullptr, nullptr, nullptr);
                           }});
        outputs.push_back(
            {"SQLColAttribute(SQL_DESC_NAME)", wide,
             [columns, wide](void* buffer, SQLSMALLINT length, SQLSMALLINT* reported)
             {
                 return wide ? SQLColAttributeW(columns, 2, SQL_DESC_NAME, buffer, length, reported, nullptr)
                             : SQLColAttribute(columns, 2, SQL_DESC_NAME, buffer, length, reported, nullptr);
             }});
        for (SQLHDESC descriptor : {ird, ipd})
        {
            outputs.push_back(
                {descriptor == ird ? "SQLGetDescRec(IRD)" : "SQLGetDescRec(IPD)", wide,
                 [descriptor, ird, wide](void* buffer, SQLSMALLINT length, SQLSMALLINT* reported)
                 {
                     const SQLSMALLINT record = descriptor == ird ? 2 : 1;
                     SQLSMALLINT type = 0;
                     return wide ? SQLGetDescRecW(descriptor, record, static_cast<SQLWCHAR*>(buffer), length, reported,
                                                  &type, nullptr, nullptr, nullptr, nullptr, nullptr)
                                 : SQLGetDescRec(descriptor, record, static_cast<SQLCHAR*>(buffer), length, reported,
                                                 &type, nullptr, nullptr, nullptr, nullptr, nullptr);
                 }});
        }
    }
    for (const LongOutput& output : outputs)
    {
        for (bool withBuffer : {true, false})
        {
            SCOPED_TRACE(testing::Message() << output.name << (output.wide ? " wide" : " narrow")
                                            << (withBuffer ? ", a buffer of 4" : ", no buffer"));
            std::vector<unsigned char> buffer(4 * 4 + 16, 0xEE);
            SQLSMALLINT reported = -7;
            const SQLRETURN rc = output.call(withBuffer ? buffer.data() : nullptr, withBuffer ? 4 : 0, &reported);
            // The narrow SQLDriverConnect connects once, so it asks for the completed string into a work buffer of
            // its own whatever the application's (to count the string's bytes): the string is cut there, with 01004.
            const bool cutInWork = !output.wide && std::string("SQLDriverConnect") == output.name;
            EXPECT_EQ(withBuffer || cutInWork ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS, rc);
            EXPECT_EQ(32767, reported);
        }
    }
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, columns));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, failed));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_STMT, named));
}

/// One text output called with a negative buffer length: the handle whose records it leaves, whether ODBC has it
/// post HY090 there (the diagnostic functions post nothing, on any handle), whether SQL_NTS is a length it takes (a
/// text connection attribute: a buffer of no bytes), and the call.
struct NegativeLengthCall
{
    const char* name;
    bool wide;
    SQLSMALLINT type;
    SQLHANDLE handle;
    bool postsHY090;
    std::function<SQLRETURN(void* out_buffer, SQLINTEGER in_length)> call;
    bool takesNts = false;
};

// Regression: the wide text outputs answered a negative BufferLength with HY000 "Invalid argument." (SQL_NTS with a
// conversion message); ODBC answers HY090 "Invalid string or buffer length", as the narrow ones did. The diagnostic
// functions return SQL_ERROR and post nothing. Nothing is written into the buffer and a connect does not connect.
TEST_F(BufferLengthExports, NegativeBufferLengthsAreInvalidLengths)
{
    SQLHDESC ird = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_stmt, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_second));
    const SQLSMALLINT STMT = SQL_HANDLE_STMT;
    const SQLSMALLINT DBC = SQL_HANDLE_DBC;
    const SQLSMALLINT DESC = SQL_HANDLE_DESC;
    const auto small = [](SQLINTEGER length) { return static_cast<SQLSMALLINT>(length); };
    std::vector<NegativeLengthCall> calls;
    for (bool wide : {false, true})
    {
        calls.push_back({"SQLGetInfo(SQL_DRIVER_NAME)", wide, DBC, m_dbc, true,
                         [=, this](void* out, SQLINTEGER length)
                         {
                             SQLSMALLINT reported = 0;
                             return wide ? SQLGetInfoW(m_dbc, SQL_DRIVER_NAME, out, small(length), &reported)
                                         : SQLGetInfo(m_dbc, SQL_DRIVER_NAME, out, small(length), &reported);
                         }});
        calls.push_back({"SQLGetConnectAttr(SQL_ATTR_CURRENT_CATALOG)", wide, DBC, m_dbc, true,
                         [=, this](void* out, SQLINTEGER length)
                         {
                             SQLINTEGER reported = 0;
                             return wide ? SQLGetConnectAttrW(m_dbc, SQL_ATTR_CURRENT_CATALOG, out, length, &reported)
                                         : SQLGetConnectAttr(m_dbc, SQL_ATTR_CURRENT_CATALOG, out, length, &reported);
                         },
                         true});
        calls.push_back({"SQLGetStmtAttr(16100, the test driver's text attribute)", wide, STMT, m_stmt, true,
                         [=, this](void* out, SQLINTEGER length)
                         {
                             SQLINTEGER reported = 0;
                             return wide ? SQLGetStmtAttrW(m_stmt, 16100, out, length, &reported)
                                         : SQLGetStmtAttr(m_stmt, 16100, out, length, &reported);
                         }});
        calls.push_back(
            {"SQLColAttribute(SQL_DESC_NAME)", wide, STMT, m_stmt, true,
             [=, this](void* out, SQLINTEGER length)
             {
                 SQLSMALLINT reported = 0;
                 return wide ? SQLColAttributeW(m_stmt, 1, SQL_DESC_NAME, out, small(length), &reported, nullptr)
                             : SQLColAttribute(m_stmt, 1, SQL_DESC_NAME, out, small(length), &reported, nullptr);
             }});
        calls.push_back({"SQLDescribeCol", wide, STMT, m_stmt, true,
                         [=, this](void* out, SQLINTEGER length)
                         {
                             SQLSMALLINT reported = 0;
                             return wide ? SQLDescribeColW(m_stmt, 1, static_cast<SQLWCHAR*>(out), small(length),
                                                           &reported, nullptr, nullptr, nullptr, nullptr)
                                         : SQLDescribeCol(m_stmt, 1, static_cast<SQLCHAR*>(out), small(length),
                                                          &reported, nullptr, nullptr, nullptr, nullptr);
                         }});
        calls.push_back(
            {"SQLGetCursorName", wide, STMT, m_stmt, true,
             [=, this](void* out, SQLINTEGER length)
             {
                 SQLSMALLINT reported = 0;
                 return wide ? SQLGetCursorNameW(m_stmt, static_cast<SQLWCHAR*>(out), small(length), &reported)
                             : SQLGetCursorName(m_stmt, static_cast<SQLCHAR*>(out), small(length), &reported);
             }});
        calls.push_back({"SQLNativeSql", wide, DBC, m_dbc, true,
                         [=, this](void* out, SQLINTEGER length)
                         {
                             SQLINTEGER reported = 0;
                             SQLCHAR in[] = "SELECT 1";
                             std::vector<unsigned char> wideIn = WideText(reinterpret_cast<char*>(in));
                             return wide ? SQLNativeSqlW(m_dbc, reinterpret_cast<SQLWCHAR*>(wideIn.data()), SQL_NTS,
                                                         static_cast<SQLWCHAR*>(out), length, &reported)
                                         : SQLNativeSql(m_dbc, in, SQL_NTS, static_cast<SQLCHAR*>(out), length,
                                                        &reported);
                         }});
        // A connect that connected would answer the next one with 08002; the last is checked after the table.
        calls.push_back({"SQLDriverConnect", wide, DBC, m_second, true,
                         [=, this](void* out, SQLINTEGER length)
                         {
                             SQLSMALLINT reported = 0;
                             SQLCHAR in[] = "DRIVER=x;Database=main";
                             std::vector<unsigned char> wideIn = WideText(reinterpret_cast<char*>(in));
                             return wide ? SQLDriverConnectW(m_second, nullptr,
                                                             reinterpret_cast<SQLWCHAR*>(wideIn.data()), SQL_NTS,
                                                             static_cast<SQLWCHAR*>(out), small(length), &reported,
                                                             SQL_DRIVER_NOPROMPT)
                                         : SQLDriverConnect(m_second, nullptr, in, SQL_NTS, static_cast<SQLCHAR*>(out),
                                                            small(length), &reported, SQL_DRIVER_NOPROMPT);
                         }});
        calls.push_back({"SQLGetDescField(IRD, SQL_DESC_NAME)", wide, DESC, ird, true,
                         [=](void* out, SQLINTEGER length)
                         {
                             SQLINTEGER reported = 0;
                             return wide ? SQLGetDescFieldW(ird, 1, SQL_DESC_NAME, out, length, &reported)
                                         : SQLGetDescField(ird, 1, SQL_DESC_NAME, out, length, &reported);
                         }});
        calls.push_back({"SQLGetDescRec(IRD)", wide, DESC, ird, true,
                         [=](void* out, SQLINTEGER length)
                         {
                             SQLSMALLINT reported = 0;
                             SQLSMALLINT sqlType = 0;
                             return wide ? SQLGetDescRecW(ird, 1, static_cast<SQLWCHAR*>(out), small(length), &reported,
                                                          &sqlType, nullptr, nullptr, nullptr, nullptr, nullptr)
                                         : SQLGetDescRec(ird, 1, static_cast<SQLCHAR*>(out), small(length), &reported,
                                                         &sqlType, nullptr, nullptr, nullptr, nullptr, nullptr);
                         }});
        // The records of the refused connects: read, never added to.
        calls.push_back({"SQLGetDiagRec", wide, DBC, m_second, false,
                         [=, this](void* out, SQLINTEGER length)
                         {
                             SQLSMALLINT reported = 0;
                             SQLWCHAR state[6 * 2] = {};
                             SQLINTEGER native = 0;
                             return wide ? SQLGetDiagRecW(DBC, m_second, 1, state, &native, static_cast<SQLWCHAR*>(out),
                                                          small(length), &reported)
                                         : SQLGetDiagRec(DBC, m_second, 1, reinterpret_cast<SQLCHAR*>(state), &native,
                                                         static_cast<SQLCHAR*>(out), small(length), &reported);
                         }});
        calls.push_back(
            {"SQLGetDiagField(SQL_DIAG_MESSAGE_TEXT)", wide, DBC, m_second, false,
             [=, this](void* out, SQLINTEGER length)
             {
                 SQLSMALLINT reported = 0;
                 return wide ? SQLGetDiagFieldW(DBC, m_second, 1, SQL_DIAG_MESSAGE_TEXT, out, small(length), &reported)
                             : SQLGetDiagField(DBC, m_second, 1, SQL_DIAG_MESSAGE_TEXT, out, small(length), &reported);
             }});
    }
    constexpr std::size_t BYTES = 64;
    for (const NegativeLengthCall& c : calls)
    {
        // -1, and SQL_NTS, which describes no output buffer either.
        for (const SQLINTEGER length : {-1, SQL_NTS})
        {
            if (SQL_NTS == length && c.takesNts)
                continue;
            SCOPED_TRACE(testing::Message() << c.name << (c.wide ? " wide " : " narrow ") << length);
            std::vector<unsigned char> buffer(BYTES, 0xEE);
            const auto before = Records(c.type, c.handle);
            EXPECT_EQ(SQL_ERROR, c.call(buffer.data(), length));
            const auto records = Records(c.type, c.handle);
            if (c.postsHY090)
            {
                // Its one record, or one more beside those of the call before (the narrow entry's check adds its
                // record without clearing the ones already there).
                ASSERT_FALSE(records.empty());
                for (const auto& record : records)
                {
                    EXPECT_EQ("HY090", record.first) << record.second;
                    EXPECT_NE(std::string::npos, record.second.find("Invalid string or buffer length"))
                        << record.second;
                }
            }
            else
            {
                EXPECT_EQ(before, records);
            }
            EXPECT_EQ(std::vector<unsigned char>(BYTES, 0xEE), buffer) << "nothing written";
        }
    }
    EXPECT_EQ(SQL_ERROR, SQLDisconnect(m_second)) << "the refused connects left no connection";
    EXPECT_EQ(std::vector<std::string>{"08003"}, StatesOf(SQL_HANDLE_DBC, m_second));
}
// Regression: SQLGetConnectAttr(W) of a text attribute answered BufferLength SQL_NTS with HY090, which ODBC keeps for
// lengths "less than zero but not equal to SQL_NTS". SQL_NTS names no room: nothing is written, the whole length is
// reported (bytes of the ANSI text, or of the wide encoding) with 01004, and the other negative lengths stay HY090.
TEST_F(BufferLengthExports, TextConnectionAttributesTakeSqlNtsAsNoRoom)
{
    SQLCHAR catalog[64] = {};
    SQLINTEGER catalogLength = 0;
    ASSERT_EQ(SQL_SUCCESS,
              SQLGetConnectAttr(m_dbc, SQL_ATTR_CURRENT_CATALOG, catalog, sizeof(catalog), &catalogLength));
    ASSERT_GT(catalogLength, 0);
    for (bool wide : {false, true})
    {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        std::vector<unsigned char> buffer(64, 0xEE);
        SQLINTEGER reported = -7;
        const SQLRETURN rc =
            wide ? SQLGetConnectAttrW(m_dbc, SQL_ATTR_CURRENT_CATALOG, buffer.data(), SQL_NTS, &reported)
                 : SQLGetConnectAttr(m_dbc, SQL_ATTR_CURRENT_CATALOG, buffer.data(), SQL_NTS, &reported);
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, rc);
        EXPECT_EQ(catalogLength * (wide ? UnitSize() : 1), reported);
        EXPECT_EQ(std::vector<unsigned char>(64, 0xEE), buffer) << "nothing written";
        EXPECT_EQ(std::vector<std::string>{"01004"}, StatesOf(SQL_HANDLE_DBC, m_dbc));
        EXPECT_EQ(SQL_ERROR, wide ? SQLGetConnectAttrW(m_dbc, SQL_ATTR_CURRENT_CATALOG, buffer.data(), -4, &reported)
                                  : SQLGetConnectAttr(m_dbc, SQL_ATTR_CURRENT_CATALOG, buffer.data(), -4, &reported));
        EXPECT_EQ("HY090", StatesOf(SQL_HANDLE_DBC, m_dbc).front());
    }
}
} // namespace
