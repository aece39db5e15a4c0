// Connection options: the option table, keyword/value arrays, keyword/value connection text, URIs, defaults,
// and copying the options into a connection.
#include "libpq/pq_options.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_option_files.h"
#include "libpq/pq_secret.h"

#include <ctype.h>
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

const PqOptionRow PQ_CONNINFO_OPTIONS[] = {
#define PQ_OFFSET_FIELD(KEYWORD) static_cast<long>(offsetof(pg_conn, KEYWORD))
#define PQ_OFFSET_SECRET(KEYWORD) static_cast<long>(offsetof(pg_conn, KEYWORD))
#define PQ_OFFSET_NONE(KEYWORD) -1L
#define PQ_SECRET_FIELD false
#define PQ_SECRET_SECRET true
#define PQ_SECRET_NONE false
#define PQ_CONNINFO_OPTION(KEYWORD, ENVVAR, DEFAULT, LABEL, DISPCHAR, DISPSIZE, KIND)                                  \
    {#KEYWORD, ENVVAR, DEFAULT, LABEL, DISPCHAR, DISPSIZE, PQ_OFFSET_##KIND(KEYWORD), PQ_SECRET_##KIND},
#include "libpq/pq_conninfo_options.def"
#undef PQ_OFFSET_FIELD
#undef PQ_OFFSET_SECRET
#undef PQ_OFFSET_NONE
#undef PQ_SECRET_FIELD
#undef PQ_SECRET_SECRET
#undef PQ_SECRET_NONE
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0, -1L, false},
};
static_assert(sizeof(PQ_CONNINFO_OPTIONS) / sizeof(PQ_CONNINFO_OPTIONS[0]) == PQ_CONNINFO_OPTION_COUNT + 1);

