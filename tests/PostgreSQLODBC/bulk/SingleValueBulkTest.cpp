// Bulk fetch against cell-by-cell fetch over the same protocol results: a processor made of the single-value parts
// (the driver's data factory and converter factory) converts every entry of a segment, and what it writes into the
// application's buffer must equal what the same converter writes from the cell read through RetrieveData.
#include "DSI/Client/IBulkProcessor.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerTextCell.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "Support/PlatformFixture.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using OvrinTest::FakeBackend;
using OvrinTest::FakeColumn;
using OvrinTest::FakeRows;

namespace single_value_bulk_test
{
/// The single-value parts of one column's processor or of the cell-by-cell reader (no two threads share them).
struct SingleValueParts
{
    // Each SingleValueProcessor owns one such set, while the test keeps a further one for the
    // whole cell-by-cell side.
    VUDSqlDataFactory data;
    VUDSqlConverterFactory converters;
    SqlCTypeMetadataFactory cTypes;

    /// What the converter writes for the value into a zeroed 64-byte buffer of the C type: the null flag, or the
    /// length, the buffer's bytes in hexadecimal and the conversion's state when it posted one.
    std::string Convert(SqlData& io_value, std::int16_t in_cType)
    {
        // The whole buffer goes into the text, not only the reported length, so a stray write
        // behind the value shows up as a difference. Zeroing makes the untouched bytes equal on
        // both sides.
        unsigned char buffer[64] = {};
        SqlCData target(cTypes, in_cType);
        // A type without a fixed length has to be told how much room the buffer has. The longest
        // cell in the test's table is a 36-character text, so the 64 bytes leave space for it.
        if (!target.GetMetadata()->IsFixedLength())
            target.GetMetadata()->SetOctetLength(sizeof(buffer));
        target.GetMetadata()->SetEncoding(ENC_UTF_8); // the application's narrow text
        target.SetBuffer(buffer);
        OvrinTest::RecordingWarningListener listener;
        // A missing converter gives a fixed text instead of a failure. Two such texts would
        // compare equal, so the test checks for it separately on the cell-by-cell side.
        AutoPtr<ISqlToCConverter> converter = converters.CreateNewSqlToCConverter(io_value, target, &listener);
        if (converter.IsNull())
            return "no converter";
        // The conversion has to run before the target is asked for its null flag and length. The
        // result can be null, in which case no state is appended.
        std::unique_ptr<ConversionResult> result(converter->Convert(io_value, target));

        // A NULL value yields just "null" here: length and bytes are left out because they
        // describe no value.
        std::string text = target.IsNull() ? std::string("null") : "length " + std::to_string(target.GetLength());
        if (!target.IsNull())
        {
            text += " bytes ";
            // Two hexadecimal digits and the terminating zero, so the 64 bytes always add 128
            // digits. A leading character '1' appears as 31.
            char hex[3];
            for (unsigned char byte : buffer)
            {
                std::snprintf(hex, sizeof(hex), "%02x", byte);
                text += hex;
            }
        }
        if (result)
            text += " state " + std::to_string(static_cast<int>(result->GetConversionState()));
        // Posted diagnostics are part of the comparison too, so a warning raised on one side only
        // makes the texts differ.
        for (const OvrinTest::PostedDiagnostic& posted : listener.posted)
            text += " posted " + posted.sqlState + " " + posted.keyOrText;
        return text;
    }
};

/// A bulk processor of single-value parts: every entry of a segment becomes a value of the column's holder (as the
/// result set fills one from a cell) and goes through the single-value converter to the C type.
class SingleValueProcessor : public DSI::IBulkProcessor
{
public:
    // The metadata is kept by reference and read again for every row, so its owner must outlive
    // the last Process call. The test releases the result set only after its last BulkFetch.
    SingleValueProcessor(std::uint16_t in_column, const SqlTypeMetadata& in_metadata, std::int16_t in_cType)
        : m_column(in_column), m_metadata(in_metadata), m_cType(in_cType)
    {
    }

    // Zero-based, the same index the test uses for GetColumn and for the set of bound columns.
    std::uint16_t GetColumnIndex() const override { return m_column; }

