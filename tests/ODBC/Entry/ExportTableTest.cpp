// The export table and the asynchronous configuration, each checked whole.
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/CInterface/AsyncConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace
{
using namespace Ovrin::ODBC;

/// The SQL_API ids of the one function list.
std::set<int> KnownFunctionIds()
{
    // The function list is a series of macro calls, so defining the macro as an insert and
    // including the list turns each entry into one statement here. A set is enough because only
    // membership is asked for.
    std::set<int> ids;
#define SQL_API_FUNCTION(ID, NAME, SUPPORTED, ODBC2_ONLY, ODBC3_ID) ids.insert(ID);
#include "ODBC/Connection/ODBCFunctions.def"
    return ids;
}

TEST(ExportTable, NinetyExportsOfTheFunctionListWithTheirTwins)
{
    const std::set<int> known = KnownFunctionIds();
    std::set<std::string> names;
    int wide = 0;
    int ansi = 0;
    for (const ExportRow& row : EXPORT_TABLE)
    {
        SCOPED_TRACE(row.name);
        const std::string name = row.name;
        EXPECT_TRUE(names.insert(name).second) << "listed twice";
        // Searching backwards from position 0 can only match at the very start, so 0 means the
        // name begins with "SQL".
        EXPECT_EQ(0u, name.rfind("SQL", 0));
        EXPECT_TRUE(known.count(row.apiId)) << "not an id of the function list";
        if (ExportRow::WIDE == row.width)
        {
            ++wide;
            EXPECT_EQ('W', name.back());
            // The ANSI twin: the same name without W, the same id, handle and road.
            const std::string twin = name.substr(0, name.size() - 1);
            // A row named SQLDriverConnectW, for example, looks for one named SQLDriverConnect.
            const auto it = std::find_if(EXPORT_TABLE.begin(), EXPORT_TABLE.end(),
                                         [&](const ExportRow& in_row) { return twin == in_row.name; });
            // The iterator is dereferenced right below, so a missing twin has to end the test
            // here.
            ASSERT_NE(EXPORT_TABLE.end(), it);
            EXPECT_EQ(ExportRow::ANSI, it->width);
            EXPECT_EQ(row.apiId, it->apiId);
            EXPECT_EQ(row.handle, it->handle);
            EXPECT_EQ(row.road, it->road);
            EXPECT_EQ(row.defined, it->defined);
        }
        if (ExportRow::ANSI == row.width)
            ++ansi;
    }
    // Names are counted after duplicates fall out. With 31 wide and 31 ANSI rows, 28 remain that
    // have neither width.
    EXPECT_EQ(90u, names.size());
    EXPECT_EQ(31, wide);
    // Each wide row has its own ANSI twin, so equal counts also prove that no ANSI row lacks a
    // wide one.
    EXPECT_EQ(31, ansi);
    // Every function id SQLGetFunctions reports as supported is exported, but SQLDataSources and SQLDrivers, which
    // the driver manager implements.
    std::set<int> exportedIds;
    // Twins share an id, so both rows of a pair collapse into one entry of the set.
    for (const ExportRow& row : EXPORT_TABLE)
        exportedIds.insert(row.apiId);
    std::set<int> supported;
#define SQL_API_FUNCTION(ID, NAME, SUPPORTED, ODBC2_ONLY, ODBC3_ID)                                                    \
    if (SUPPORTED)                                                                                                     \
        supported.insert(ID);
#include "ODBC/Connection/ODBCFunctions.def"
    for (int id : exportedIds)
    {
        // SQLSetPos is exempt in this direction: it may be exported without being reported as
        // supported.
        if (SQL_API_SQLSETPOS != id)
        {
            EXPECT_TRUE(supported.count(id)) << "exported id " << id << " is not reported";
        }
    }
    for (int id : supported)
    {
        if (SQL_API_SQLDATASOURCES != id && SQL_API_SQLDRIVERS != id)
        {
            EXPECT_TRUE(exportedIds.count(id)) << "reported id " << id << " is not exported";
        }
    }
}

TEST(AsyncConfig, FifteenTaskClassesMayBePosted)
{
    // The execution and fetch tasks and the eleven catalog tasks; every other class runs synchronously.
    const std::set<TaskIndex> posted{TaskIndex::SQLExecDirectTask,
                                     TaskIndex::SQLExecuteTask,
                                     TaskIndex::SQLFetchScrollTask,
                                     TaskIndex::SQLFetchTask,
                                     TaskIndex::SQLColumnPrivilegesTask,
                                     TaskIndex::SQLColumnsTask,
                                     TaskIndex::SQLForeignKeysTask,
                                     TaskIndex::SQLGetTypeInfoTask,
                                     TaskIndex::SQLPrimaryKeysTask,
                                     TaskIndex::SQLProcedureColumnsTask,
                                     TaskIndex::SQLProceduresTask,
                                     TaskIndex::SQLSpecialColumnsTask,
                                     TaskIndex::SQLStatisticsTask,
                                     TaskIndex::SQLTablePrivilegesTask,
                                     TaskIndex::SQLTablesTask};
    // Four execution and fetch classes and eleven catalog classes make 15. A class listed twice
    // would vanish in the set and show here.
    ASSERT_EQ(15u, posted.size());
    for (std::size_t i = 0; i < AsyncConfig::TASK_CLASS_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        const bool allowed = posted.count(static_cast<TaskIndex>(i)) != 0;
        EXPECT_EQ(allowed ? AsyncConfig::ALLOW_ASYNC : 0u, AsyncConfig::DEFAULT_CONFIG[i]);
        // The live table must still equal the defaults, so a test that changes an entry has to put
        // it back, as the connection fixture does in its TearDown.
        EXPECT_EQ(AsyncConfig::DEFAULT_CONFIG[i], AsyncConfig::s_asyncConfig[i]);
    }
    // The configuration is indexed by these enumerator values, so adding or moving a class ahead
    // of them shifts every later entry; the two fixed positions make that visible.
    EXPECT_EQ(26u, static_cast<std::size_t>(TaskIndex::SQLSetConnectAttrTask));
    EXPECT_EQ(31u, static_cast<std::size_t>(TaskIndex::SQLTablesTask));
}
} // namespace