namespace
{
constexpr char URI_DESIGNATOR[] = "postgresql://";
constexpr char SHORT_URI_DESIGNATOR[] = "postgres://";

bool isSecretOption(int index)
{
    return PQ_CONNINFO_OPTIONS[index].secret || strcmp(PQ_CONNINFO_OPTIONS[index].dispchar, "*") == 0;
}

PQconninfoOption* conninfo_parse(const char* conninfo, PQExpBuffer errorMessage, bool use_defaults)
{
    PQconninfoOption* options = conninfo_init(errorMessage);
    if (options == nullptr)
        return nullptr;
    const size_t buflen = strlen(conninfo) + 1; // the text may hold a password
    char* buf = strdup(conninfo);
    if (buf == nullptr)
    {
        appendPQExpBufferStr(errorMessage, "out of memory\n");
        PQconninfoFree(options);
        return nullptr;
    }
    char* cp = buf;
    while (*cp != '\0')
    {
        if (isspace(static_cast<unsigned char>(*cp)))
        {
            cp++;
            continue;
        }
        // The keyword runs up to white space or "=".
        char* pname = cp;
        while (*cp != '\0')
        {
            if (*cp == '=')
                break;
            if (isspace(static_cast<unsigned char>(*cp)))
            {
                *cp++ = '\0';
                while (*cp != '\0' && isspace(static_cast<unsigned char>(*cp)))
                    cp++;
                break;
            }
            cp++;
        }
        if (*cp != '=')
        {
            appendPQExpBuffer(errorMessage, "missing \"=\" after \"%s\" in connection info string\n", pname);
            PQconninfoFree(options);
            pqFreeSecret(buf, buflen);
            return nullptr;
        }
        *cp++ = '\0';
        while (*cp != '\0' && isspace(static_cast<unsigned char>(*cp)))
            cp++;

        char* pval = cp;
        if (*cp != '\'')
        {
            char* cp2 = pval;
            while (*cp != '\0')
            {
                if (isspace(static_cast<unsigned char>(*cp)))
                {
                    *cp++ = '\0';
                    break;
                }
                if (*cp == '\\')
                {
                    cp++;
                    if (*cp != '\0')
                        *cp2++ = *cp++;
                }
                else
                    *cp2++ = *cp++;
            }
            *cp2 = '\0';
        }
        else
        {
            char* cp2 = pval;
            cp++;
            for (;;)
            {
                if (*cp == '\0')
                {
                    appendPQExpBufferStr(errorMessage, "unterminated quoted string in connection info string\n");
                    PQconninfoFree(options);
                    pqFreeSecret(buf, buflen);
                    return nullptr;
                }
                if (*cp == '\\')
                {
                    cp++;
                    if (*cp != '\0')
                        *cp2++ = *cp++;
                    continue;
                }
                if (*cp == '\'')
                {
                    *cp2 = '\0';
                    cp++;
                    break;
                }
                *cp2++ = *cp++;
            }
        }
        if (conninfo_storeval(options, pname, pval, errorMessage, false, false) == nullptr)
        {
            PQconninfoFree(options);
            pqFreeSecret(buf, buflen);
            return nullptr;
        }
    }
    pqFreeSecret(buf, buflen);
    if (use_defaults && !conninfo_add_defaults(options, errorMessage))
    {
        PQconninfoFree(options);
        return nullptr;
    }
    return options;
}

bool uriParseParams(char* params, PQconninfoOption* connOptions, PQExpBuffer errorMessage)
{
    while (*params != '\0')
    {
        char* keyword = params;
        char* value = nullptr;
        char* p = params;
        bool malloced = false;
        int oldmsglen;
        for (;;)
        {
            if (*p == '=')
            {
                if (value != nullptr)
                {
                    appendPQExpBuffer(errorMessage, "extra key/value separator \"=\" in URI query parameter: \"%s\"\n",
                                      keyword);
                    return false;
                }
                *p++ = '\0';
                value = p;
            }
            else if (*p == '&' || *p == '\0')
            {
                char prevchar = *p;
                *p = '\0';
                if (value == nullptr)
                {
                    appendPQExpBuffer(errorMessage,
                                      "missing key/value separator \"=\" in URI query parameter: \"%s\"\n", keyword);
                    return false;
                }
                if (prevchar != '\0')
                    ++p;
                break;
            }
            else
                ++p;
        }
        keyword = conninfo_uri_decode(keyword, errorMessage);
        if (keyword == nullptr)
            return false;
        value = conninfo_uri_decode(value, errorMessage);
        if (value == nullptr)
        {
            pq_free_secret(keyword);
            return false;
        }
        malloced = true;
        if (strcmp(keyword, "ssl") == 0 && strcmp(value, "true") == 0)
        {
            pq_free_secret(keyword);
            pq_free_secret(value);
            malloced = false;
            keyword = const_cast<char*>("sslmode");
            value = const_cast<char*>("require");
        }
        oldmsglen = static_cast<int>(errorMessage->len);
        if (conninfo_storeval(connOptions, keyword, value, errorMessage, true, false) == nullptr)
        {
            if (static_cast<int>(errorMessage->len) == oldmsglen)
                appendPQExpBuffer(errorMessage, "invalid URI query parameter: \"%s\"\n", keyword);
            if (malloced)
            {
                pq_free_secret(keyword);
                pq_free_secret(value);
            }
            return false;
        }
        if (malloced)
        {
            pq_free_secret(keyword);
            pq_free_secret(value);
        }
        params = p;
    }
    return true;
}

// The user and password before an "@" that comes before the path and the query, when there is one: start then moves
// past the "@".
bool uriParseUserInfo(PQconninfoOption* options, char*& start, PQExpBuffer errorMessage)
{
    char* p = start;
    while (*p != '\0' && *p != '@' && *p != '/' && *p != '?')
        ++p;
    if (*p != '@')
        return true;
    char* user = start;
    p = user;
    while (*p != ':' && *p != '@')
        ++p;
    const char prevchar = *p;
    *p = '\0';
    if (*user != '\0' && conninfo_storeval(options, "user", user, errorMessage, false, true) == nullptr)
        return false;
    if (prevchar == ':')
    {
        const char* passwd = ++p;
        while (*p != '@')
            ++p;
        *p = '\0';
        if (*passwd != '\0' && conninfo_storeval(options, "password", passwd, errorMessage, false, true) == nullptr)
            return false;
    }
    start = p + 1;
    return true;
}

// The hosts from start on, each with an optional port, separated by commas, joined into hostbuf and portbuf (buf is
// the URI's copy, for the positions in messages). p ends on the character after the last host or port, which
// prevchar holds ('\0', '/' or '?') and which is overwritten with '\0'.
bool uriParseHosts(const char* uri, const char* buf, char* start, char*& p, char& prevchar, PQExpBuffer hostbuf,
                   PQExpBuffer portbuf, PQExpBuffer errorMessage)
{
    for (;;)
    {
        const char* host;
        p = start;
        if (*p == '[')
        {
            host = ++p;
            while (*p != '\0' && *p != ']')
                ++p;
            if (*p == '\0')
            {
                appendPQExpBuffer(errorMessage,
                                  "end of string reached when looking for matching \"]\" in IPv6 host address in URI: "
                                  "\"%s\"\n",
                                  uri);
                return false;
            }
            if (p == host)
            {
                appendPQExpBuffer(errorMessage, "IPv6 host address may not be empty in URI: \"%s\"\n", uri);
                return false;
            }
            *(p++) = '\0';
            if (*p != '\0' && *p != ':' && *p != '/' && *p != '?' && *p != ',')
            {
                appendPQExpBuffer(errorMessage,
                                  "unexpected character \"%c\" at position %d in URI (expected \":\" or \"/\"): "
                                  "\"%s\"\n",
                                  *p, static_cast<int>(p - buf + 1), uri);
                return false;
            }
        }
        else
        {
            host = p;
            while (*p != '\0' && *p != ':' && *p != '/' && *p != '?' && *p != ',')
                ++p;
        }
        prevchar = *p;
        *p = '\0';
        appendPQExpBufferStr(hostbuf, host);
        if (prevchar == ':')
        {
            const char* port = ++p;
            while (*p != '\0' && *p != '/' && *p != '?' && *p != ',')
                ++p;
            prevchar = *p;
            *p = '\0';
            appendPQExpBufferStr(portbuf, port);
        }
        if (prevchar != ',')
            return true;
        start = p + 1;
        appendPQExpBufferChar(hostbuf, ',');
        appendPQExpBufferChar(portbuf, ',');
    }
}

// The database name after the hosts' "/", up to the query; prevchar then holds '\0' or '?'.
bool uriParseDatabase(PQconninfoOption* options, char*& p, char& prevchar, PQExpBuffer errorMessage)
{
    if (prevchar == '\0' || prevchar == '?')
        return true;
    const char* dbname = ++p;
    while (*p != '\0' && *p != '?')
        ++p;
    prevchar = *p;
    *p = '\0';
    return *dbname == '\0' || conninfo_storeval(options, "dbname", dbname, errorMessage, false, true) != nullptr;
}

bool uriParseOptions(PQconninfoOption* options, const char* uri, PQExpBuffer errorMessage)
{
    int prefix_len;
    char* p = nullptr;
    char* buf = nullptr;
    size_t buflen = 0;
    char* start;
    char prevchar = '\0';
    bool retval = false;
    PQExpBufferData hostbuf;
    PQExpBufferData portbuf;

    initPQExpBuffer(&hostbuf);
    initPQExpBuffer(&portbuf);
    if (PQExpBufferDataBroken(hostbuf) || PQExpBufferDataBroken(portbuf))
    {
        appendPQExpBufferStr(errorMessage, "out of memory\n");
        goto cleanup;
    }
    buflen = strlen(uri) + 1; // the URI may hold a password
    buf = strdup(uri);
    if (buf == nullptr)
    {
        appendPQExpBufferStr(errorMessage, "out of memory\n");
        goto cleanup;
    }
    start = buf;
    prefix_len = uri_prefix_length(uri);
    if (prefix_len == 0)
    {
        appendPQExpBuffer(errorMessage, "invalid URI propagated to internal parser routine: \"%s\"\n", uri);
        goto cleanup;
    }
    start += prefix_len;

    if (!uriParseUserInfo(options, start, errorMessage) ||
        !uriParseHosts(uri, buf, start, p, prevchar, &hostbuf, &portbuf, errorMessage))
        goto cleanup;
    if (PQExpBufferDataBroken(hostbuf) || PQExpBufferDataBroken(portbuf))
    {
        appendPQExpBufferStr(errorMessage, "out of memory\n");
        goto cleanup;
    }
    if (hostbuf.data[0] != '\0' &&
        conninfo_storeval(options, "host", hostbuf.data, errorMessage, false, true) == nullptr)
        goto cleanup;
    if (portbuf.data[0] != '\0' &&
        conninfo_storeval(options, "port", portbuf.data, errorMessage, false, true) == nullptr)
        goto cleanup;
    if (!uriParseDatabase(options, p, prevchar, errorMessage))
        goto cleanup;
    if (prevchar != '\0')
    {
        ++p;
        if (!uriParseParams(p, options, errorMessage))
            goto cleanup;
    }
    retval = true;

cleanup:
    termPQExpBuffer(&hostbuf);
    termPQExpBuffer(&portbuf);
    pqFreeSecret(buf, buflen);
    return retval;
}

PQconninfoOption* conninfo_uri_parse(const char* uri, PQExpBuffer errorMessage, bool use_defaults)
{
    PQconninfoOption* options = conninfo_init(errorMessage);
    if (options == nullptr)
        return nullptr;
    if (!uriParseOptions(options, uri, errorMessage))
    {
        PQconninfoFree(options);
        return nullptr;
    }
    if (use_defaults && !conninfo_add_defaults(options, errorMessage))
    {
        PQconninfoFree(options);
        return nullptr;
    }
    return options;
}

bool get_hexdigit(char digit, int* value)
{
    if ('0' <= digit && digit <= '9')
        *value = digit - '0';
    else if ('A' <= digit && digit <= 'F')
        *value = digit - 'A' + 10;
    else if ('a' <= digit && digit <= 'f')
        *value = digit - 'a' + 10;
    else
        return false;
    return true;
}
} // namespace

