// The TLS layer over OpenSSL: library set-up, the handshake and the checks after it, encrypted reads and writes,
// closing and the session attributes.
#include "libpq/pq_tls.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"
#include "libpq/pq_socket_io.h"
#include "libpq/pq_tls_context.h"
#include "libpq/pq_tls_errors.h"
#include "libpq/pq_tls_verify.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <errno.h>
#include <pthread.h>
#include <string.h>

namespace
{
// Holds for the three flags and the counter below. The counter rises once per connection, with
// that connection's crypto_loaded as the marker, and pgtls_close lowers it again.
pthread_mutex_t g_sslConfigMutex = PTHREAD_MUTEX_INITIALIZER; // ssl_config_mutex: the flags and the counter
bool g_initSslLibrary = true;                                 // whether the library initialises OpenSSL itself
bool g_initCryptoLibrary = true; // recorded for callers; OpenSSL 3 needs no locking callbacks
bool g_sslLibraryInitialized = false;
long g_connectionsUsingTls = 0;

// "SSL error: " and OpenSSL's text for the code.
void appendSslErrorCode(pg_conn* conn, unsigned long ecode)
{
    // The text is copied into the error buffer before SSLerrfree releases it.
    char* text = SSLerrmessage(ecode);
    appendPQExpBuffer(&conn->errorMessage, "SSL error: %s\n", text);
    SSLerrfree(text);
}

bool isProtocolVersionReason(int reason)
{
    switch (reason)
    {
    case SSL_R_NO_PROTOCOLS_AVAILABLE:
    case SSL_R_UNSUPPORTED_PROTOCOL:
    case SSL_R_BAD_PROTOCOL_VERSION_NUMBER:
    case SSL_R_UNKNOWN_PROTOCOL:
    case SSL_R_UNKNOWN_SSL_VERSION:
    case SSL_R_UNSUPPORTED_SSL_VERSION:
    case SSL_R_WRONG_SSL_VERSION:
    case SSL_R_WRONG_VERSION_NUMBER:
    case SSL_R_TLSV1_ALERT_PROTOCOL_VERSION:
    case SSL_R_VERSION_TOO_HIGH:
    case SSL_R_VERSION_TOO_LOW:
        return true;
    default:
        return false;
    }
}

// One step of the handshake; once done, the server certificate is fetched and the host name checked.
PostgresPollingStatusType open_client_SSL(pg_conn* conn)
{
    // OpenSSL's error queue belongs to the thread and SSL_get_error looks into it, so an entry
    // left by earlier work could turn a plain "want read" into a failure. Clearing errno lets the
    // SYSCALL case tell a system error from an end of file.
    ERR_clear_error();
    errno = 0;
    int r = SSL_connect(conn->ssl);
    if (r <= 0)
    {
        int err = SSL_get_error(conn->ssl, r);
        // Taken after SSL_get_error, because this call removes the entry that SSL_get_error needs
        // to see.
        unsigned long ecode = ERR_get_error();
        switch (err)
        {
        // Neither "want" result is a failure: conn->ssl stays, the caller waits for the socket and
        // calls pgtls_open_client again, which resumes the same handshake.
        case SSL_ERROR_WANT_READ:
            return PGRES_POLLING_READING;
        case SSL_ERROR_WANT_WRITE:
            return PGRES_POLLING_WRITING;
        case SSL_ERROR_SYSCALL:
            if (r == -1 && errno != 0)
                pqtlsAppendSystemError(conn, "SSL SYSCALL error: %s\n", nullptr, errno);
            else
                appendPQExpBufferStr(&conn->errorMessage, "SSL SYSCALL error: EOF detected\n");
            break;
        case SSL_ERROR_SSL:
        {
            appendSslErrorCode(conn, ecode);
            // The general text is already appended; these branches add a hint. With a minimum of
            // "TLSv1.2" and no maximum set, the hint reads "between TLSv1.2 and TLSv1.3".
            if (ERR_GET_LIB(ecode) == ERR_LIB_SSL && ERR_GET_REASON(ecode) == SSL_R_CERTIFICATE_VERIFY_FAILED)
                pqtlsAppendChainRefused(conn);
            else if (isProtocolVersionReason(ERR_GET_REASON(ecode)))
                appendPQExpBuffer(
                    &conn->errorMessage,
                    "This may indicate that the server does not support any SSL protocol version "
                    "between %s and %s.\n",
                    pqtlsHasText(conn->ssl_min_protocol_version) ? conn->ssl_min_protocol_version : "TLSv1",
                    pqtlsHasText(conn->ssl_max_protocol_version) ? conn->ssl_max_protocol_version : "TLSv1.3");
            break;
        }
        default:
            appendPQExpBuffer(&conn->errorMessage, "unrecognized SSL error code: %d\n", err);
            break;
        }
        pgtls_close(conn);
        return PGRES_POLLING_FAILED;
    }
    // This call returns a reference of its own, which conn->peer holds until pgtls_close frees it.
    conn->peer = SSL_get1_peer_certificate(conn->ssl);
    if (conn->peer == nullptr)
    {
        pqtlsAppendLastError(conn, "certificate could not be obtained: %s\n");
        pgtls_close(conn);
        return PGRES_POLLING_FAILED;
    }
    // A completed handshake is not enough: PGRES_POLLING_OK is returned only once the name check
    // has passed too, and a mismatch tears the session down.
    if (!pq_verify_peer_name_matches_certificate(conn))
    {
        pgtls_close(conn);
        return PGRES_POLLING_FAILED;
    }
    return PGRES_POLLING_OK;
}

// The outcome of a failed or empty TLS read or write: the text, the error number, and the result to return.
ssize_t tlsIoFailure(pg_conn* conn, int err, ssize_t n, unsigned long ecode, size_t textBefore, const char* noInfoText)
{
    // Failures without a system error number, such as an end of file or a protocol error, are
    // reported to the caller as a reset connection.
    int result_errno = ECONNRESET;
    switch (err)
    {
    // Reached only with a negative n, since both callers return earlier when there is no error and
    // n is zero or more.
    case SSL_ERROR_NONE:
        appendPQExpBufferStr(&conn->errorMessage, noInfoText);
        break;
    case SSL_ERROR_SYSCALL:
        if (n < 0 && errno != 0)
        {
            result_errno = errno;
            // The plain socket function below has already said so when the peer went away.
            if (result_errno == EPIPE || result_errno == ECONNRESET)
            {
                // An unchanged length means nobody has explained the failure yet. If the text was
                // 40 bytes long before the call and is longer now, the message is already there
                // and is not repeated.
                if (conn->errorMessage.len == textBefore)
                    appendPQExpBufferStr(&conn->errorMessage, PQ_SERVER_CLOSED_TEXT);
            }
            else
                pqtlsAppendSystemError(conn, "SSL SYSCALL error: %s\n", nullptr, result_errno);
        }
        else
            appendPQExpBufferStr(&conn->errorMessage, "SSL SYSCALL error: EOF detected\n");
        break;
    case SSL_ERROR_SSL:
        appendSslErrorCode(conn, ecode);
        break;
    case SSL_ERROR_ZERO_RETURN:
        appendPQExpBufferStr(&conn->errorMessage, "SSL connection has been closed unexpectedly\n");
        break;
    default:
        appendPQExpBuffer(&conn->errorMessage, "unrecognized SSL error code: %d\n", err);
        break;
    }
    // Set last, because appending the text may itself change errno.
    errno = result_errno;
    return -1;
}
} // namespace

