// Names of the protocol's message types, from pq_messages.def, and the bytes around them that are not messages.
#pragma once

// Type bytes of the messages the server sends.
enum PqServerMessage : char
{
#define PQ_SERVER_MESSAGE(NAME, TYPE, LONG) PQ_MSG_##NAME = TYPE,
#include "libpq/pq_messages.def"
};

// Type bytes of the messages this library sends.
enum PqClientMessage : char
{
#define PQ_CLIENT_MESSAGE(NAME, TYPE) PQ_SEND_##NAME = TYPE,
#include "libpq/pq_messages.def"
};

// Whether a server message of this type may be longer than a short message; false for unknown types.
constexpr bool pqMessageMayBeLong(char type)
{
    switch (type)
    {
#define PQ_SERVER_MESSAGE(NAME, TYPE, LONG)                                                                            \
    case TYPE:                                                                                                         \
        return LONG;
#include "libpq/pq_messages.def"
    default:
        return false;
    }
}

// The longest a message of any other type may be, its length word included.
constexpr int PQ_MAX_SHORT_MESSAGE = 30000;

// Answers to the TLS request: one byte, not a message.
constexpr char PQ_SSL_ACCEPTED = 'S';
constexpr char PQ_SSL_REFUSED = 'N';
constexpr char PQ_SSL_ERROR = 'E'; // the first byte of an error response sent instead

// What a Describe or Close message names.
constexpr char PQ_TARGET_STATEMENT = 'S';
constexpr char PQ_TARGET_PORTAL = 'P';
