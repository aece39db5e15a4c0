// Error and notice messages: reading their fields and building the overall text with the position display.
#pragma once

#include "libpq/pq_expbuffer.h"

struct pg_conn;
struct pg_result;

// Reads an ErrorResponse (isError) or NoticeResponse body at the cursor; 0, or -1 when a field is missing.
int pqGetErrorNotice3(pg_conn* conn, bool isError);
// Appends the overall text of an error or notice result.
void pqBuildErrorMessage3(PQExpBuffer msg, const pg_result* res, int verbosity, int show_context);
// Byte length of the character at s in the encoding, never beyond the string's terminator.
int PQmblenBounded(const char* s, int encoding);
