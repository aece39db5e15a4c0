// The implementation row descriptor over results of the in-memory test driver: the unpopulated, empty and
// populated states, ODBC 2 and 3 concise types, the scale rule, octet lengths for the application's encodings,
// unknown lengths, record 0, SQLGetDescRec and the fields applications may and may not set.
#include "ODBC/Descriptor/ImplRowDescriptor.h"

#include "DSI/Client/IColumn.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/DescriptorTestSupport.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <string>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ImplRowDescriptorTestSupport
{
/// Columns of the test command, in order.
constexpr const char* COLUMNS_COMMAND =
    "ROWS 1 DATE TIMESTAMP(6) NUMERIC(10,2) WVARCHAR(10) VARCHAR(10) INTEGER INTERVAL_DAY_TO_SECOND(3)";

class ImplRowDescriptorTest : public DescriptorTestSupport::WithConnection
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        m_ird = std::make_unique<ImplRowDescriptor>(MessageSource(), nullptr, m_statementLock, &Conn(),
                                                    [this] { return m_bookmarksOn; });
        m_ird->GetDiagManager().SetODBCVersion(SQL_OV_ODBC3);
    }

    void TearDown() override
    {
        m_ird.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    void Populate(const std::string& in_command)
    {
        m_ird->PopulateRecords(ResultOf(Execute(in_command)).GetSelectColumns());
    }

    /// An integer field through SQLGetDescField, or the outcome when it fails.
    std::string Field(short in_record, short in_field)
    {
        std::int64_t value = 0;
        int width = 0;
        const SQLRETURN result = m_ird->SQLGetDescFieldW(in_record, in_field, &value, 0, &width);
        if (SQL_NO_DATA == result)
            return "no data";
        if (SQL_SUCCESS != result)
            return StateOf(m_ird->GetDiagManager());
        if (2 == width)
            return std::to_string(static_cast<std::int16_t>(value));
        if (4 == width)
            return std::to_string(static_cast<std::int32_t>(value));
        return std::to_string(value);
    }

    std::string Text(short in_record, short in_field)
    {
        OvrinTest::WideBuffer buffer(64, ovrin_wstring::s_driverManagerEncoding);
        int length = 0;
        if (SQL_SUCCESS != m_ird->SQLGetDescFieldW(in_record, in_field, buffer.Get(), 64, &length))
            return StateOf(m_ird->GetDiagManager());
        return buffer.Text();
    }

    CriticalSection m_statementLock;
    bool m_bookmarksOn = false;
    std::unique_ptr<ImplRowDescriptor> m_ird;
};
} // namespace ImplRowDescriptorTestSupport

using namespace ImplRowDescriptorTestSupport;

