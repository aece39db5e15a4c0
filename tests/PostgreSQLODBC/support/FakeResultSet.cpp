// The fake result sets behind the protocol client's seam.
#include "PostgreSQLODBC/support/FakeResultSet.h"

#include <cstdlib>
#include <mutex>

namespace
{
// Makes and deletes the client's result sets while keeping a log of those made and a count of
// those alive. Create adds to both under one lock and the deleter lowers the count, so clearing
// the log leaves the count right. Row counts and parameter types are read from the borrowed result
// at each call, so it must still exist then.
std::mutex g_madeLock;
std::vector<OvrinTest::MadeResultSet> g_made;
int g_live = 0;
} // namespace

namespace Ovrin
{
namespace PostgreSQLODBC
{
void VUDResultSetDeleter::operator()(VUDResultSet* in_resultSet) const noexcept
{
    if (in_resultSet == nullptr)
        return;
    delete in_resultSet;
    std::lock_guard<std::mutex> lock(g_madeLock);
    --g_live;
}

namespace VUDResultSetSeam
{
VUDResultSetPtr Create(VUDClient& in_client, pg_result* in_result, Support::ILogger*, bool in_describes, bool in_odbc3,
                       std::int32_t in_executionNumber, std::uint64_t in_maxRows)
{
    VUDResultSetPtr made(new VUDResultSet());
    made->client = &in_client;
    made->result = in_result;
    made->describes = in_describes;
    made->odbc3 = in_odbc3;
    made->executionNumber = in_executionNumber;
    made->maxRows = in_maxRows;
    std::lock_guard<std::mutex> lock(g_madeLock);
    g_made.push_back({in_result, in_describes, in_executionNumber, in_maxRows});
    ++g_live;
    return made;
}

std::uint64_t GetRowCount(VUDResultSet& in_resultSet)
{
    const char* text = PQcmdTuples(in_resultSet.result);
    // A command without a row count gives an empty text; all bits set keeps that apart from a real
    // count of 0.
    if (text == nullptr || *text == '\0')
        return ~std::uint64_t(0);
    return std::strtoull(text, nullptr, 10);
}

void AddRowCount(VUDResultSet& in_resultSet, std::uint64_t in_count)
{
    // The first count replaces the "none yet" value, since adding 5 to it would wrap to 4; 5 and
    // then 3 give 8.
    in_resultSet.rowCount = in_resultSet.rowCount == ~std::uint64_t(0) ? in_count : in_resultSet.rowCount + in_count;
}

int GetInputParamNum(VUDResultSet& in_resultSet)
{
    return PQnparams(in_resultSet.result);
}

Oid GetParamOid(VUDResultSet& in_resultSet, int in_index)
{
    return PQparamtype(in_resultSet.result, in_index);
}
} // namespace VUDResultSetSeam
} // namespace PostgreSQLODBC
} // namespace Ovrin

namespace OvrinTest
{
const std::vector<MadeResultSet>& MadeResultSets()
{
    return g_made;
}

void ClearMadeResultSets()
{
    std::lock_guard<std::mutex> lock(g_madeLock);
    g_made.clear();
}

int LiveResultSets()
{
    std::lock_guard<std::mutex> lock(g_madeLock);
    return g_live;
}
} // namespace OvrinTest