int uri_prefix_length(const char* connstr)
{
    if (strncmp(connstr, URI_DESIGNATOR, sizeof(URI_DESIGNATOR) - 1) == 0)
        return sizeof(URI_DESIGNATOR) - 1;
    if (strncmp(connstr, SHORT_URI_DESIGNATOR, sizeof(SHORT_URI_DESIGNATOR) - 1) == 0)
        return sizeof(SHORT_URI_DESIGNATOR) - 1;
    return 0;
}

bool recognized_connection_string(const char* connstr)
{
    return uri_prefix_length(connstr) != 0 || strchr(connstr, '=') != nullptr;
}

PQconninfoOption* parse_connection_string(const char* conninfo, PQExpBuffer errorMessage, bool use_defaults)
{
    if (uri_prefix_length(conninfo) != 0)
        return conninfo_uri_parse(conninfo, errorMessage, use_defaults);
    return conninfo_parse(conninfo, errorMessage, use_defaults);
}

char* conninfo_uri_decode(const char* str, PQExpBuffer errorMessage)
{
    char* buf = static_cast<char*>(malloc(strlen(str) + 1));
    if (buf == nullptr)
    {
        appendPQExpBufferStr(errorMessage, "out of memory\n");
        return nullptr;
    }
    char* p = buf;
    const char* q = str;
    for (;;)
    {
        if (*q != '%')
        {
            if (!(*(p++) = *(q++)))
                break;
        }
        else
        {
            int hi, lo;
            ++q;
            if (!(get_hexdigit(*q++, &hi) && get_hexdigit(*q++, &lo)))
            {
                appendPQExpBuffer(errorMessage, "invalid percent-encoded token: \"%s\"\n", str);
                pqFreeSecret(buf, strlen(str) + 1);
                return nullptr;
            }
            int c = (hi << 4) | lo;
            if (c == 0)
            {
                appendPQExpBuffer(errorMessage, "forbidden value %%00 in percent-encoded value: \"%s\"\n", str);
                pqFreeSecret(buf, strlen(str) + 1);
                return nullptr;
            }
            *(p++) = static_cast<char>(c);
        }
    }
    return buf;
}

