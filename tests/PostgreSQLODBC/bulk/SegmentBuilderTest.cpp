// Column-segment builders: the cell builders' entries, the builder chosen for each type, both iterators, and the
// storage kept between blocks.
#include "PostgreSQLODBC/DataEngine/Bulk/BuildColumnSegment.h"
#include "PostgreSQLODBC/DataEngine/Bulk/ColumnSegmentBuilder.h"
#include "PostgreSQLODBC/bulk/BulkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::COLUMN_SEGMENT_NULL_LENGTH;
using Ovrin::Support::DataLengthColumn;

namespace segment_builder_test
{
/// The entry as text, "<NULL>" for the NULL length.
std::string Show(const DataLengthColumn& in_entry)
{
    if (COLUMN_SEGMENT_NULL_LENGTH == in_entry.length)
        return "<NULL>";
    return std::string(static_cast<const char*>(in_entry.data), static_cast<std::size_t>(in_entry.length));
}

enum CellKind
{
    PLAIN,
    BOOL_AS_CHAR,
    DATE,
    TIMESTAMP
};

DataLengthColumn Build(CellKind in_kind, const VUDCell& in_cell)
{
    switch (in_kind)
    {
    case PLAIN:
        return CellBuilder::Build(in_cell);
    case BOOL_AS_CHAR:
        return BoolAsCharCellBuilder::Build(in_cell);
    case DATE:
        return DateTimeCellBuilder<false>::Build(in_cell);
    default:
        return DateTimeCellBuilder<true>::Build(in_cell);
    }
}

// Each cell builder on typical and edge cells. The text is read only within the cell's length: the buffer
// behind a short cell may go on with bytes that must not be looked at.
TEST(VUDCellBuilders, EntriesTable)
{
    struct Case
    {
        CellKind kind;
        const char* buffer; // the bytes behind the cell
        std::int64_t length;
        bool isNull;
        const char* expected;
        bool pointsIntoCell; // the entry points at the cell's own bytes
    };
    const Case cases[] = {
        {PLAIN, "abc", 3, false, "abc", true},
        {PLAIN, "", 0, false, "", true},        // empty is not NULL
        {PLAIN, "x", 0, true, "<NULL>", false}, // NULL
        {BOOL_AS_CHAR, "t", 1, false, "1", false},
        {BOOL_AS_CHAR, "1", 1, false, "1", false},
        {BOOL_AS_CHAR, "f", 1, false, "0", false},
        {BOOL_AS_CHAR, "0", 1, false, "0", false},
        {BOOL_AS_CHAR, "t", 0, true, "<NULL>", false},
        {BOOL_AS_CHAR, "t", 0, false, "0", false}, // an empty text is not read
        {DATE, "infinity", 8, false, "9999-12-31", false},
        {DATE, "-infinity", 9, false, "9999-01-01 BC", false},
        {DATE, "2024-02-29", 10, false, "2024-02-29", true},
        {DATE, "infinity", 0, true, "<NULL>", false},
        {DATE, "infinity", 3, false, "inf", true}, // only four bytes and more are compared
        {DATE, "-infinity", 2, false, "-i", true},
        {TIMESTAMP, "infinity", 8, false, "9999-12-31 23:59:59", false},
        {TIMESTAMP, "-infinity", 9, false, "9999-01-01 00:00:00 BC", false},
        {TIMESTAMP, "2024-02-29 10:11:12.5", 21, false, "2024-02-29 10:11:12.5", true},
        {TIMESTAMP, "-infinity", 3, false, "-in", true},
        {TIMESTAMP, "infi", 4, false, "9999-12-31 23:59:59", false}, // exactly four bytes
    };
    for (const Case& c : cases)
    {
        const std::string buffer = c.buffer; // a buffer of its own, never one of the builders' constants
        const DataLengthColumn entry = Build(c.kind, VUDCell{buffer.c_str(), c.length, c.isNull});
        EXPECT_EQ(c.expected, Show(entry)) << c.kind << " " << c.buffer << " " << c.length;
        EXPECT_EQ(c.pointsIntoCell, entry.data == buffer.c_str()) << c.kind << " " << c.buffer << " " << c.length;
    }
}

// The builder for each type code, for both row sources; types without builder give none.
TEST(VUDBuildColumnSegment, BuilderByType)
{
    using namespace Ovrin::Support;
    VUDCopiedRows rows = {{{"t", true}}, {{"f", true}}, {{"", false}}, {{"infinity", true}}};
    pg_result* result = bulk_test::MakeBulkResult(1, {{"t"}, {"f"}, {std::nullopt}, {"infinity"}});
    struct Case
    {
        TDWType type;
        std::int16_t sourceType;
        const char* expected; // rows joined by '|', "" when the type has no builder
    };
    const Case cases[] = {
        {TDW_SQL_VARCHAR, 12, "t|f|<NULL>|infinity"},
        {TDW_SQL_VARCHAR, VUD_BOOL_AS_CHAR_SOURCE_TYPE, "1|0|<NULL>|0"}, // bool shown as characters
        {TDW_SQL_SINTEGER, 4, "t|f|<NULL>|infinity"},
        {TDW_SQL_GUID, 0, "t|f|<NULL>|infinity"},
        {TDW_SQL_TYPE_TIME, 0, "t|f|<NULL>|infinity"},
        {TDW_SQL_BIT, 0, "1|0|<NULL>|0"},
        {TDW_SQL_TYPE_DATE, 0, "t|f|<NULL>|9999-12-31"},
        {TDW_SQL_TYPE_TIMESTAMP, 0, "t|f|<NULL>|9999-12-31 23:59:59"},
        {TDW_SQL_STINYINT, 0, ""},
        {TDW_SQL_UTINYINT, 0, ""},
        {TDW_SQL_INTERVAL_DAY, 0, ""},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, 0, ""},
        {TDW_C_CHAR, 0, ""},
        {TDW_SQL_NOTYPE, 0, ""},
    };
    for (const bool copied : {false, true})
    {
        VUDRowSource source;
        if (copied)
            source.copied = &rows;
        else
            source.result = result;
        for (const Case& c : cases)
        {
            std::unique_ptr<ColumnSegmentBuilder> builder(BuildColumnSegment(source, c.type, c.sourceType, 0));
            if ('\0' == c.expected[0])
            {
                EXPECT_EQ(nullptr, builder) << c.type;
                continue;
            }
            ASSERT_NE(nullptr, builder) << c.type;
            builder->SetRequestedRowCount(10);
            builder->SetStartRow(0);
            builder->PopulateColumnSegment();
            bulk_test::RecordingProcessor processor(0);
            processor.Process(builder->GetPopulatedColumnSegment());
            std::string joined;
            for (const std::string& row : processor.rows)
                joined += (joined.empty() ? "" : "|") + row;
            EXPECT_EQ(c.expected, joined) << c.type << " copied " << copied;
            EXPECT_EQ(4u, builder->GetPopulatedRowCount()) << c.type;
        }
    }
    PQclear(result);
}

