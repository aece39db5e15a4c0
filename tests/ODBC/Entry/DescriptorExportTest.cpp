// The descriptor and binding exports: string fields converted by the ANSI exports (byte-counted), record names
// (character-counted), every other field untouched, and SQLBindCol and SQLBindParameter's argument cases.
#include "ODBC/Entry/StatementExportSupport.h"

#include <cstdint>
#include <cstring>

namespace
{
using namespace EntryTestSupport;
using namespace StatementExportSupport;
using namespace Ovrin::ODBC;

/// The statement's implementation parameter descriptor with a record 1 named "abcdef".
class DescriptorExports : public WithExportedStatement
{
protected:
    // Setting the type comes first and brings record 1 into being, which is why the tests can
    // later read a count of 1. Integer fields such as the type travel by value inside the pointer
    // argument, while the name is passed as a real pointer.
    void SetUp() override
    {
        WithExportedStatement::SetUp();
        ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_stmt, SQL_ATTR_IMP_PARAM_DESC, &m_ipd, 0, nullptr));
        ASSERT_EQ(SQL_SUCCESS, SQLSetDescField(m_ipd, 1, SQL_DESC_TYPE, reinterpret_cast<SQLPOINTER>(SQL_VARCHAR), 0));
        SQLCHAR name[] = "abcdef";
        ASSERT_EQ(SQL_SUCCESS, SQLSetDescField(m_ipd, 1, SQL_DESC_NAME, name, SQL_NTS));
    }

    // This descriptor belongs to the statement, so the tests never free it, unlike those they
    // allocate on the connection.
    SQLHDESC m_ipd = SQL_NULL_HANDLE;
};

TEST_F(DescriptorExports, AnsiStringFieldCountsBytes)
{
    struct Case
    {
        // False passes a null pointer in place of the buffer, with bufferLength still handed over
        // as given.
        bool buffer;
        SQLINTEGER bufferLength;
        SQLRETURN result;
        const char* copied; // "?": nothing written
        // The full length of the name, which stays 6 even where fewer bytes were copied.
        SQLINTEGER length;
        const char* state;
    };
    // In the second row five bytes hold "abcd" and the NUL, so the call warns with 01004 but still
    // reports 6. The rows run on one descriptor, and the fourth expects no record right after the
    // third left 01004, so each call must also clear what the previous one posted.
    const Case cases[] = {
        {true, 7, SQL_SUCCESS, "abcdef", 6, ""},              // six bytes and the NUL fit
        {true, 5, SQL_SUCCESS_WITH_INFO, "abcd", 6, "01004"}, // four letters and the NUL
        {true, 0, SQL_SUCCESS_WITH_INFO, "?", 6, "01004"},    // nothing written
        {false, 7, SQL_SUCCESS, "?", 6, ""},                  // no buffer: code units of the wide value
        {true, 40000, SQL_SUCCESS, "abcdef", 6, ""},          // above 16 bits: never narrowed
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.buffer << " " << c.bufferLength);
        std::vector<char> buffer(40000, '?');
        // No call can report -7, so a length that was never written shows up as a mismatch.
        SQLINTEGER length = -7;
        EXPECT_EQ(c.result, SQLGetDescField(m_ipd, 1, SQL_DESC_NAME, c.buffer ? buffer.data() : nullptr, c.bufferLength,
                                            &length));
        // Only as many bytes as the expected text has are compared. For "?" that is the first
        // byte, which still holds the fill if nothing was written.
        EXPECT_EQ(std::string(c.copied), std::string(buffer.data(), std::strlen(c.copied)));
        if ('?' != c.copied[0])
        {
            EXPECT_EQ('\0', buffer[std::strlen(c.copied)]);
        }
        EXPECT_EQ(c.length, length);
        const std::vector<std::string> states = StatesOf(SQL_HANDLE_DESC, m_ipd);
        EXPECT_EQ(std::string(c.state), states.empty() ? "" : states[0]);
    }
    // A negative length for a string field adds HY090 to the records of the call before; for another field the
    // descriptor gets it unchanged.
    char small[2];
    // Two bytes hold "a" and the NUL, so this call leaves the 01004 that the next check expects to
    // survive.
    ASSERT_EQ(SQL_SUCCESS_WITH_INFO, SQLGetDescField(m_ipd, 1, SQL_DESC_NAME, small, 2, nullptr));
    EXPECT_EQ(SQL_ERROR, SQLGetDescField(m_ipd, 1, SQL_DESC_NAME, small, -1, nullptr));
    // The error is listed ahead of the warning although it was posted later.
    EXPECT_EQ((std::vector<std::string>{"HY090", "01004"}), StatesOf(SQL_HANDLE_DESC, m_ipd));
    SQLSMALLINT count = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescField(m_ipd, 0, SQL_DESC_COUNT, &count, -1, nullptr));
    EXPECT_EQ(1, count);
    SQLSMALLINT type = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescField(m_ipd, 1, SQL_DESC_TYPE, &type, -1, nullptr));
    EXPECT_EQ(SQL_VARCHAR, type);
}