PQconninfoOption* conninfo_init(PQExpBuffer errorMessage)
{
    auto* options = static_cast<PQconninfoOption*>(malloc(sizeof(PQconninfoOption) * (PQ_CONNINFO_OPTION_COUNT + 1)));
    if (options == nullptr)
    {
        appendPQExpBufferStr(errorMessage, "out of memory\n");
        return nullptr;
    }
    for (int i = 0; i <= PQ_CONNINFO_OPTION_COUNT; i++)
    {
        const PqOptionRow& row = PQ_CONNINFO_OPTIONS[i];
        options[i].keyword = row.keyword;
        options[i].envvar = row.envvar;
        options[i].compiled = row.compiled;
        options[i].val = nullptr;
        options[i].label = row.label;
        options[i].dispchar = row.dispchar;
        options[i].dispsize = row.dispsize;
    }
    return options;
}

PQconninfoOption* conninfo_find(PQconninfoOption* connOptions, const char* keyword)
{
    for (PQconninfoOption* option = connOptions; option->keyword != nullptr; option++)
    {
        if (strcmp(option->keyword, keyword) == 0)
            return option;
    }
    return nullptr;
}

const char* conninfo_getval(PQconninfoOption* connOptions, const char* keyword)
{
    PQconninfoOption* option = conninfo_find(connOptions, keyword);
    return option != nullptr ? option->val : nullptr;
}

