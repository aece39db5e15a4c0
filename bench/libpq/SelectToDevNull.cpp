// Runs one query with the protocol client library and writes every value unaligned ("|" between columns, a line
// per row, nothing for NULL) to standard output, as psql -At does.
// Usage: bench_libpq_select <connection text> <query>
#include "libpq/pq_fe.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s <connection text> <query>\n", argv[0]);
        return 2;
    }
    const char* keys[] = {"dbname", nullptr};
    const char* values[] = {argv[1], nullptr};
    pg_conn* conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK)
    {
        fprintf(stderr, "%s", PQerrorMessage(conn));
        PQfinish(conn);
        return 1;
    }
    pg_result* res = PQexec(conn, argv[2]);
    if (PQresultStatus(res) != RESULT_TUPLES_OK)
    {
        fprintf(stderr, "%s", PQresultErrorMessage(res));
        PQclear(res);
        PQfinish(conn);
        return 1;
    }
    const int rows = PQntuples(res);
    const int cols = PQnfields(res);
    pg_cell** iter = PQgetRowIter(res);
    std::string out;
    out.reserve(1 << 20);
    for (int r = 0; r < rows; r++)
    {
        const pg_cell* row = iter[r];
        for (int c = 0; c < cols; c++)
        {
            if (c > 0)
                out.push_back('|');
            if (row[c].len > 0)
                out.append(row[c].value, static_cast<size_t>(row[c].len));
        }
        out.push_back('\n');
        if (out.size() >= (1 << 20) - 4096)
        {
            if (write(STDOUT_FILENO, out.data(), out.size()) < 0)
                return 1;
            out.clear();
        }
    }
    if (!out.empty() && write(STDOUT_FILENO, out.data(), out.size()) < 0)
        return 1;
    PQclear(res);
    PQfinish(conn);
    return 0;
}
