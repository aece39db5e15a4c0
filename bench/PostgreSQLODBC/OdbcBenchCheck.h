/* What the benchmark clients of the driver share: a failed call ends the program with the handle's diagnostics. */
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <stdio.h>
#include <stdlib.h>

/* Prints "<what> failed" and every diagnostic record of the handle to standard error, then exits with 1. */
static void fail(const char* what, SQLSMALLINT handle_type, SQLHANDLE handle)
{
    fprintf(stderr, "%s failed\n", what);
    SQLCHAR state[6], text[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1;
         SQL_SUCCEEDED(SQLGetDiagRec(handle_type, handle, i, state, &native, text, (SQLSMALLINT)sizeof(text), &length));
         ++i)
    {
        fprintf(stderr, "  %s %d %s\n", (const char*)state, (int)native, (const char*)text);
    }
    exit(1);
}

#define CHECK(call, what, type, handle)                                                                                \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!SQL_SUCCEEDED(call))                                                                                      \
            fail(what, type, handle);                                                                                  \
    } while (0)