PQconninfoOption* conninfo_storeval(PQconninfoOption* connOptions, const char* keyword, const char* value,
                                    PQExpBuffer errorMessage, bool ignoreMissing, bool uri_decode)
{
    if (strcmp(keyword, "requiressl") == 0)
    {
        keyword = "sslmode";
        value = value[0] == '1' ? "require" : "prefer";
    }
    PQconninfoOption* option = conninfo_find(connOptions, keyword);
    if (option == nullptr)
    {
        if (!ignoreMissing)
            appendPQExpBuffer(errorMessage, "invalid connection option \"%s\"\n", keyword);
        return nullptr;
    }
    char* value_copy;
    if (uri_decode)
    {
        value_copy = conninfo_uri_decode(value, errorMessage);
        if (value_copy == nullptr)
            return nullptr;
    }
    else
    {
        value_copy = strdup(value);
        if (value_copy == nullptr)
        {
            appendPQExpBufferStr(errorMessage, "out of memory\n");
            return nullptr;
        }
    }
    pq_free_secret(option->val);
    option->val = value_copy;
    return option;
}

void PQconninfoFree(PQconninfoOption* connOptions)
{
    if (connOptions == nullptr)
        return;
    for (int i = 0; connOptions[i].keyword != nullptr; i++)
    {
        if (isSecretOption(i))
            pq_free_secret(connOptions[i].val);
        else
            free(connOptions[i].val);
    }
    free(connOptions);
}

PQconninfoOption* conninfo_array_parse(const char* const* keywords, const char* const* values, PQExpBuffer errorMessage,
                                       bool use_defaults, int expand_dbname)
{
    PQconninfoOption* dbname_options = nullptr;
    if (expand_dbname)
    {
        for (int i = 0; keywords[i] != nullptr; i++)
        {
            if (strcmp(keywords[i], "dbname") == 0 && values[i] != nullptr)
            {
                if (recognized_connection_string(values[i]))
                {
                    dbname_options = parse_connection_string(values[i], errorMessage, false);
                    if (dbname_options == nullptr)
                        return nullptr;
                }
                break;
            }
        }
    }
    PQconninfoOption* options = conninfo_init(errorMessage);
    if (options == nullptr)
    {
        PQconninfoFree(dbname_options);
        return nullptr;
    }
    for (int i = 0; keywords[i] != nullptr; i++)
    {
        const char* pname = keywords[i];
        const char* pvalue = values[i];
        if (pvalue == nullptr || pvalue[0] == '\0')
            continue;
        PQconninfoOption* option = conninfo_find(options, pname);
        if (option == nullptr)
        {
            appendPQExpBuffer(errorMessage, "invalid connection option \"%s\"\n", pname);
            PQconninfoFree(options);
            PQconninfoFree(dbname_options);
            return nullptr;
        }
        if (strcmp(pname, "dbname") == 0 && dbname_options != nullptr)
        {
            // The connection text's settings take this pair's place.
            for (int k = 0; dbname_options[k].keyword != nullptr; k++)
            {
                if (dbname_options[k].val == nullptr)
                    continue;
                char* copy = strdup(dbname_options[k].val);
                if (copy == nullptr)
                {
                    appendPQExpBufferStr(errorMessage, "out of memory\n");
                    PQconninfoFree(options);
                    PQconninfoFree(dbname_options);
                    return nullptr;
                }
                pq_free_secret(options[k].val);
                options[k].val = copy;
            }
            PQconninfoFree(dbname_options);
            dbname_options = nullptr;
        }
        else
        {
            char* copy = strdup(pvalue);
            if (copy == nullptr)
            {
                appendPQExpBufferStr(errorMessage, "out of memory\n");
                PQconninfoFree(options);
                PQconninfoFree(dbname_options);
                return nullptr;
            }
            pq_free_secret(option->val);
            option->val = copy;
        }
    }
    PQconninfoFree(dbname_options);
    if (use_defaults && !conninfo_add_defaults(options, errorMessage))
    {
        PQconninfoFree(options);
        return nullptr;
    }
    return options;
}

