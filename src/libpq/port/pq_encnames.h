// Tables behind the encoding-name functions, shared with the tests that check them whole.
#pragma once

#include "libpq/pq_port.h"

struct PqEncodingAlias
{
    const char* name;
    int encoding;
};

constexpr int PQ_ENCODING_ALIAS_COUNT = 81;
constexpr int PQ_LOCALE_CODESET_COUNT = 110;

extern const char* const PQ_ENCODING_NAMES[PG_ENCODING_COUNT];
extern const PqEncodingAlias PQ_ENCODING_ALIASES[PQ_ENCODING_ALIAS_COUNT];
extern const PqEncodingAlias PQ_LOCALE_CODESETS[PQ_LOCALE_CODESET_COUNT];