    std::uint64_t Process(const AbstractColumnSegment& in_segment) override
    {
        for (std::uint64_t i = 0; i < in_segment.rowCount; ++i)
        {
            // A fresh holder for each row keeps a null flag or an attached text from carrying over
            // to the next one.
            AutoPtr<SqlData> value = m_parts.data.CreateNewSqlData(m_metadata);
            // The kind decides which segment type the reference is cast to. The casts are
            // unchecked, so kind and type have to agree.
            if (COLUMN_SEGMENT_FIXED_ROW_SIZE == in_segment.kind)
            {
                const auto& segment = static_cast<const FixedRowSizeColumnSegment&>(in_segment);
                // Strides count bytes, hence the cast to a byte pointer before adding. With a
                // lengthStride of 16, the length of row 2 is read 32 bytes after the start. Only
                // one data byte is taken per row, so this branch serves one-byte values.
                const std::int64_t length = *reinterpret_cast<const std::int64_t*>(
                    reinterpret_cast<const unsigned char*>(segment.lengths) + i * segment.lengthStride);
                if (COLUMN_SEGMENT_NULL_LENGTH == length)
                    value->SetNull(true);
                else
                    value->GetBuffer()[0] = static_cast<const unsigned char*>(segment.data)[i * segment.dataStride];
            }
            else
            {
                const DataLengthColumn& entry = static_cast<const DataLengthColumnSegment&>(in_segment).columns[i];
                // The attaching calls take a non-const pointer, so the constness is cast away.
                char* text = static_cast<char*>(const_cast<void*>(entry.data));
                // NULL is tested before anything else: its length is a marker, not a size, and
                // must not reach the unsigned casts below.
                if (COLUMN_SEGMENT_NULL_LENGTH == entry.length)
                    value->SetNull(true);
                else if (auto* textValue = dynamic_cast<DSCharBaseDataType*>(value.Get()))
                    // Infinities were replaced by the builder: the entry's text is attached as it stands.
                    VUDServerTextCell::Attach(*textValue, TDW_SQL_VARCHAR, text,
                                              static_cast<std::uint32_t>(entry.length), false);
                else
                    value->AttachBuffer(reinterpret_cast<unsigned char*>(text),
                                        static_cast<unsigned int>(entry.length));
            }
            // Converting within the same iteration turns the value into a string of its own, so
            // nothing kept here depends on the segment once Process returns.
            cells.push_back(m_parts.Convert(*value, m_cType));
        }
        return in_segment.rowCount;
    }