bool conninfo_add_defaults(PQconninfoOption* options, PQExpBuffer errorMessage)
{
    if (parseServiceInfo(conninfo_getval(options, "service"), options, errorMessage) != 0 && errorMessage != nullptr)
        return false;
    for (PQconninfoOption* option = options; option->keyword != nullptr; option++)
    {
        if (option->val != nullptr)
            continue;
        if (option->envvar != nullptr)
        {
            const char* tmp = getenv(option->envvar);
            if (tmp != nullptr)
            {
                option->val = strdup(tmp);
                if (option->val == nullptr)
                {
                    if (errorMessage != nullptr)
                        appendPQExpBufferStr(errorMessage, "out of memory\n");
                    return false;
                }
                continue;
            }
        }
        if (strcmp(option->keyword, "sslmode") == 0)
        {
            const char* requiresslenv = getenv("PGREQUIRESSL");
            if (requiresslenv != nullptr && requiresslenv[0] == '1')
            {
                option->val = strdup("require");
                if (option->val == nullptr)
                {
                    if (errorMessage != nullptr)
                        appendPQExpBufferStr(errorMessage, "out of memory\n");
                    return false;
                }
                continue;
            }
        }
        if (option->compiled != nullptr)
        {
            option->val = strdup(option->compiled);
            if (option->val == nullptr)
            {
                if (errorMessage != nullptr)
                    appendPQExpBufferStr(errorMessage, "out of memory\n");
                return false;
            }
            continue;
        }
        if (strcmp(option->keyword, "user") == 0)
            option->val = pg_fe_getauthname(nullptr);
    }
    return true;
}

bool fillPGconn(pg_conn* conn, PQconninfoOption* connOptions)
{
    for (int i = 0; PQ_CONNINFO_OPTIONS[i].keyword != nullptr; i++)
    {
        const PqOptionRow& row = PQ_CONNINFO_OPTIONS[i];
        if (row.connofs < 0)
            continue;
        const char* tmp = conninfo_getval(connOptions, row.keyword);
        if (tmp == nullptr)
            continue;
        char** connmember = reinterpret_cast<char**>(reinterpret_cast<char*>(conn) + row.connofs);
        char* copy = strdup(tmp);
        if (copy == nullptr)
        {
            appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
            return false;
        }
        pq_free_secret(*connmember);
        *connmember = copy;
    }
    return true;
}

void pqFreeConnOptions(pg_conn* conn)
{
#define PQ_FREE_FIELD(KEYWORD) free(conn->KEYWORD);
#define PQ_FREE_SECRET(KEYWORD) pq_free_secret(conn->KEYWORD);
#define PQ_FREE_NONE(KEYWORD)
#define PQ_CONNINFO_OPTION(KEYWORD, ENVVAR, DEFAULT, LABEL, DISPCHAR, DISPSIZE, KIND) PQ_FREE_##KIND(KEYWORD)
#include "libpq/pq_conninfo_options.def"
#undef PQ_FREE_FIELD
#undef PQ_FREE_SECRET
#undef PQ_FREE_NONE
}

bool parse_int_param(const char* value, int* result, pg_conn* conn, const char* context)
{
    *result = 0;
    errno = 0;
    char* end;
    long numval = strtol(value, &end, 10);
    if (value != end && errno == 0 && numval == static_cast<int>(numval))
    {
        while (*end != '\0' && isspace(static_cast<unsigned char>(*end)))
            end++;
        if (*end == '\0')
        {
            *result = static_cast<int>(numval);
            return true;
        }
    }
    appendPQExpBuffer(&conn->errorMessage, "invalid integer value \"%s\" for connection option \"%s\"\n", value,
                      context);
    return false;
}