TEST_F(DescriptorExports, StringFieldSetInEitherWidth)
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
        {false, "gamma", -5, SQL_ERROR, "abcdef"},       // HY090, the name kept
        {true, "omega", -1, SQL_SUCCESS, "omega"},       // bytes of the wide text
        {false, nullptr, 0, SQL_SUCCESS, ""},            // a null value reaches the descriptor as null: empty
    };
    for (const Case& c : cases)
    {
        const std::string text = c.text ? c.text : "";
        SCOPED_TRACE(testing::Message() << c.wide << " " << text << " " << c.length);
        SQLCHAR name[] = "abcdef";
        // Every case starts from "abcdef", so the rejected one can prove that the old name was
        // kept and no case depends on the one before.
        ASSERT_EQ(SQL_SUCCESS, SQLSetDescField(m_ipd, 1, SQL_DESC_NAME, name, SQL_NTS));
        std::vector<unsigned char> wide = WideText(text);
        // The wide setter takes bytes, not characters: "omega" is 5 units, or 10 bytes when a unit
        // has two. The case's own length is not used for the wide row.
        const SQLINTEGER wideLength = static_cast<SQLINTEGER>(text.size()) * UnitSize();
        // c.text goes in directly rather than through the text copy, because that copy would turn
        // the null case into a pointer to an empty string.
        const SQLRETURN result = c.wide ? SQLSetDescFieldW(m_ipd, 1, SQL_DESC_NAME, wide.data(), wideLength)
                                        : SQLSetDescField(m_ipd, 1, SQL_DESC_NAME, const_cast<char*>(c.text), c.length);
        EXPECT_EQ(c.result, result);
        // The records have to be read before the name is fetched back, since that fetch is a new
        // call on the same descriptor and replaces them.
        if (SQL_ERROR == c.result)
        {
            EXPECT_EQ(std::vector<std::string>{"HY090"}, StatesOf(SQL_HANDLE_DESC, m_ipd));
        }
        char read[64] = {};
        ASSERT_EQ(SQL_SUCCESS, SQLGetDescField(m_ipd, 1, SQL_DESC_NAME, read, sizeof(read), nullptr));
        EXPECT_EQ(std::string(c.stored), read);
    }
}

TEST_F(DescriptorExports, RecordNamesCountCharacters)
{
    struct Case
    {
        bool buffer;
        SQLSMALLINT bufferLength;
        SQLRETURN result;
        const char* copied;
        const char* state;
    };
    // In the second row four characters hold "abc" and the NUL. A missing buffer is not a
    // truncation: the third row has length 0 and still succeeds without a record.
    const Case cases[] = {
        {true, 7, SQL_SUCCESS, "abcdef", ""},             // fits
        {true, 4, SQL_SUCCESS_WITH_INFO, "abc", "01004"}, // three characters and the NUL
        {false, 0, SQL_SUCCESS, "?", ""},                 // no buffer: the length and the other fields
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.buffer << " " << c.bufferLength);
        char name[16];
        std::memset(name, '?', sizeof(name));
        SQLSMALLINT length = -7;
        SQLSMALLINT type = 0;
        // The test does not fix which nullability is reported, only that the field was written, so
        // it starts from a value that none of the nullability constants has.
        SQLSMALLINT nullable = -7;
        EXPECT_EQ(c.result,
                  SQLGetDescRec(m_ipd, 1, c.buffer ? reinterpret_cast<SQLCHAR*>(name) : nullptr, c.bufferLength,
                                &length, &type, nullptr, nullptr, nullptr, nullptr, &nullable));
        EXPECT_EQ(std::string(c.copied), std::string(name, std::strlen(c.copied)));
        // As with the string fields, the length is that of the whole name in every row, cut or
        // not.
        EXPECT_EQ(6, length);
        EXPECT_EQ(SQL_VARCHAR, type);
        EXPECT_NE(-7, nullable);
        const std::vector<std::string> states = StatesOf(SQL_HANDLE_DESC, m_ipd);
        EXPECT_EQ(std::string(c.state), states.empty() ? "" : states[0]);
    }
    // The wide record counts code units; a negative length with a name buffer adds HY090 to earlier records.
    std::vector<unsigned char> wide(16 * 4, 0);
    SQLSMALLINT length = 0;
    // Three code units hold "ab" and the terminator. The 01004 this leaves on the descriptor is
    // the earlier record expected beside HY090 below.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, SQLGetDescRecW(m_ipd, 1, reinterpret_cast<SQLWCHAR*>(wide.data()), 3, &length,
                                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(6, length);
    EXPECT_EQ("ab", NarrowText(wide.data(), 2));
    char name[4];
    EXPECT_EQ(SQL_ERROR, SQLGetDescRec(m_ipd, 1, reinterpret_cast<SQLCHAR*>(name), -1, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"HY090", "01004"}), StatesOf(SQL_HANDLE_DESC, m_ipd));
}

