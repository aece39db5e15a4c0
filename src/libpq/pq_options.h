// Connection options: the constant option table behind every option list, keyword/value arrays, connection texts
// and URIs, defaults, copying the options into a connection and freeing them there.
#pragma once

#include "libpq/pq_expbuffer.h"
#include "libpq/pq_fe.h"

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

// Option lists: parsed from keyword/value arrays (a dbname value may hold a connection text or URI when
// expand_dbname is set) or from one connection text or URI; completed with defaults when use_defaults is set.
// Null with the reason appended.
PQconninfoOption* conninfo_array_parse(const char* const* keywords, const char* const* values, PQExpBuffer errorMessage,
                                       bool use_defaults, int expand_dbname);
PQconninfoOption* parse_connection_string(const char* conninfo, PQExpBuffer errorMessage, bool use_defaults);
// Whether the text is a URI or a keyword/value text (holds "=").
bool recognized_connection_string(const char* connstr);
// The length of the URI designator the text starts with; 0 when none.
int uri_prefix_length(const char* connstr);
// Fills unset options from the service file, the environment, the compiled-in defaults and the account.
bool conninfo_add_defaults(PQconninfoOption* options, PQExpBuffer errorMessage);
// An option list with no values.
PQconninfoOption* conninfo_init(PQExpBuffer errorMessage);
PQconninfoOption* conninfo_find(PQconninfoOption* connOptions, const char* keyword);
const char* conninfo_getval(PQconninfoOption* connOptions, const char* keyword);
PQconninfoOption* conninfo_storeval(PQconninfoOption* connOptions, const char* keyword, const char* value,
                                    PQExpBuffer errorMessage, bool ignoreMissing, bool uri_decode);
// A percent-decoded heap copy; null with the reason appended ("%00" is refused).
char* conninfo_uri_decode(const char* str, PQExpBuffer errorMessage);

// Copies the list's values into the connection's option fields; false with "out of memory" appended.
bool fillPGconn(pg_conn* conn, PQconninfoOption* connOptions);
// Frees every option string of the connection, overwriting the secret ones with zero bytes first.
void pqFreeConnOptions(pg_conn* conn);
// An integer option value (trailing white space allowed); false with the reason appended.
bool parse_int_param(const char* value, int* result, pg_conn* conn, const char* context);
