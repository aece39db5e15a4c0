// The commands in flight on a connection: records of the commands sent and not yet finished, oldest first, and
// spare records kept for reuse.
#include "libpq/pq_cmd_queue.h"

#include "libpq/pq_conn.h"

#include <stdlib.h>

namespace
{
void freeCommandList(PGcmdQueueEntry* entry)
{
    // The successor is read before the record is freed, and a null list frees nothing.
    while (entry != nullptr)
    {
        PGcmdQueueEntry* next = entry->next;
        free(entry->query);
        free(entry);
        entry = next;
    }
}
} // namespace

// Takes the first spare before trying malloc. Only next and query are cleared, so the caller has
// to set queryclass itself.
PGcmdQueueEntry* pqAllocCmdQueueEntry(pg_conn* conn)
{
    PGcmdQueueEntry* entry;
    if (conn->cmd_queue_recycle == nullptr)
    {
        entry = static_cast<PGcmdQueueEntry*>(malloc(sizeof(PGcmdQueueEntry)));
        if (entry == nullptr)
        {
            appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
            return nullptr;
        }
    }
    else
    {
        entry = conn->cmd_queue_recycle;
        conn->cmd_queue_recycle = entry->next;
    }
    entry->next = nullptr;
    entry->query = nullptr;
    return entry;
}

void pqAppendCmdQueueEntry(pg_conn* conn, PGcmdQueueEntry* entry)
{
    // The head alone decides whether the queue is empty. The record's next must already be null,
    // as pqAllocCmdQueueEntry leaves it, or the queue would run on into other records.
    if (conn->cmd_queue_head == nullptr)
        conn->cmd_queue_head = entry;
    else
        conn->cmd_queue_tail->next = entry;
    conn->cmd_queue_tail = entry;
    // Any state other than idle is kept, so queuing behind a running command or a COPY does not
    // disturb it.
    if (conn->asyncStatus == PGASYNC_IDLE)
        conn->asyncStatus = PGASYNC_BUSY;
}

void pqRecycleCmdQueueEntry(pg_conn* conn, PGcmdQueueEntry* entry)
{
    if (entry == nullptr)
        return;
    free(entry->query);
    entry->query = nullptr;
    // This overwrites the link, so the record must already be off the queue.
    entry->next = conn->cmd_queue_recycle;
    conn->cmd_queue_recycle = entry;
}

void pqCommandQueueAdvance(pg_conn* conn)
{
    PGcmdQueueEntry* prevquery = conn->cmd_queue_head;
    if (prevquery == nullptr)
        return;
    conn->cmd_queue_head = prevquery->next;
    // With the last record gone, the tail would otherwise point at a spare.
    if (conn->cmd_queue_head == nullptr)
        conn->cmd_queue_tail = nullptr;
    prevquery->next = nullptr;
    pqRecycleCmdQueueEntry(conn, prevquery);
}

void pqDropAllCommands(pg_conn* conn)
{
    while (conn->cmd_queue_head != nullptr)
        pqCommandQueueAdvance(conn);
}

void pqFreeCommandQueue(pg_conn* conn)
{
    freeCommandList(conn->cmd_queue_head);
    freeCommandList(conn->cmd_queue_recycle);
    // Cleared pointers make a second call harmless.
    conn->cmd_queue_head = conn->cmd_queue_tail = conn->cmd_queue_recycle = nullptr;
}
