// Read-only views of a connection used inside the library, and the notice hooks a new connection starts with.
#pragma once

struct pg_conn;
struct pg_result;

// The host text of the entry in use ("" when none).
const char* pqConnHostText(const pg_conn* conn);
// Hands a notice result's text to the result's notice processor.
void defaultNoticeReceiver(void* arg, const pg_result* res);
// Writes a notice to standard error.
void defaultNoticeProcessor(void* arg, const char* message);
