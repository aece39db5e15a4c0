// Connects to the local test service with the protocol client library (digest login over verified TLS) and runs a
// few queries, printing each result with the column names the service reports. Part of the main job.
#include "libpq/pq_fe.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
const char* Env(const char* in_name)
{
    const char* value = std::getenv(in_name);
    if (nullptr == value || '\0' == *value)
    {
        std::fprintf(stderr, "ovrin_service_query: %s is not set (source the service's service.env)\n", in_name);
        std::exit(2);
    }
    return value;
}

/// Prints one result: a header with each column's name and its schema.table.column origin, then the rows.
bool PrintResult(pg_result* in_result, const char* in_query)
{
    std::printf("\n> %s\n", in_query);
    const ExecStatusType status = PQresultStatus(in_result);
    if (RESULT_TUPLES_OK != status && RESULT_COMMAND_OK != status)
    {
        std::printf("  failed: %s", PQresultErrorMessage(in_result));
        return false;
    }
    if (RESULT_COMMAND_OK == status)
    {
        const std::string rows = PQcmdTuples(in_result);
        std::printf("  ok%s%s\n", rows.empty() ? "" : ", rows: ", rows.c_str());
        return true;
    }
    const int columns = PQnfields(in_result);
    for (int c = 0; c < columns; ++c)
    {
        const std::string table = PQftablename(in_result, c);
        std::printf("%s%s", c ? " | " : "  ", PQfname(in_result, c));
        if (!table.empty())
            std::printf(" [%s.%s.%s%s]", PQfschemaname(in_result, c), table.c_str(), PQfcolumnname(in_result, c),
                        PQfnullable(in_result, c) ? "" : ", not null");
    }
    std::printf("\n");
    for (int r = 0; r < PQntuples(in_result); ++r)
    {
        for (int c = 0; c < columns; ++c)
            std::printf("%s%s", c ? " | " : "  ", PQgetisnull(in_result, r, c) ? "NULL" : PQgetvalue(in_result, r, c));
        std::printf("\n");
    }
    return true;
}
} // namespace

int main()
{
    // The service's certificate names "localhost"; the address is the loopback address it listens on.
    const char* keywords[] = {"host",   "hostaddr", "port",        "user",
                              "password", "dbname", "sslmode",     "sslrootcert",
                              "client_protocol_version", "driver_version", nullptr};
    const char* values[] = {"localhost",           Env("ZELVANE_HOST"),     Env("ZELVANE_PORT"), Env("ZELVANE_USER"),
                            Env("ZELVANE_PASSWORD"), Env("ZELVANE_DATABASE"), "verify-full",       Env("ZELVANE_CA_FILE"),
                            "2",                   "1.0.0",                 nullptr};
    pg_conn* conn = PQconnectdbParams(keywords, values, 0);
    if (CONNECTION_OK != PQstatus(conn))
    {
        std::fprintf(stderr, "ovrin_service_query: connection failed: %s", PQerrorMessage(conn));
        PQfinish(conn);
        return 1;
    }
    std::printf("connected to %s:%s as %s over %s, server protocol version %s\n", PQhost(conn), values[2], values[3],
                PQsslAttribute(conn, "protocol") ? PQsslAttribute(conn, "protocol") : "plain TCP",
                PQparameterStatus(conn, "server_protocol_version") ? PQparameterStatus(conn, "server_protocol_version")
                                                                   : "?");

    const char* queries[] = {
        "SELECT current_user, current_database(), version()",
        "CREATE TEMP TABLE main_job_demo (id integer GENERATED ALWAYS AS IDENTITY, name varchar(32) NOT NULL, "
        "amount numeric(12,2), seen timestamp)",
        "INSERT INTO main_job_demo (name, amount, seen) VALUES ('alpha', 12.50, '2026-01-02 03:04:05'), "
        "('beta', NULL, NULL), ('gamma', -7.25, '1999-12-31 23:59:59')",
        "SELECT id, name, amount, seen, amount * 2 AS doubled FROM main_job_demo ORDER BY id",
        "SHOW zelvane.driver_version",
    };
    bool ok = true;
    for (const char* query : queries)
    {
        pg_result* result = PQexec(conn, query);
        ok = PrintResult(result, query) && ok;
        PQclear(result);
    }
    PQfinish(conn);
    std::printf("\n%s\n", ok ? "all queries succeeded" : "some queries failed");
    return ok ? 0 : 1;
}