void pgtls_init_library(bool do_ssl, int do_crypto)
{
    if (pthread_mutex_lock(&g_sslConfigMutex) != 0)
        return;
    // While any connection is counted the request is silently ignored. Once pgtls_init has marked
    // the library initialised, a changed do_ssl has no further effect.
    if (g_connectionsUsingTls == 0)
    {
        g_initSslLibrary = do_ssl;
        g_initCryptoLibrary = do_crypto != 0;
    }
    pthread_mutex_unlock(&g_sslConfigMutex);
}

int pgtls_init(pg_conn* conn, bool do_ssl, bool do_crypto)
{
    if (!do_ssl)
        return 0; // crypto alone needs nothing from OpenSSL 3
    if (pthread_mutex_lock(&g_sslConfigMutex) != 0)
        return -1;
    if (!g_sslLibraryInitialized)
    {
        if (g_initSslLibrary)
            OPENSSL_init_ssl(OPENSSL_INIT_LOAD_CONFIG, nullptr);
        // Set even when the application has kept initialisation to itself, so the choice is made
        // once per process.
        g_sslLibraryInitialized = true;
    }
    // A repeated call for the same connection must not count it twice, as pgtls_close subtracts
    // only one.
    if (!conn->crypto_loaded)
    {
        conn->crypto_loaded = true;
        g_connectionsUsingTls++;
    }
    pthread_mutex_unlock(&g_sslConfigMutex);
    return 0;
}

// Called once per polling round: the first call creates conn->ssl, later ones find it set and go
// straight on with the handshake.
PostgresPollingStatusType pgtls_open_client(pg_conn* conn)
{
    if (conn->ssl == nullptr && initialize_SSL(conn) != 0)
    {
        pgtls_close(conn);
        return PGRES_POLLING_FAILED;
    }
    return open_client_SSL(conn);
}

