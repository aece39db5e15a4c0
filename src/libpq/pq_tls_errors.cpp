// Texts of OpenSSL's errors and of system errors met in the TLS layer.
#include "libpq/pq_tls_errors.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"

#include <openssl/err.h>

#include <stdlib.h>

namespace
{
// Turns OpenSSL and system error codes into text and appends it to a connection's error message,
// taking OpenSSL codes from the calling thread's queue.
constexpr size_t SSL_ERR_LEN = 128;
const char SSL_NOMEM[] = "out of memory allocating error description";
} // namespace

char* SSLerrmessage(unsigned long ecode)
{
    auto* errbuf = static_cast<char*>(malloc(SSL_ERR_LEN));
    // The constant stands in when memory runs out, so callers get a text, not null; SSLerrfree
    // recognises it by its address and does not free it.
    if (errbuf == nullptr)
        return const_cast<char*>(SSL_NOMEM);
    if (ecode == 0)
    {
        pg_snprintf(errbuf, SSL_ERR_LEN, "no SSL error reported");
        return errbuf;
    }
    const char* reason = ERR_reason_error_string(ecode);
    if (reason != nullptr)
    {
        pg_snprintf(errbuf, SSL_ERR_LEN, "%s", reason);
        return errbuf;
    }
    // OpenSSL 3 has no reason string for system errors, so the errno inside the code is translated
    // instead.
    if (ERR_SYSTEM_ERROR(ecode))
    {
        char sebuf[SSL_ERR_LEN];
        pg_snprintf(errbuf, SSL_ERR_LEN, "%s", pg_strerror_r(ERR_GET_REASON(ecode), sebuf, sizeof(sebuf)));
        return errbuf;
    }
    pg_snprintf(errbuf, SSL_ERR_LEN, "SSL error code %lu", ecode);
    return errbuf;
}

void SSLerrfree(char* buf)
{
    if (buf != SSL_NOMEM)
        free(buf);
}

unsigned long pgtls_take_error(void)
{
    return ERR_get_error();
}

void pqtlsAppendSystemError(pg_conn* conn, const char* fmt, const char* arg, int errorno)
{
    char sebuf[256];
    const char* text = pg_strerror_r(errorno, sebuf, sizeof(sebuf));
    if (arg != nullptr)
        appendPQExpBuffer(&conn->errorMessage, fmt, arg, text);
    else
        appendPQExpBuffer(&conn->errorMessage, fmt, text);
}

void pqtlsAppendLastError(pg_conn* conn, const char* fmt)
{
    // Takes the oldest queued error; later ones stay in the queue.
    char* err = SSLerrmessage(ERR_get_error());
    appendPQExpBuffer(&conn->errorMessage, fmt, err);
    SSLerrfree(err);
}
