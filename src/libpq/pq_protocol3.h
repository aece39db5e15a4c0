// Parsing of the server's protocol messages into results, notices and connection state.
#pragma once

struct pg_conn;

// Parses as many complete messages of the input buffer as the query state allows.
void pqParseInput3(pg_conn* conn);
// Stores the DataRow whose field count has been read (cursor to msgEnd); 1 stored, 0 with *errmsgp set (or left
// null for out of memory).
int pqRowProcessor(pg_conn* conn, int msgEnd, const char** errmsgp);
// 1 when row descriptions carry the extended fields (server_protocol_version 1 or more), else 0.
int pqExtendedRowDescriptionExpected(const pg_conn* conn);
