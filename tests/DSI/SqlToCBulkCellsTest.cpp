// The cells of the bulk tables: the row specs against the reference row lists, transcribed apart
// (golden/bulk-cells.txt), and the unbuilt list against them.
#include "DSI/SqlToCBulkCells.h"

#include "BulkCellLists.h"

#include <gtest/gtest.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
// Every SQL type's row holds exactly the C types the lists give, as many as they count.
TEST(SqlToCBulkCellsTest, RowSpecsAreTheReferenceRowLists)
{
    const std::vector<std::vector<std::string>> lines = ReadBulkCellFile("bulk-cells.txt");
    ASSERT_EQ(SQL_TO_C_BULK_ROW_COUNT, lines.size());
    for (const std::vector<std::string>& words : lines)
    {
        ASSERT_EQ(3u, words.size());
        const TDWType sqlType = static_cast<TDWType>(std::stoi(words[0]));
        const std::uint64_t cells = ParseBulkCellCodes(words[1]);
        EXPECT_EQ(cells, GetSqlToCBulkRow(sqlType).cells) << "SQL type " << sqlType;
        EXPECT_EQ(std::stoi(words[2]), __builtin_popcountll(cells)) << "the count of SQL type " << sqlType;
        for (int c = 0; c < 64; ++c)
            EXPECT_EQ(c < SQL_TO_C_BULK_COLUMN_COUNT && (cells >> c & 1),
                      HasSqlToCBulkCell(sqlType, static_cast<TDWType>(c)))
                << sqlType << " " << c;
    }
    EXPECT_FALSE(HasSqlToCBulkCell(static_cast<TDWType>(38), TDW_C_CHAR));
    EXPECT_FALSE(HasSqlToCBulkCell(TDW_C_CHAR, TDW_C_CHAR));
}

// The unbuilt list names only cells of the tables, each at most once per table.
TEST(SqlToCBulkCellsTest, UnbuiltCellsAreCellsOfTheTables)
{
    for (const char* table : {"driver", "default"})
    {
        for (const auto& [sqlType, cells] : ReadUnbuiltBulkCells(table))
            EXPECT_EQ(0u, cells & ~GetSqlToCBulkRow(static_cast<TDWType>(sqlType)).cells) << table << " " << sqlType;
    }
}
} // namespace