// The record setter takes no string argument, so there is a single export, and what it stores is
// read back here through both the wide and the ANSI getters.
TEST_F(DescriptorExports, SetDescRecServesBothWidths)
{
    SQLHDESC desc = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DESC, m_dbc, &desc));
    char data[10];
    SQLLEN length = 0;
    SQLLEN indicator = 0;
    // Record 2 is set while record 1 was never touched. The count read below is therefore 2, the
    // highest record number and not the number of records that were set.
    EXPECT_EQ(SQL_SUCCESS, SQLSetDescRec(desc, 2, SQL_C_CHAR, 0, 10, 0, 0, data, &length, &indicator));
    SQLSMALLINT type = 0;
    SQLLEN octetLength = 0;
    SQLSMALLINT count = 0;
    EXPECT_EQ(SQL_SUCCESS,
              SQLGetDescRecW(desc, 2, nullptr, 0, nullptr, &type, nullptr, &octetLength, nullptr, nullptr, nullptr));
    EXPECT_EQ(SQL_C_CHAR, type);
    EXPECT_EQ(10, octetLength);
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescField(desc, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(2, count);
    // The descriptor's own refusal comes back on it: a negative record number.
    EXPECT_EQ(SQL_ERROR, SQLSetDescRec(desc, -1, SQL_C_CHAR, 0, 10, 0, 0, data, &length, &indicator));
    EXPECT_EQ(std::vector<std::string>{"07009"}, StatesOf(SQL_HANDLE_DESC, desc));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DESC, desc));
}

TEST_F(DescriptorExports, CopyDescCopiesIntoTheTargetAndPostsThere)
{
    // The application row descriptor comes with the statement; the explicit one is allocated on
    // the connection and must be freed by the test.
    SQLHDESC ard = SQL_NULL_HANDLE;
    SQLHDESC explicitDesc = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DESC, m_dbc, &explicitDesc));
    SQLINTEGER value = 0;
    // Binding column 3 raises the row descriptor's count to 3, which gives the copy something
    // recognisable to carry over.
    ASSERT_EQ(SQL_SUCCESS, SQLBindCol(m_stmt, 3, SQL_C_SLONG, &value, 0, nullptr));
    EXPECT_EQ(SQL_SUCCESS, SQLCopyDesc(ard, explicitDesc));
    SQLSMALLINT count = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescFieldW(explicitDesc, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(3, count);
    // An implementation row descriptor is no target: the error is the target's.
    SQLHDESC ird = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_stmt, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
    EXPECT_EQ(SQL_ERROR, SQLCopyDesc(ard, ird));
    EXPECT_EQ(std::vector<std::string>{"HY016"}, StatesOf(SQL_HANDLE_DESC, ird));
    // The source stays without records, so an application has to ask the target why a copy failed.
    EXPECT_TRUE(StatesOf(SQL_HANDLE_DESC, ard).empty());
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DESC, explicitDesc));
}

