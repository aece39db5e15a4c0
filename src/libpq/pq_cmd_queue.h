// The commands in flight on a connection: a queue of records, with spare records kept for reuse.
#pragma once

struct pg_conn;
struct PGcmdQueueEntry;

// A clean record (from the spares when there are any); null with "out of memory" appended.
PGcmdQueueEntry* pqAllocCmdQueueEntry(pg_conn* conn);
// Puts a sent command at the end of the queue; an idle connection becomes busy.
void pqAppendCmdQueueEntry(pg_conn* conn, PGcmdQueueEntry* entry);
// Frees a record's text and keeps the record as a spare; null is ignored.
void pqRecycleCmdQueueEntry(pg_conn* conn, PGcmdQueueEntry* entry);
// The current command is finished: its record becomes a spare.
void pqCommandQueueAdvance(pg_conn* conn);
// Forgets every command still recorded.
void pqDropAllCommands(pg_conn* conn);
// Frees the queue and the spares (when the connection goes).
void pqFreeCommandQueue(pg_conn* conn);
