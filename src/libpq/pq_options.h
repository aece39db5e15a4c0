// The constant option table behind every option list, and the freeing of a connection's option strings.
#pragma once

struct pg_conn;

struct PqOptionRow
{
    const char* keyword;
    const char* envvar;   // environment variable, or null
    const char* compiled; // compiled-in default, or null
    const char* label;
    const char* dispchar; // "" ordinary, "*" secret, "D" debugging option
    int dispsize;
    long connofs; // offset of the pg_conn field; -1 when there is none
    bool secret;  // zeroed before it is freed
};

constexpr int PQ_CONNINFO_OPTION_COUNT = 50;

// The table rows followed by a row whose keyword is null.
extern const PqOptionRow PQ_CONNINFO_OPTIONS[];

// Frees every option string of the connection, overwriting the secret ones with zero bytes first.
void pqFreeConnOptions(pg_conn* conn);