// Entries point into the protocol text; blocks start where asked and stop at the last row; the storage of a large
// block stays for smaller ones.
TEST(VUDColumnSegmentBuilders, BlocksOverAProtocolResult)
{
    pg_result* result =
        bulk_test::MakeBulkResult(2, {{"a", "0"}, {"b", "1"}, {std::nullopt, "2"}, {"d", "3"}, {"e", "4"}});
    StringColumnSegmentBuilder<TupleColumnarIterator, CellBuilder> builder(TupleColumnarIterator(result, 0));
    struct Block
    {
        std::uint64_t start;
        std::uint64_t rows;
        const char* expected;
    };
    const Block blocks[] = {
        {0, 2, "a|b"}, {2, 2, "<NULL>|d"}, {4, 2, "e"}, {5, 2, ""}, {9, 1, ""}, {0, 0, ""}, {1, 100, "b|<NULL>|d|e"},
    };
    for (const Block& b : blocks)
    {
        builder.SetStartRow(b.start);
        builder.SetRequestedRowCount(b.rows);
        builder.PopulateColumnSegment();
        const auto& segment =
            static_cast<const Ovrin::Support::DataLengthColumnSegment&>(builder.GetPopulatedColumnSegment());
        std::string joined;
        for (std::uint64_t i = 0; i < segment.rowCount; ++i)
        {
            joined += (0 == i ? "" : "|") + Show(segment.columns[i]);
            if (COLUMN_SEGMENT_NULL_LENGTH != segment.columns[i].length)
            {
                EXPECT_EQ(PQgetvalue(result, static_cast<int>(b.start + i), 0), segment.columns[i].data)
                    << "not pointing into the result";
            }
        }
        EXPECT_EQ(b.expected, joined) << b.start << "+" << b.rows;
        EXPECT_EQ(segment.rowCount, builder.GetPopulatedRowCount());
    }
    EXPECT_GE(builder.GetCapacity(), 100u) << "the storage of the largest block is kept";
    PQclear(result);
}
} // namespace segment_builder_test