// May be called repeatedly or after a partial set-up, since each resource is tested first and its
// field reset afterwards.
void pgtls_close(pg_conn* conn)
{
    if (conn->ssl != nullptr)
    {
        // The close alert may find the server gone: closing never adds to the error text.
        size_t keep = conn->errorMessage.len;
        // Kept so that a caller closing after a failed read or write still sees the error number
        // of that failure.
        int saved_errno = errno;
        (void)SSL_shutdown(conn->ssl);
        SSL_free(conn->ssl);
        conn->ssl = nullptr;
        ERR_clear_error();
        if (!PQExpBufferDataBroken(conn->errorMessage) && conn->errorMessage.len > keep)
        {
            conn->errorMessage.len = keep;
            conn->errorMessage.data[keep] = '\0';
        }
        errno = saved_errno;
    }
    // From here pqsecure_read and pqsecure_write use the plain socket instead of the freed
    // session.
    conn->ssl_in_use = false;
    if (conn->peer != nullptr)
    {
        X509_free(conn->peer);
        conn->peer = nullptr;
    }
    if (conn->engine != nullptr)
    {
        pqtlsReleaseEngine(conn);
    }
    // If the lock fails, crypto_loaded stays true, so the mark still matches the counter and a
    // later close can try again.
    if (conn->crypto_loaded && pthread_mutex_lock(&g_sslConfigMutex) == 0)
    {
        g_connectionsUsingTls--;
        conn->crypto_loaded = false;
        pthread_mutex_unlock(&g_sslConfigMutex);
    }
}

// Returns the bytes read, 0 when the socket must deliver more first, or -1 with errno set and the
// reason appended.
ssize_t pgtls_read(pg_conn* conn, void* ptr, size_t len)
{
    for (;;)
    {
        size_t before = conn->errorMessage.len;
        errno = 0;
        ERR_clear_error();
        int n = SSL_read(conn->ssl, ptr, static_cast<int>(len));
        int err = SSL_get_error(conn->ssl, n);
        // The queue is read only on failure, and after SSL_get_error has inspected it.
        unsigned long ecode = (err != SSL_ERROR_NONE || n < 0) ? ERR_get_error() : 0;
        if (err == SSL_ERROR_NONE && n >= 0)
        {
            conn->ssl_wants_socket = false;
            return n;
        }
        if (err == SSL_ERROR_WANT_READ)
        {
            // Part of a record may now sit in OpenSSL's buffer; the mark tells pgtls_read_pending
            // that those bytes cannot be used until the socket delivers the rest.
            conn->ssl_wants_socket = true;
            return 0;
        }
        if (err == SSL_ERROR_WANT_WRITE)
            continue; // a renegotiation wants to write first: try again at once
        return tlsIoFailure(conn, err, n, ecode, before, "SSL_read failed but did not provide error information\n");
    }
}

ssize_t pgtls_write(pg_conn* conn, const void* ptr, size_t len)
{
    size_t before = conn->errorMessage.len;
    errno = 0;
    ERR_clear_error();
    int n = SSL_write(conn->ssl, ptr, static_cast<int>(len));
    int err = SSL_get_error(conn->ssl, n);
    unsigned long ecode = (err != SSL_ERROR_NONE || n < 0) ? ERR_get_error() : 0;
    if (err == SSL_ERROR_NONE && n >= 0)
        return n;
    // Nothing was accepted. OpenSSL expects the retry to offer the same data again.
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE)
        return 0;
    return tlsIoFailure(conn, err, n, ecode, before, "SSL_write failed but did not provide error information\n");
}

bool pgtls_read_pending(pg_conn* conn)
{
    if (conn->ssl == nullptr)
        return false;
    // SSL_pending counts decrypted bytes, while SSL_has_pending also sees raw ones. With half a
    // record buffered after a "want read", the first gives 0 and the second 1; ssl_wants_socket
    // makes the answer false, so that the caller waits on the socket rather than reading in vain.
    return SSL_pending(conn->ssl) > 0 || (!conn->ssl_wants_socket && SSL_has_pending(conn->ssl) == 1);
}

const char* PQsslAttribute(const pg_conn* conn, const char* attribute_name)
{
    if (conn == nullptr || conn->ssl == nullptr || attribute_name == nullptr)
        return nullptr;
    if (strcmp(attribute_name, "library") == 0)
        return "OpenSSL";
    if (strcmp(attribute_name, "key_bits") == 0)
    {
        // Twelve bytes hold the longest 32-bit value, "-2147483648", and its terminator. The next
        // key_bits query on the same thread overwrites the text.
        static thread_local char sslbits_str[12];
        int sslbits = 0;
        // The bits wanted are the cipher's algorithm bits, delivered through the pointer; the
        // return value, the secret bits, can be smaller.
        SSL_get_cipher_bits(conn->ssl, &sslbits);
        pg_snprintf(sslbits_str, sizeof(sslbits_str), "%d", sslbits);
        return sslbits_str;
    }
    if (strcmp(attribute_name, "cipher") == 0)
        return SSL_get_cipher(conn->ssl);
    if (strcmp(attribute_name, "compression") == 0)
        return SSL_get_current_compression(conn->ssl) != nullptr ? "on" : "off";
    if (strcmp(attribute_name, "protocol") == 0)
        return SSL_get_version(conn->ssl);
    // An unknown name gives null, just as a connection without TLS does.
    return nullptr;
}
