// Fuzz target: random backend byte streams through the message parser and the result accessors.
// The first input byte chooses the connection's settings (with 16, the command carries a close kept for it, whose
// answers the stream must give first); the rest is what the server sent. Property: every
// parameter the connection keeps was reported by a ParameterStatus whose two strings fill it exactly (a refused
// message sets nothing).
#include "../FuzzRequire.h"
#include "libpq/pq_buffers.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_port.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>

namespace
{
void ignoreNotice(void*, const char*) {}

// Reads everything a result offers, so that every accessor meets what the parser built.
void touch(pg_result* res)
{
    size_t sink = 0;
    sink += strlen(PQresultErrorMessage(res));
    sink += strlen(PQcmdTuples(res));
    for (const char code : {'S', 'C', 'M', 'P', 'q'})
    {
        const char* f = PQresultErrorField(res, code);
        sink += f != nullptr ? strlen(f) : 0;
    }
    int nfields = PQnfields(res);
    for (int c = 0; c < nfields; c++)
    {
        const char* names[] = {PQfname(res, c), PQfschemaname(res, c), PQftablename(res, c), PQfcolumnname(res, c),
                               PQfcatalogname(res, c)};
        for (const char* n : names)
            sink += n != nullptr ? strlen(n) : 0;
        sink += PQftype(res, c) + PQfnullable(res, c) + PQfincrementable(res, c);
    }
    int ntuples = PQntuples(res);
    for (int r = 0; r < ntuples && r < 64; r++)
    {
        for (int c = 0; c < nfields; c++)
            sink += PQgetCell(res, r, c).len >= 0 ? strlen(PQgetvalue(res, r, c)) : 0;
    }
    for (int p = 0; p < PQnparams(res); p++)
        sink += PQparamtype(res, p);
    // Keep the reads from being optimised away.
    static volatile size_t s_total;
    s_total = s_total + sink;
}
// The name and value pairs of the stream's ParameterStatus messages whose body is exactly two strings, each ended by
// its terminator: the only reports the parser may keep.
std::set<std::pair<std::string, std::string>> wellFormedReports(const uint8_t* data, size_t size)
{
    std::set<std::pair<std::string, std::string>> reports;
    size_t pos = 0;
    while (pos + 5 <= size)
    {
        const uint32_t len = (static_cast<uint32_t>(data[pos + 1]) << 24) |
                             (static_cast<uint32_t>(data[pos + 2]) << 16) |
                             (static_cast<uint32_t>(data[pos + 3]) << 8) | data[pos + 4];
        if (len < 4 || len - 4 > size - pos - 5)
            break;
        const std::string body(reinterpret_cast<const char*>(data + pos + 5), len - 4);
        const size_t first = body.find('\0');
        if (data[pos] == 'S' && first != std::string::npos && body.find('\0', first + 1) == body.size() - 1)
            reports.emplace(body.substr(0, first), body.substr(first + 1, body.size() - first - 2));
        pos += 1 + len;
    }
    return reports;
}
} // namespace

// True when a message of the stream claims more than a megabyte. Such a claim makes the parser reserve that much
// input space up front (up to 2 GB), which only slows the fuzzer down; the path is covered by the unit tests.
static bool claimsHugeMessage(const uint8_t* data, size_t size)
{
    size_t pos = 0;
    while (pos + 5 <= size)
    {
        uint32_t len = (static_cast<uint32_t>(data[pos + 1]) << 24) | (static_cast<uint32_t>(data[pos + 2]) << 16) |
                       (static_cast<uint32_t>(data[pos + 3]) << 8) | data[pos + 4];
        if (len > (1u << 20))
            return true;
        if (len < 4)
            return false;
        pos += 1 + len;
    }
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20) || claimsHugeMessage(data + 1, size - 1))
        return 0;
    const uint8_t settings = data[0];
    pg_conn* conn = makeEmptyPGconn();
    if (conn == nullptr)
        return 0;
    conn->status = CONNECTION_OK;
    conn->server_protocol_version = strdup((settings & 1) != 0 ? "1" : "0");
    conn->client_encoding_id = (settings >> 2) % PG_ENCODING_COUNT;
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);

    // No socket: the command is recorded and the server's bytes are placed in the input buffer by hand.
    const char* query = (settings & 4) != 0 ? "SELECT 1,\n\tx\r\nFROM t" : "SELECT \xe4\xb8\x80, 'a' -- long";
    if ((settings & 16) != 0)
        (void)PQdeferClose(conn, 'S', "PGODBCStmt-1");
    bool queued = (settings & 8) != 0 ? PQsendQueryParams(conn, query, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1
                                      : PQsendQuery(conn, query) == 1;
    if (queued && (settings & 2) != 0)
        PQsetSingleRowMode(conn);
    if (pqCheckInBufferSpace(size - 1, conn) == 0)
    {
        memcpy(conn->inBuffer, data + 1, size - 1);
        conn->inStart = conn->inCursor = 0;
        conn->inEnd = static_cast<int>(size - 1);
    }
    for (int i = 0; i < 100000; i++)
    {
        pg_result* res = PQgetResult(conn);
        if (res == nullptr)
            break;
        touch(res);
        PQclear(res);
    }
    const auto reports = wellFormedReports(data + 1, size - 1);
    for (const pgParameterStatus* p = conn->pstatus; p != nullptr; p = p->next)
        OvrinFuzz::Require(reports.count({p->name, p->value}) == 1,
                           "a parameter the connection keeps came from a whole ParameterStatus message");
    PQfinish(conn);
    return 0;
}
