// Growable text buffer: allocation, growth by doubling, formatting through the library's own formatter.
#include "libpq/pq_expbuffer.h"

#include "libpq/pq_port.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// Shared storage of every broken buffer; never written and never freed.
char g_brokenEmpty[1] = "";
constexpr size_t INITIAL_SIZE = 256;
} // namespace

// The text collected so far is lost. Appends then do nothing until a reset gives the buffer
// storage again, so a caller can append several pieces and check once at the end, as PQdeferClose
// does.
void markPQExpBufferBroken(PQExpBuffer str)
{
    if (str->data != g_brokenEmpty)
        free(str->data);
    str->data = g_brokenEmpty;
    str->len = 0;
    str->maxlen = 0;
}

void initPQExpBuffer(PQExpBuffer str)
{
    str->data = static_cast<char*>(malloc(INITIAL_SIZE));
    if (str->data == nullptr)
    {
        str->data = g_brokenEmpty;
        str->maxlen = 0;
        str->len = 0;
        return;
    }
    str->maxlen = INITIAL_SIZE;
    str->len = 0;
    str->data[0] = '\0';
}

// Leaves the buffer pointing at the shared storage, so a second call frees nothing and a later
// reset allocates afresh.
void termPQExpBuffer(PQExpBuffer str)
{
    if (str->data != g_brokenEmpty)
        free(str->data);
    str->data = g_brokenEmpty;
    str->maxlen = 0;
    str->len = 0;
}

void resetPQExpBuffer(PQExpBuffer str)
{
    if (str == nullptr)
        return;
    // A broken or terminated buffer gets new storage here; otherwise the capacity already grown is
    // kept for reuse.
    if (str->data == g_brokenEmpty || str->maxlen == 0)
    {
        initPQExpBuffer(str);
        return;
    }
    str->len = 0;
    str->data[0] = '\0';
}

// Makes room for needed more bytes plus the terminator, which callers leave out of the count. With
// maxlen 256 and len 200, needed 100 becomes 301 and the storage doubles to 512.
bool enlargePQExpBuffer(PQExpBuffer str, size_t needed)
{
    if (PQExpBufferBroken(str))
        return false;
    // Compared by subtraction so that the sum below cannot wrap; it also keeps that sum within
    // INT_MAX, so the cap on newlen still leaves enough room.
    if (needed >= static_cast<size_t>(INT_MAX) - str->len)
    {
        markPQExpBufferBroken(str);
        return false;
    }
    needed += str->len + 1;
    if (needed <= str->maxlen)
        return true;
    size_t newlen = str->maxlen > 0 ? 2 * str->maxlen : 64;
    while (needed > newlen)
        newlen = 2 * newlen;
    if (newlen > static_cast<size_t>(INT_MAX))
        newlen = INT_MAX;
    // Kept apart from str->data because a failed realloc leaves the old block allocated, still to
    // be freed.
    char* newdata = static_cast<char*>(realloc(str->data, newlen));
    if (newdata == nullptr)
    {
        markPQExpBufferBroken(str);
        return false;
    }
    str->data = newdata;
    str->maxlen = newlen;
    return true;
}

// True means finished, whether written or broken; false means the buffer grew and the caller must
// retry with a fresh va_list, since this pass may have consumed args.
bool appendPQExpBufferVA(PQExpBuffer str, const char* fmt, va_list args)
{
    size_t needed;
    if (str->maxlen > str->len + 16)
    {
        size_t avail = str->maxlen - str->len;
        int nprinted = pg_vsnprintf(str->data + str->len, avail, fmt, args);
        if (nprinted < 0)
        {
            markPQExpBufferBroken(str);
            return true;
        }
        // On truncation len stays put, so the retry overwrites the partial text: 300 characters
        // into an empty 256-byte buffer grow it to 512 first.
        if (static_cast<size_t>(nprinted) < avail)
        {
            str->len += nprinted;
            return true;
        }
        if (nprinted >= INT_MAX - 1)
        {
            markPQExpBufferBroken(str);
            return true;
        }
        needed = static_cast<size_t>(nprinted) + 1;
    }
    else
        needed = 32;
    if (!enlargePQExpBuffer(str, needed))
        return true;
    return false;
}

void printfPQExpBuffer(PQExpBuffer str, const char* fmt, ...)
{
    int save_errno = errno;
    resetPQExpBuffer(str);
    if (PQExpBufferBroken(str))
        return;
    bool done;
    do
    {
        // Growing the buffer may change errno, so each pass formats with the caller's value.
        errno = save_errno;
        va_list args;
        va_start(args, fmt);
        done = appendPQExpBufferVA(str, fmt, args);
        va_end(args);
    } while (!done);
}

void appendPQExpBuffer(PQExpBuffer str, const char* fmt, ...)
{
    int save_errno = errno;
    if (PQExpBufferBroken(str))
        return;
    bool done;
    do
    {
        errno = save_errno;
        va_list args;
        va_start(args, fmt);
        done = appendPQExpBufferVA(str, fmt, args);
        va_end(args);
    } while (!done);
}

void appendPQExpBufferStr(PQExpBuffer str, const char* data)
{
    appendBinaryPQExpBuffer(str, data, strlen(data));
}

void appendPQExpBufferChar(PQExpBuffer str, char ch)
{
    if (!enlargePQExpBuffer(str, 1))
        return;
    str->data[str->len] = ch;
    str->len++;
    str->data[str->len] = '\0';
}

// The length is explicit, so data may hold zero bytes, but it must not point into this buffer:
// growth can move the storage before the copy.
void appendBinaryPQExpBuffer(PQExpBuffer str, const char* data, size_t datalen)
{
    if (!enlargePQExpBuffer(str, datalen))
        return;
    memcpy(str->data + str->len, data, datalen);
    str->len += datalen;
    str->data[str->len] = '\0';
}
