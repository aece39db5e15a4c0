// The parameters the server reports, kept per connection, and the connection facts that follow from them.
#pragma once

struct pg_conn;

// Keeps a parameter the server reported and updates the connection facts that depend on it.
void pqSaveParameterStatus(pg_conn* conn, const char* name, const char* value);
// Forgets every kept parameter (and the index of their names).
void pqFreeParameterStatus(pg_conn* conn);
