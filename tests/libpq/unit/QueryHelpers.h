// The parser and query tests' shared steps: a simple query the test's server answers, and clearing its results.
#pragma once

#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"

#include <string>
#include <vector>

namespace LibpqTest
{
// Sends a simple query, lets the server answer with `reply`, and collects every result.
inline std::vector<pg_result*> runQuery(SocketPairConn& t, const char* sql, const std::string& reply)
{
    std::vector<pg_result*> results;
    if (PQsendQuery(t.conn, sql) != 1)
        return results;
    t.serverSends(reply);
    while (pg_result* res = PQgetResult(t.conn))
        results.push_back(res);
    return results;
}

// Clears every result of the list and empties it.
inline void clearAll(std::vector<pg_result*>& results)
{
    for (pg_result* r : results)
        PQclear(r);
    results.clear();
}
} // namespace LibpqTest
