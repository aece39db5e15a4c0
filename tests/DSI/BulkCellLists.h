// The checked-in lists of the bulk converter tables' cells (tests/DSI/golden/bulk-cells.txt, the reference row
// lists) and of the cells no builder makes yet (bulk-unbuilt-cells.txt), read for the whole-table tests.
#pragma once

#include "DSI/IConnection.h"
#include "DSI/SqlToCBulkCells.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace OvrinTest
{
/// The C type codes of a list such as "0-14,16,17" as bits ("-" is none).
inline std::uint64_t ParseBulkCellCodes(const std::string& in_list)
{
    std::uint64_t cells = 0;
    if ("-" == in_list)
        return cells;
    std::stringstream items(in_list);
    std::string item;
    while (std::getline(items, item, ','))
    {
        const std::size_t dash = item.find('-');
        const int first = std::stoi(item.substr(0, dash));
        const int last = std::string::npos == dash ? first : std::stoi(item.substr(dash + 1));
        for (int c = first; c <= last; ++c)
            cells |= std::uint64_t{1} << c;
    }
    return cells;
}

/// The lines of a list file under tests/DSI/golden without comments and blank lines, split at blanks.
inline std::vector<std::vector<std::string>> ReadBulkCellFile(const std::string& in_name)
{
    const std::string path = std::string(BesideTestProgram(OVRIN_TEST_SOURCE_DIR)) + "/DSI/golden/" + in_name;
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty() || '#' == line[0])
            continue;
        std::stringstream fields(line);
        std::vector<std::string>& words = lines.emplace_back();
        for (std::string word; fields >> word;)
            words.push_back(word);
    }
    return lines;
}

/// SQL type code -> the C types of its cells that no builder of the table ("driver" or "default") makes yet.
inline std::map<int, std::uint64_t> ReadUnbuiltBulkCells(const std::string& in_table)
{
    std::map<int, std::uint64_t> unbuilt;
    for (const std::vector<std::string>& words : ReadBulkCellFile("bulk-unbuilt-cells.txt"))
    {
        EXPECT_EQ(3u, words.size());
        if (3 == words.size() && in_table == words[0])
            unbuilt[std::stoi(words[1])] |= ParseBulkCellCodes(words[2]);
    }
    return unbuilt;
}

/// Asks the factory for every pair of SQL types in_first to in_last and C types 0 to 37 (C DEFAULT as the SQL type's
/// default C type), with descriptions made by the connection's factories: a converter must come for each cell of the
/// reference lists that the table ("driver" or "default") does not list as unbuilt, and none for any other pair.
/// Returns the number of converters made.
inline int CheckBulkTableAnswers(Ovrin::Support::ISqlToCBulkConverterFactory& in_factory,
                                 Ovrin::DSI::IConnection& in_connection, const std::string& in_table, int in_first,
                                 int in_last)
{
    using namespace Ovrin::Support;
    const std::map<int, std::uint64_t> unbuilt = ReadUnbuiltBulkCells(in_table);
    const auto built = [&](int in_sqlType, int in_cType)
    {
        const auto row = unbuilt.find(in_sqlType);
        const bool listed = row != unbuilt.end() && 0 != (row->second >> in_cType & 1);
        return Ovrin::DSI::HasSqlToCBulkCell(static_cast<TDWType>(in_sqlType), static_cast<TDWType>(in_cType)) &&
               !listed;
    };
    RecordingWarningListener listener;
    int made = 0;
    for (int s = in_first; s <= in_last; ++s)
    {
        const TDWType sqlType = static_cast<TDWType>(s);
        const std::int16_t sqlCode = TypeConversionInfo::GetSqlTypeForTDWType(sqlType);
        AutoPtr<SqlTypeMetadata> source = in_connection.GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(
            0 == sqlCode ? std::int16_t{12} : sqlCode, TDW_SQL_UTINYINT == sqlType || TDW_SQL_USMALLINT == sqlType ||
                                                           TDW_SQL_UINTEGER == sqlType || TDW_SQL_UBIGINT == sqlType);
        source->SetTDWType(sqlType);
        for (int c = 0; c <= TDW_LAST_C_TYPE; ++c)
        {
            const TDWType cType = static_cast<TDWType>(c);
            const std::int16_t cCode = TypeConversionInfo::GetSqlTypeForTDWType(cType);
            AutoPtr<SqlCTypeMetadata> target =
                in_connection.GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(0 == cCode ? 1 : cCode);
            target->SetTDWType(cType);
            if (TDW_C_DEFAULT == cType && s >= TDW_SQL_NOTYPE)
            {
                EXPECT_ANY_THROW(in_factory.Create(*source, *target, listener)) << s << " has no default C type";
                continue;
            }
            const int lookedUp =
                TDW_C_DEFAULT == cType ? in_connection.GetTypeConversionInfo()->GetCDefaultType(sqlType) : c;
            const bool expected = TDW_C_DEFAULT == cType ? built(s, lookedUp) : built(s, c);
            const bool answered = !in_factory.Create(*source, *target, listener).IsNull();
            EXPECT_EQ(expected, answered) << in_table << " table, SQL type " << s << ", C type " << c;
            made += answered ? 1 : 0;
        }
    }
    return made;
}
} // namespace OvrinTest
