// The TLS layer over OpenSSL: library set-up, the socket I/O method, the handshake and the checks after it,
// encrypted reads and writes, closing, the session attributes and OpenSSL's error texts.
#include "libpq/pq_tls_internal.h"

#include "libpq/pq_int.h"

#include "libpq/pq_port.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

namespace
{
pthread_mutex_t g_sslConfigMutex = PTHREAD_MUTEX_INITIALIZER; // ssl_config_mutex: the flags and the method table
bool g_initSslLibrary = true;                                 // whether the library initialises OpenSSL itself
bool g_initCryptoLibrary = true; // recorded for callers; OpenSSL 3 needs no locking callbacks
bool g_sslLibraryInitialized = false;
long g_connectionsUsingTls = 0;
BIO_METHOD* g_bioMethods = nullptr;

constexpr size_t SSL_ERR_LEN = 128;
const char SSL_NOMEM[] = "out of memory allocating error description";

// "SSL error: " and OpenSSL's text for the code.
void appendSslErrorCode(pg_conn* conn, unsigned long ecode)
{
    char* text = SSLerrmessage(ecode);
    appendPQExpBuffer(&conn->errorMessage, "SSL error: %s\n", text);
    SSLerrfree(text);
}

// The socket I/O method: reads and writes go through the library's plain socket functions (their broken-pipe
// handling and texts included); "would block" and "interrupted" ask OpenSSL to retry.
int my_sock_read(BIO* h, char* buf, int size)
{
    auto* conn = static_cast<pg_conn*>(BIO_get_data(h));
    int res = static_cast<int>(pqsecure_raw_read(conn, buf, static_cast<size_t>(size)));
    BIO_clear_retry_flags(h);
    if (res < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        BIO_set_retry_read(h);
    return res;
}

int my_sock_write(BIO* h, const char* buf, int size)
{
    auto* conn = static_cast<pg_conn*>(BIO_get_data(h));
    int res = static_cast<int>(pqsecure_raw_write(conn, buf, static_cast<size_t>(size)));
    BIO_clear_retry_flags(h);
    if (res < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        BIO_set_retry_write(h);
    return res;
}

BIO_METHOD* my_BIO_s_socket()
{
    if (pthread_mutex_lock(&g_sslConfigMutex) != 0)
        return nullptr;
    if (g_bioMethods == nullptr)
    {
        const BIO_METHOD* socketMethods = BIO_s_socket();
        int index = BIO_get_new_index();
        BIO_METHOD* methods = index != -1 ? BIO_meth_new(index | BIO_TYPE_SOURCE_SINK, "libpq socket") : nullptr;
        if (methods != nullptr &&
            (!BIO_meth_set_write(methods, my_sock_write) || !BIO_meth_set_read(methods, my_sock_read) ||
             !BIO_meth_set_gets(methods, BIO_meth_get_gets(socketMethods)) ||
             !BIO_meth_set_puts(methods, BIO_meth_get_puts(socketMethods)) ||
             !BIO_meth_set_ctrl(methods, BIO_meth_get_ctrl(socketMethods)) ||
             !BIO_meth_set_create(methods, BIO_meth_get_create(socketMethods)) ||
             !BIO_meth_set_destroy(methods, BIO_meth_get_destroy(socketMethods)) ||
             !BIO_meth_set_callback_ctrl(methods, BIO_meth_get_callback_ctrl(socketMethods))))
        {
            BIO_meth_free(methods);
            methods = nullptr;
        }
        g_bioMethods = methods;
    }
    BIO_METHOD* result = g_bioMethods;
    pthread_mutex_unlock(&g_sslConfigMutex);
    return result;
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
    ERR_clear_error();
    errno = 0;
    int r = SSL_connect(conn->ssl);
    if (r <= 0)
    {
        int err = SSL_get_error(conn->ssl, r);
        unsigned long ecode = ERR_get_error();
        switch (err)
        {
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
            if (isProtocolVersionReason(ERR_GET_REASON(ecode)))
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
    conn->peer = SSL_get1_peer_certificate(conn->ssl);
    if (conn->peer == nullptr)
    {
        pqtlsAppendLastError(conn, "certificate could not be obtained: %s\n");
        pgtls_close(conn);
        return PGRES_POLLING_FAILED;
    }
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
    int result_errno = ECONNRESET;
    switch (err)
    {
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
    errno = result_errno;
    return -1;
}
} // namespace

bool my_SSL_set_fd(pg_conn* conn, int fd)
{
    BIO_METHOD* methods = my_BIO_s_socket();
    BIO* bio = methods != nullptr ? BIO_new(methods) : nullptr;
    if (bio == nullptr)
    {
        ERR_raise(ERR_LIB_SSL, ERR_R_BUF_LIB);
        return false;
    }
    BIO_set_data(bio, conn);
    BIO_set_fd(bio, fd, BIO_NOCLOSE);
    SSL_set_bio(conn->ssl, bio, bio);
    return true;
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
    char* err = SSLerrmessage(ERR_get_error());
    appendPQExpBuffer(&conn->errorMessage, fmt, err);
    SSLerrfree(err);
}

void pgtls_init_library(bool do_ssl, int do_crypto)
{
    if (pthread_mutex_lock(&g_sslConfigMutex) != 0)
        return;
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
        g_sslLibraryInitialized = true;
    }
    if (!conn->crypto_loaded)
    {
        conn->crypto_loaded = true;
        g_connectionsUsingTls++;
    }
    pthread_mutex_unlock(&g_sslConfigMutex);
    return 0;
}

PostgresPollingStatusType pgtls_open_client(pg_conn* conn)
{
    if (conn->ssl == nullptr && initialize_SSL(conn) != 0)
    {
        pgtls_close(conn);
        return PGRES_POLLING_FAILED;
    }
    return open_client_SSL(conn);
}

void pgtls_close(pg_conn* conn)
{
    if (conn->ssl != nullptr)
    {
        // The close alert may find the server gone: closing never adds to the error text.
        size_t keep = conn->errorMessage.len;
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
    if (conn->crypto_loaded && pthread_mutex_lock(&g_sslConfigMutex) == 0)
    {
        g_connectionsUsingTls--;
        conn->crypto_loaded = false;
        pthread_mutex_unlock(&g_sslConfigMutex);
    }
}

ssize_t pgtls_read(pg_conn* conn, void* ptr, size_t len)
{
    for (;;)
    {
        size_t before = conn->errorMessage.len;
        errno = 0;
        ERR_clear_error();
        int n = SSL_read(conn->ssl, ptr, static_cast<int>(len));
        int err = SSL_get_error(conn->ssl, n);
        unsigned long ecode = (err != SSL_ERROR_NONE || n < 0) ? ERR_get_error() : 0;
        if (err == SSL_ERROR_NONE && n >= 0)
            return n;
        if (err == SSL_ERROR_WANT_READ)
            return 0;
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
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE)
        return 0;
    return tlsIoFailure(conn, err, n, ecode, before, "SSL_write failed but did not provide error information\n");
}

bool pgtls_read_pending(pg_conn* conn)
{
    return conn->ssl != nullptr && SSL_pending(conn->ssl) > 0;
}

const char* PQsslAttribute(const pg_conn* conn, const char* attribute_name)
{
    if (conn == nullptr || conn->ssl == nullptr || attribute_name == nullptr)
        return nullptr;
    if (strcmp(attribute_name, "library") == 0)
        return "OpenSSL";
    if (strcmp(attribute_name, "key_bits") == 0)
    {
        static thread_local char sslbits_str[12];
        int sslbits = 0;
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
    return nullptr;
}

char* SSLerrmessage(unsigned long ecode)
{
    auto* errbuf = static_cast<char*>(malloc(SSL_ERR_LEN));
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
