// The connection states that PQconnectPoll steps through, each with the step function that advances it.
#pragma once

#include "libpq/pq_fe.h"

struct pg_conn;

// What a step asks of the dispatcher.
enum class PqConnectNext
{
    READING,        // come back when the socket is readable
    WRITING,        // come back when the socket is writable
    DONE,           // the connection is ready
    FAILED,         // the connection failed (reason appended)
    KEEP_GOING,     // go on at once: to the next address or host when asked, then the step of the state now set
    NEW_CONNECTION, // the same on a fresh socket to the same address
};

// One connection state: whether input is read before its step when the caller comes back, and the step.
struct PqConnectState
{
    ConnStatusType status;
    bool readsFirst;
    PqConnectNext (*step)(pg_conn* conn);
};

// The state's entry; null for a status that is not stepped (ready, bad, never-entered or unknown values).
const PqConnectState* pqConnectStateOf(ConnStatusType status);