TEST_F(DescriptorExports, BindingArguments)
{
    char buffer[16];
    // An address 100 bytes below the top of the address space (never read: binding only records it).
    void* nearTop = reinterpret_cast<void*>(UINTPTR_MAX - 100);
    // The rows run in order on one statement, and a binding made by one row is still there for the
    // next.
    struct Case
    {
        const char* what;
        bool parameter; // SQLBindParameter (VARCHAR(10) input) or SQLBindCol
        SQLUSMALLINT number;
        SQLSMALLINT cType;
        void* data;
        SQLLEN bufferLength;
        SQLRETURN result;
        const char* state;       // the statement's record ("" none)
        SQLLEN octetLength;      // the application descriptor's record afterwards (-1: not looked at)
        const char* messagePart; // in the record's text
    };
    // For a parameter, -1 is SQL_SETPARAM_VALUE_MAX and not an error. The expected length is then
    // the largest 32-bit value, 2147483647, unless the address leaves less room: nearTop is
    // UINTPTR_MAX - 100, so 100 bytes remain. Any other negative length, such as -2 or SQL_NTS
    // (-3), is refused with the value in the message.
    const Case cases[] = {
        {"column bound", false, 1, SQL_C_CHAR, buffer, 16, SQL_SUCCESS, "", 16, ""},
        {"bookmark column", false, 0, SQL_C_CHAR, buffer, 16, SQL_ERROR, "HYC00", -1, ""},
        {"unknown C type", false, 1, 999, buffer, 16, SQL_ERROR, "HYC00", -1, ""},
        {"column unbound", false, 1, SQL_C_CHAR, nullptr, 16, SQL_SUCCESS, "", -1, ""},
        {"parameter bound", true, 1, SQL_C_CHAR, buffer, 16, SQL_SUCCESS, "", 16, ""},
        {"SQL_SETPARAM_VALUE_MAX", true, 1, SQL_C_CHAR, buffer, -1, SQL_SUCCESS, "", 2147483647, ""},
        {"SQL_SETPARAM_VALUE_MAX near the top", true, 1, SQL_C_CHAR, nearTop, -1, SQL_SUCCESS, "", 100, ""},
        {"negative length", true, 1, SQL_C_CHAR, buffer, -2, SQL_ERROR, "HY000", -1, "BufferLength was negative: -2"},
        {"SQL_NTS is negative too", true, 1, SQL_C_CHAR, buffer, SQL_NTS, SQL_ERROR, "HY000", -1,
         "BufferLength was negative: -3"},
        {"parameter 0", true, 0, SQL_C_CHAR, buffer, 16, SQL_ERROR, "07009", -1, ""},
    };
    // Bound columns are recorded in the row descriptor and bound parameters in the parameter
    // descriptor; the length check below picks between the two by the kind of the case.
    SQLHDESC ard = SQL_NULL_HANDLE;
    SQLHDESC apd = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(m_stmt, SQL_ATTR_APP_PARAM_DESC, &apd, 0, nullptr));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SQLLEN indicator = 0;
        const SQLRETURN result = c.parameter
                                     ? SQLBindParameter(m_stmt, c.number, SQL_PARAM_INPUT, c.cType, SQL_VARCHAR, 10, 0,
                                                        c.data, c.bufferLength, &indicator)
                                     : SQLBindCol(m_stmt, c.number, c.cType, c.data, c.bufferLength, &indicator);
        EXPECT_EQ(c.result, result);
        const auto records = Records(SQL_HANDLE_STMT, m_stmt);
        // Only the first record is compared, and no records at all counts as the empty state of
        // the successful rows.
        EXPECT_EQ(std::string(c.state), records.empty() ? "" : records[0].first);
        if (*c.messagePart)
        {
            // This has to end the test on failure, because the next line indexes the first record.
            ASSERT_FALSE(records.empty());
            EXPECT_NE(std::string::npos, records[0].second.find(c.messagePart)) << records[0].second;
        }
        if (c.octetLength >= 0)
        {
            SQLLEN octetLength = 0;
            // Binding column or parameter n fills record n of its descriptor, so the case's number
            // doubles as the record number.
            EXPECT_EQ(SQL_SUCCESS, SQLGetDescFieldW(c.parameter ? apd : ard, static_cast<SQLSMALLINT>(c.number),
                                                    SQL_DESC_OCTET_LENGTH, &octetLength, 0, nullptr));
            EXPECT_EQ(c.octetLength, octetLength);
        }
    }
    // Drops the parameter bindings the successful rows left behind. Column 1 needs no such step,
    // as the row with null data already unbound it.
    EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(m_stmt, SQL_RESET_PARAMS));
}
} // namespace