    // Grows over all blocks in row order: blocks of 3 and 2 rows leave 5 entries, which line up
    // with the 5 rows read cell by cell.
    std::vector<std::string> cells;

private:
    std::uint16_t m_column;
    const SqlTypeMetadata& m_metadata;
    std::int16_t m_cType;
    SingleValueParts m_parts;
};

// SetUp prepares only the platform, the singletons and the common settings. The backend and the
// client are left to the test, because the client is built anew for every combination of settings.
class SingleValueBulk : public OvrinTest::WithPlatform
{
protected:
    void SetUp() override
    {
        WithPlatform::SetUp();
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(
            AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
        // Narrow character columns: without a connection the wide types' data is described as UTF-16, which the
        // server's UTF-8 text is not.
        m_settings.m_useUnicode = false;
        m_settings.m_textAsLongVarchar = true;
        m_settings.m_byteaAsLongVarBinary = true;
    }
    void TearDown() override
    {
        // The client goes before the backend it talks to, and both go before the singletons and
        // the platform set up ahead of them.
        m_client.reset();
        m_backend.reset();
        SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DeleteInstance();
        WithPlatform::TearDown();
    }

    // Executes without parameters and returns the first result of that execution. The query text
    // does not matter, since the test's backend ignores it. The caller releases the result and
    // finishes the execution under the same number before the next Run.
    VUDResultSetPtr Run(std::int32_t in_executionNumber)
    {
        std::vector<DSI::IParameterSource*> none;
        m_client->ExecuteDirect("select", none, in_executionNumber);
        return m_client->GetNextResult(in_executionNumber);
    }

    VUDSettings m_settings;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<VUDClient> m_client;
};

// Every column type that has a builder, with NULLs, infinities and extreme values, into SQL_C_CHAR and a natural C
// type, in both kinds that accept and under both BoolsAsChar settings, in blocks of 3 over 5 rows.
TEST_F(SingleValueBulk, BulkEqualsCellByCell)
{
    struct Column
    {
        FakeColumn column;
        std::int16_t naturalCType;
        // One entry per row, nullptr for NULL. There must be at least five, because the rows are
        // filled by index without a check.
        std::vector<const char*> cells;
    };
    // The number after the name is the server's type OID, such as 16 for bool or 1082 for date.
    // The last column's 65536 + 16 is 65552; cut to 16 bits it becomes 16, so code comparing only
    // the low half would mistake it for bool.
    const std::vector<Column> columns = {
        {{"i2", 21}, SQL_C_SSHORT, {"-32768", "7", nullptr, "0", "32767"}},
        {{"i4", 23}, SQL_C_SLONG, {"-42", "2147483647", nullptr, "0", "-2147483648"}},
        {{"i8", 20}, SQL_C_SBIGINT, {"9223372036854775807", "-1", nullptr, "5", "-9223372036854775808"}},
        {{"n", 1700}, SQL_C_DOUBLE, {"12.50", "-0.001", nullptr, "99999999999.9999", "0"}},
        {{"v", 1043, 36}, SQL_C_CHAR, {"abc", "", nullptr, "\xc3\xbcn\xc3\xaf", "t"}},
        {{"d", 1082}, SQL_C_TYPE_DATE, {"2024-02-29", "infinity", "-infinity", nullptr, "0044-03-15 BC"}},
        {{"ts", 1114},
         SQL_C_TYPE_TIMESTAMP,
         {"2024-02-29 23:59:59.5", "-infinity", "infinity", nullptr, "1999-12-31 00:00:00"}},
        {{"tm", 1083}, SQL_C_TYPE_TIME, {"12:34:56", "00:00:00", nullptr, "23:59:59", "07:00:00"}},
        {{"f", 701}, SQL_C_DOUBLE, {"1.5", "1.79769313486232e+308", nullptr, "-0", "-1.79769313486232e+308"}},
        {{"b", 16}, SQL_C_BIT, {"t", "f", nullptr, "t", "f"}},
        {{"u", 2950},
         SQL_C_CHAR,
         {"a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "00000000-0000-0000-0000-000000000000", nullptr,
          "ffffffff-ffff-ffff-ffff-ffffffffffff", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"}},
        {{"m", 790}, SQL_C_DOUBLE, {"$1,234.56", "-$0.05", nullptr, "$0.00", "$92,233,720,368,547,758.07"}},
        {{"user", 65536 + 16}, SQL_C_CHAR, {"t", "1", nullptr, "x", "f"}}, // shares bool's low 16 bits only
    };
    std::vector<FakeColumn> descriptions;
    // The table above is written by column but the protocol sends rows, so the loop transposes it:
    // cell r of each column goes to row r, in column order.
    std::vector<std::vector<const char*>> rows(5);
    for (const Column& column : columns)
    {
        descriptions.push_back(column.column);
        for (std::size_t r = 0; r < rows.size(); ++r)
            rows[r].push_back(column.cells[r]);
    }
    const std::string answer = FakeRows(descriptions, rows);
    // Every query gets the same answer, so both ways of fetching start from identical bytes.
    m_backend = std::make_unique<FakeBackend>([&answer](const std::string&) { return answer; });
    SingleValueParts parts;

    struct Case
    {
        bool copiedRows, boolsAsChar;
        const char* pins;
    };
    // Raised before each Run, so no execution number repeats: 4 cases, 2 C type choices and 2 ways
    // of fetching make 16 executions.
    std::int32_t number = 0;
    for (const Case& c : {Case{false, true, "kind 2, BoolsAsChar"}, Case{false, false, "kind 2, bool as BIT"},
                          Case{true, true, "kind 3, BoolsAsChar"}, Case{true, false, "kind 3, bool as BIT"}})
    {
        m_settings.m_useMultipleStatements = c.copiedRows;
        m_settings.m_boolsAsChar = c.boolsAsChar;
        // Without this reset the assignment below would construct the new client while the old one
        // still exists.
        m_client.reset();
        m_backend->Apply(m_settings);
        m_client = std::make_unique<VUDClient>(m_settings, nullptr, nullptr);
        // SQL_C_DEFAULT is only a marker here for the column's natural C type; cTypeOf replaces
        // it, so it never reaches a converter.
        for (const std::int16_t cTypeChoice : {SQL_C_CHAR, SQL_C_DEFAULT})
        {
            // Cell by cell.
            VUDResultSetPtr byCell = Run(++number);
            ASSERT_TRUE(byCell) << c.pins;
            auto cTypeOf = [&](std::size_t in_column)
            { return SQL_C_DEFAULT == cTypeChoice ? columns[in_column].naturalCType : std::int16_t(SQL_C_CHAR); };
            // Indexed by column and then by row, the same shape as the processors' cells, so whole
            // columns can be compared at once.
            std::vector<std::vector<std::string>> expected(columns.size());
            while (byCell->Move(DSI::DSI_DIR_NEXT, 0))
            {
                for (std::uint16_t column = 0; column < columns.size(); ++column)
                {
                    const SqlTypeMetadata& metadata = *byCell->GetSelectColumns()->GetColumn(column)->GetMetadata();
                    AutoPtr<SqlData> value = parts.data.CreateNewSqlData(metadata);
                    (void)byCell->RetrieveData(column, value.Get(), 0, -1);
                    expected[column].push_back(parts.Convert(*value, cTypeOf(column)));
                    // Without this check a type that neither side can convert would pass as equal.
                    EXPECT_NE("no converter", expected[column].back()) << c.pins << ", column " << column;
                }
            }
            // The result set is let go first, then what is left of the execution is discarded and
            // the execution finished, so the client is free for the next Run.
            byCell.reset();
            m_client->DiscardPendingResults(number);
            m_client->FinishExecution(number);

            // In blocks.
            VUDResultSetPtr inBlocks = Run(++number);
            ASSERT_TRUE(inBlocks) << c.pins;
            std::set<std::uint32_t> bound;
            std::vector<std::unique_ptr<SingleValueProcessor>> processors;
            // BulkFetch takes plain pointers while the vector above owns the processors. Each is
            // allocated separately, so its address stays valid as that vector grows.
            std::vector<DSI::IBulkProcessor*> pointers;
            for (std::uint16_t column = 0; column < columns.size(); ++column)
            {
                bound.insert(column);
                processors.push_back(std::make_unique<SingleValueProcessor>(
                    column, *inBlocks->GetSelectColumns()->GetColumn(column)->GetMetadata(), cTypeOf(column)));
                pointers.push_back(processors.back().get());
            }
            // Asked for all columns together: a single one without bulk support would end the test
            // here.
            ASSERT_TRUE(inBlocks->IsBulkFetchSupported(bound)) << c.pins;
            // Five rows in blocks of 3 give 3, then a short block of 2, then 0 for the end of the
            // result.
            EXPECT_EQ(3u, inBlocks->BulkFetch(3, pointers)) << c.pins;
            EXPECT_EQ(2u, inBlocks->BulkFetch(3, pointers)) << c.pins;
            EXPECT_EQ(0u, inBlocks->BulkFetch(3, pointers)) << c.pins;
            for (std::uint16_t column = 0; column < columns.size(); ++column)
            {
                // Compares all five rows of a column in order, so a missing, additional or shifted
                // row fails as well as a differing value.
                EXPECT_EQ(expected[column], processors[column]->cells)
                    << c.pins << ", column " << columns[column].column.name << ", C type " << cTypeOf(column);
            }
            inBlocks.reset();
            m_client->DiscardPendingResults(number);
            m_client->FinishExecution(number);
        }
    }
}
} // namespace single_value_bulk_test