namespace
{
TEST_F(ImplRowDescriptorTest, States)
{
    EXPECT_EQ("HY007", Field(0, SQL_DESC_COUNT));        // unpopulated
    EXPECT_EQ("HY007", Field(1, SQL_DESC_CONCISE_TYPE)); // also record fields
    m_ird->PopulateRecords(nullptr);                     // populated, no columns
    EXPECT_EQ("no data", Field(0, SQL_DESC_COUNT));
    EXPECT_EQ("none", RecordOf(m_ird->GetDiagManager()));
    EXPECT_EQ("no data", Field(1, SQL_DESC_CONCISE_TYPE));
    Populate(COLUMNS_COMMAND);
    EXPECT_EQ("7", Field(0, SQL_DESC_COUNT));
    EXPECT_EQ("no data", Field(8, SQL_DESC_CONCISE_TYPE)); // beyond the count
    EXPECT_EQ("C1", Text(1, SQL_DESC_NAME));
    EXPECT_EQ("0", Field(1, SQL_DESC_UNNAMED));
    m_ird->Reset();
    EXPECT_EQ("HY007", Field(0, SQL_DESC_COUNT));
}

TEST_F(ImplRowDescriptorTest, TypesScaleAndVersions)
{
    Populate(COLUMNS_COMMAND);
    struct Case
    {
        short record;
        short field;
        std::string odbc3;
        std::string odbc2;
    };
    const Case cases[] = {
        {1, SQL_DESC_CONCISE_TYPE, "91", "9"},            // DATE in both numberings
        {1, SQL_DESC_TYPE, "9", "9"},                     // verbose SQL_DATETIME either way
        {1, SQL_DESC_DATETIME_INTERVAL_CODE, "1", "1"},   // date
        {2, SQL_DESC_CONCISE_TYPE, "93", "11"},           // TIMESTAMP
        {2, SQL_DESC_SCALE, "6", "6"},                    // the fractional-seconds precision
        {2, SQL_COLUMN_SCALE, "6", "6"},                  // the same rule for the ODBC 2 field
        {3, SQL_DESC_SCALE, "2", "2"},                    // NUMERIC(10,2): the scale
        {3, SQL_DESC_PRECISION, "10", "10"},              // and its precision
        {6, SQL_DESC_CONCISE_TYPE, "4", "4"},             // INTEGER unchanged
        {7, SQL_DESC_TYPE, "10", "10"},                   // an interval is SQL_INTERVAL
        {7, SQL_DESC_DATETIME_INTERVAL_CODE, "10", "10"}, // day to second
        {7, SQL_DESC_SCALE, "3", "3"},                    // intervals: the precision too
        {6, SQL_DESC_NULLABLE, std::to_string(SQL_NO_NULLS), std::to_string(SQL_NO_NULLS)}, // no NULL rows
    };
    for (unsigned version : {SQL_OV_ODBC3, SQL_OV_ODBC2})
    {
        m_ird->GetDiagManager().SetODBCVersion(version);
        for (const Case& c : cases)
            EXPECT_EQ(SQL_OV_ODBC2 == version ? c.odbc2 : c.odbc3, Field(c.record, c.field))
                << "record " << c.record << " field " << c.field << " version " << version;
    }
}

// Octet lengths of character columns count the application's bytes: the driver manager's wide encoding for wide
// columns, the connection's C CHAR encoding for narrow ones.
TEST_F(ImplRowDescriptorTest, OctetLengthPerEncoding)
{
    Populate(COLUMNS_COMMAND);
    const EncodingType previous = ovrin_wstring::s_driverManagerEncoding;
    const EncodingType charEncoding = DSIConn().GetSqlCTypeMetadataFactory()->GetCCharEncoding();
    for (EncodingType encoding : {ENC_UTF_16LE, ENC_UTF_32LE})
    {
        ovrin_wstring::SetDriverManagerEncoding(encoding);
        EXPECT_EQ(std::to_string(10 * EncodingInfo::GetMaxBytesInCodePoint(encoding)), Field(4, SQL_DESC_OCTET_LENGTH))
            << encoding;
        EXPECT_EQ(Field(4, SQL_DESC_OCTET_LENGTH), Field(4, SQL_COLUMN_LENGTH));
        EXPECT_EQ(std::to_string(10 * EncodingInfo::GetMaxBytesInCodePoint(charEncoding)),
                  Field(5, SQL_DESC_OCTET_LENGTH));
        EXPECT_EQ("4", Field(6, SQL_DESC_OCTET_LENGTH)); // INTEGER: the metadata's octet length
        EXPECT_EQ("10", Field(4, SQL_DESC_LENGTH));      // characters, not bytes
    }
    ovrin_wstring::SetDriverManagerEncoding(previous);
}

TEST_F(ImplRowDescriptorTest, UnknownLengths)
{
    Ovrin::DSI::IResult& result = ResultOf(Execute(COLUMNS_COMMAND));
    result.GetSelectColumns()->GetColumn(4)->GetMetadata()->SetHasKnownLength(false); // VARCHAR(10)
    m_ird->PopulateRecords(result.GetSelectColumns());
    EXPECT_EQ("0", Field(5, SQL_DESC_LENGTH));
    EXPECT_EQ(std::to_string(SQL_NO_TOTAL), Field(5, SQL_DESC_OCTET_LENGTH));
    EXPECT_EQ(std::to_string(SQL_NO_TOTAL), Field(5, SQL_DESC_DISPLAY_SIZE));
    EXPECT_EQ(std::to_string(SQL_NO_TOTAL), Field(5, SQL_COLUMN_PRECISION));
}

TEST_F(ImplRowDescriptorTest, WritesAndRecordZero)
{
    Populate(COLUMNS_COMMAND);
    std::uint64_t processed = 0;
    EXPECT_EQ(SQL_SUCCESS, m_ird->SQLSetDescFieldW(0, SQL_DESC_ROWS_PROCESSED_PTR, &processed, 0));
    EXPECT_EQ(SQL_ERROR, m_ird->SQLSetDescFieldW(1, SQL_DESC_CONCISE_TYPE, reinterpret_cast<void*>(4), 0));
    EXPECT_EQ("HY016", StateOf(m_ird->GetDiagManager()));
    EXPECT_EQ(SQL_ERROR, m_ird->SQLSetDescRec(1, 4, 0, 0, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ("HY016", StateOf(m_ird->GetDiagManager()));
    ImplicitAppDescriptor apd(MessageSource(), nullptr, false, m_statementLock, &Conn());
    EXPECT_EQ(SQL_ERROR, m_ird->SQLCopyDesc(&apd));
    EXPECT_EQ("HY016", StateOf(m_ird->GetDiagManager()));
    EXPECT_EQ("HY091", Field(1, SQL_DESC_BIND_TYPE));
    EXPECT_EQ("HY091", Field(1, SQL_DESC_DATA_PTR)); // no custom field of that id
    EXPECT_EQ("07009", Field(0, SQL_DESC_CONCISE_TYPE));
    m_bookmarksOn = true;
    EXPECT_EQ("HY000", Field(0, SQL_DESC_CONCISE_TYPE));
    short type = 0;
    EXPECT_EQ(SQL_ERROR,
              m_ird->SQLGetDescRecW(0, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ("07009", StateOf(m_ird->GetDiagManager()));
    EXPECT_THROW(m_ird->DropRecord(1), Ovrin::Support::ErrorException);
}

TEST_F(ImplRowDescriptorTest, GetDescRec)
{
    Populate(COLUMNS_COMMAND);
    OvrinTest::WideBuffer name(8, ovrin_wstring::s_driverManagerEncoding);
    short nameLength = 0;
    short type = 0;
    short subType = 0;
    long length = 0;
    short precision = 0;
    short scale = 0;
    short nullable = 0;
    ASSERT_EQ(SQL_SUCCESS, m_ird->SQLGetDescRecW(2, name.Get(), 8, &nameLength, &type, &subType, &length, &precision,
                                                 &scale, &nullable));
    EXPECT_EQ("C2", name.Text());
    EXPECT_EQ(2, nameLength); // in characters
    EXPECT_EQ(SQL_DATETIME, type);
    EXPECT_EQ(SQL_CODE_TIMESTAMP, subType);
    EXPECT_EQ(6, scale);
    EXPECT_EQ(SQL_NO_NULLS, nullable);
    // The IRD can be the source of a copy.
    ImplicitAppDescriptor ard(MessageSource(), nullptr, true, m_statementLock, &Conn());
    EXPECT_EQ(SQL_ERROR, ard.SQLCopyDesc(m_ird.get())); // TYPE_DATE is no C type: the first record stops it
    EXPECT_EQ("HY021", StateOf(ard.GetDiagManager()));
}
} // namespace
