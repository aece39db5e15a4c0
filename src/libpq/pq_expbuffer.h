// Growable, always NUL-terminated text buffer in which the library builds error texts and reads string fields.
#pragma once

#include <stdarg.h>
#include <stddef.h>

// A broken buffer (allocation failed) has capacity 0 and points to a shared read-only empty string.
struct PQExpBufferData
{
    char* data;
    size_t len;
    size_t maxlen;
};
typedef PQExpBufferData* PQExpBuffer;

#define PQExpBufferBroken(str) ((str) == nullptr || (str)->maxlen == 0)
#define PQExpBufferDataBroken(buf) ((buf).maxlen == 0)

void initPQExpBuffer(PQExpBuffer str);
void termPQExpBuffer(PQExpBuffer str);
void resetPQExpBuffer(PQExpBuffer str);
bool enlargePQExpBuffer(PQExpBuffer str, size_t needed);
void markPQExpBufferBroken(PQExpBuffer str);
void printfPQExpBuffer(PQExpBuffer str, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void appendPQExpBuffer(PQExpBuffer str, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
bool appendPQExpBufferVA(PQExpBuffer str, const char* fmt, va_list args);
void appendPQExpBufferStr(PQExpBuffer str, const char* data);
void appendPQExpBufferChar(PQExpBuffer str, char ch);
void appendBinaryPQExpBuffer(PQExpBuffer str, const char* data, size_t datalen);
