// The per-connection TLS set-up: protocol bounds, trusted roots and revocation lists, the client certificate and its
// key (a file with permission checks, or an OpenSSL engine), server name indication, compression, min_tls and the
// verification mode; the socket I/O method that binds TLS to the connection's socket.
#include "libpq/pq_tls_context.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_option_files.h"
#include "libpq/pq_port.h"
#include "libpq/pq_socket_io.h"
#include "libpq/pq_tls_errors.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

// Keys held by an OpenSSL engine ("engine:key" in sslkey) need the engine interface, deprecated since OpenSSL 3.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/engine.h>
#pragma GCC diagnostic pop

namespace
{
// Builds the OpenSSL context and TLS object of one connection from its option strings and ties
// that object to the connection's socket. initialize_SSL drives the work: protocol bounds, trusted
// roots and the client certificate go into the context first, because the TLS object inherits them
// when it is created; the socket binding, server name, client key and verification mode are then
// set on the object itself. Failures append their reason to conn->errorMessage and come back as
// false or -1. The socket method table is shared by the connections under a mutex, while the
// engine reference belongs to one connection until pqtlsReleaseEngine drops it.
constexpr const char* DEFAULT_ROOT_CERT_FILE = ".postgresql/root.crt";
constexpr const char* DEFAULT_ROOT_CRL_FILE = ".postgresql/root.crl";
constexpr const char* DEFAULT_USER_CERT_FILE = ".postgresql/postgresql.crt";
constexpr const char* DEFAULT_USER_KEY_FILE = ".postgresql/postgresql.key";

// A full TLS record carries 16384 bytes of plaintext plus its framing, so 65536 bytes have room
// for three full records and part of a fourth.
constexpr size_t TLS_READ_BUFFER_BYTES = 64 * 1024; // what one receive of a TLS connection may take

// Guards the first creation of g_bioMethods, since two threads may open their first TLS
// connections at the same moment.
pthread_mutex_t g_bioMethodsMutex = PTHREAD_MUTEX_INITIALIZER;
BIO_METHOD* g_bioMethods = nullptr; // made once, shared by every connection

// The socket I/O method: reads and writes go through the library's plain socket functions (their broken-pipe
// handling and texts included); "would block" and "interrupted" ask OpenSSL to retry.
int my_sock_read(BIO* h, char* buf, int size)
{
    auto* conn = static_cast<pg_conn*>(BIO_get_data(h));
    int res = static_cast<int>(pqsecure_raw_read(conn, buf, static_cast<size_t>(size)));
    // Flags left from an earlier call must go first: a stale retry flag would make OpenSSL report
    // a real error or an end of stream as "try again".
    BIO_clear_retry_flags(h);
    if (res < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        BIO_set_retry_read(h);
    return res;
}

// The write counterpart of my_sock_read. Without the retry flag, a full socket buffer on a
// non-blocking socket would look to OpenSSL like a fatal system error instead of a wish to write
// later.
int my_sock_write(BIO* h, const char* buf, int size)
{
    auto* conn = static_cast<pg_conn*>(BIO_get_data(h));
    int res = static_cast<int>(pqsecure_raw_write(conn, buf, static_cast<size_t>(size)));
    BIO_clear_retry_flags(h);
    if (res < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        BIO_set_retry_write(h);
    return res;
}

// Returns the shared method table, making it on the first successful call. Callers must not free
// it. After a failure g_bioMethods stays null, so the next connection tries again; a mutex that
// cannot be locked also gives null.
BIO_METHOD* my_BIO_s_socket()
{
    if (pthread_mutex_lock(&g_bioMethodsMutex) != 0)
        return nullptr;
    if (g_bioMethods == nullptr)
    {
        const BIO_METHOD* socketMethods = BIO_s_socket();
        int index = BIO_get_new_index();
        BIO_METHOD* methods = index != -1 ? BIO_meth_new(index | BIO_TYPE_SOURCE_SINK, "libpq socket") : nullptr;
        // A table is published only when every setter succeeded; one failure discards it whole, so
        // no connection can get a half-filled one.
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
    // Copied while the lock is still held, so the shared pointer is not read outside the mutex.
    BIO_METHOD* result = g_bioMethods;
    pthread_mutex_unlock(&g_bioMethodsMutex);
    return result;
}

// Binds the connection's TLS object to its socket through the socket I/O method.
bool my_SSL_set_fd(pg_conn* conn, int fd)
{
    BIO_METHOD* methods = my_BIO_s_socket();
    BIO* bio = methods != nullptr ? BIO_new(methods) : nullptr;
    if (bio == nullptr)
    {
        // Queues an error so that initialize_SSL, which turns the OpenSSL queue into text, has
        // something to report.
        ERR_raise(ERR_LIB_SSL, ERR_R_BUF_LIB);
        return false;
    }
    BIO_set_data(bio, conn);
    // BIO_NOCLOSE leaves the descriptor with the connection: freeing the TLS object frees the BIO
    // but does not close the socket.
    BIO_set_fd(bio, fd, BIO_NOCLOSE);
    // The TLS object takes over the BIO. Passing the same one for reading and writing uses up a
    // single reference, so it must not be freed here as well.
    SSL_set_bio(conn->ssl, bio, bio);
    return true;
}

// Runs during the check of the server's chain once SSL_VERIFY_PEER is set. A returned 0 ends the
// handshake, so returning a constant 1 would accept a refused chain.
int verify_cb(int ok, X509_STORE_CTX* ctx)
{
    return ok; // OpenSSL's own verdict, unchanged
}

// Copies sslpassword into OpenSSL's buffer and returns its length, or 0 with an empty text when
// there is none. A password too long for the buffer is cut after a notice: with 10 characters and
// size 8, 11 > 8 raises the notice, the last byte becomes the terminator and 7 is returned.
int PQdefaultSSLKeyPassHook_OpenSSL(char* buf, int size, pg_conn* conn)
{
    if (conn != nullptr && conn->sslpassword != nullptr)
    {
        if (strlen(conn->sslpassword) + 1 > static_cast<size_t>(size))
            pqInternalNotice(&conn->noticeHooks, "WARNING: sslpassword truncated");
        strncpy(buf, conn->sslpassword, static_cast<size_t>(size));
        buf[size - 1] = '\0';
        return static_cast<int>(strlen(buf));
    }
    buf[0] = '\0';
    return 0;
}

// Adapts the hook to OpenSSL's callback signature. userdata is the connection that initialize_SSL
// registered together with this callback, so the cast must match what is registered there.
int PQssl_passwd_cb(char* buf, int size, int rwflag, void* userdata)
{
    return PQdefaultSSLKeyPassHook_OpenSSL(buf, size, static_cast<pg_conn*>(userdata));
}

// Letter case is ignored, so "tlsv1.2" gives TLS1_2_VERSION. Other texts, such as "1.2" or
// "SSLv3", give -1, which initialize_SSL reports as an invalid value.
int ssl_protocol_version_to_openssl(const char* protocol)
{
    if (pg_strcasecmp("TLSv1", protocol) == 0)
        return TLS1_VERSION;
    if (pg_strcasecmp("TLSv1.1", protocol) == 0)
        return TLS1_1_VERSION;
    if (pg_strcasecmp("TLSv1.2", protocol) == 0)
        return TLS1_2_VERSION;
    if (pg_strcasecmp("TLSv1.3", protocol) == 0)
        return TLS1_3_VERSION;
    return -1;
}

// Any failure of stat counts as absence, including a directory on the path that may not be
// searched. A true result does not promise that the file can be read.
bool fileExists(const char* path)
{
    struct stat buf;
    return stat(path, &buf) == 0;
}

// An option's file name, or the default file in the home directory, or "" without either.
void fileName(char* out, const char* option, bool haveHome, const char* home, const char* defaultFile)
{
    // The buffer must hold PQ_MAXPGPATH bytes; longer names are cut. Without an option, home
    // "/home/app" and the root default give "/home/app/.postgresql/root.crt". An option that is
    // set wins even if its file does not exist.
    if (pqtlsHasText(option))
        pg_snprintf(out, PQ_MAXPGPATH, "%s", option);
    else if (haveHome)
        pg_snprintf(out, PQ_MAXPGPATH, "%s/%s", home, defaultFile);
    else
        out[0] = '\0';
}

// Appends which files of trusted roots the connection reads (ssldefaultrootcert, then sslrootcert or the default file)
// and which of them do not exist, then the driver's keys that name the file (SSLCertPath) and verify against it
// (SSLmode).
void appendTrustFiles(pg_conn* conn, bool haveHome, const char* home)
{
    char rootFile[PQ_MAXPGPATH];
    fileName(rootFile, conn->sslrootcert, haveHome, home, DEFAULT_ROOT_CERT_FILE);
    // Same order as in loadTrustedRoots, so the text names the files in the order they were tried.
    // An empty entry means no such file was configured and is skipped below.
    const char* candidates[] = {pqtlsHasText(conn->ssldefaultrootcert) ? conn->ssldefaultrootcert : "", rootFile};
    PQExpBufferData found;
    PQExpBufferData absent;
    initPQExpBuffer(&found);
    initPQExpBuffer(&absent);
    for (const char* candidate : candidates)
    {
        if (candidate[0] == '\0')
            continue;
        // The separator depends on the list the name goes to: with one file present and the other
        // absent, each list holds one name and neither gets an " and ".
        PQExpBufferData* list = fileExists(candidate) ? &found : &absent;
        appendPQExpBuffer(list, "%s\"%s\"", list->len > 0 ? " and " : "", candidate);
    }
    const bool twoAbsent = strstr(absent.data, " and ") != nullptr;
    if (found.len > 0 && absent.len > 0)
        appendPQExpBuffer(&conn->errorMessage, "Trusted root certificates were read from %s; %s does not exist",
                          found.data, absent.data);
    else if (found.len > 0)
        appendPQExpBuffer(&conn->errorMessage, "Trusted root certificates were read from %s", found.data);
    else if (absent.len > 0)
        appendPQExpBuffer(&conn->errorMessage, "No file of trusted root certificates exists: %s %s looked for",
                          absent.data, twoAbsent ? "were" : "was");
    else
        appendPQExpBufferStr(&conn->errorMessage,
                             "No file of trusted root certificates was given, and without a home directory there is "
                             "no default one");
    appendPQExpBuffer(&conn->errorMessage,
                      ".\nSSLCertPath names the file of the service's root certificate (PEM) that SSLmode %s verifies "
                      "the service's certificate against.\n",
                      conn->sslmode);
    termPQExpBuffer(&found);
    termPQExpBuffer(&absent);
}

// Trusted roots (ssldefaultrootcert, then sslrootcert or the default file) and revocation lists; false on a failure
// that ends the set-up. *haveRoot tells whether any root file was found.
bool loadTrustedRoots(pg_conn* conn, SSL_CTX* ctx, bool haveHome, const char* home, bool* haveRoot)
{
    *haveRoot = false;
    if (pqtlsHasText(conn->ssldefaultrootcert) && fileExists(conn->ssldefaultrootcert))
    {
        (void)SSL_CTX_load_verify_locations(ctx, conn->ssldefaultrootcert, nullptr);
        // Drops whatever the load queued; otherwise a later failure in the set-up would be
        // reported with this older error.
        ERR_clear_error();
        *haveRoot = true;
    }
    char fnbuf[PQ_MAXPGPATH];
    fileName(fnbuf, conn->sslrootcert, haveHome, home, DEFAULT_ROOT_CERT_FILE);
    // A missing root file is not an error here. initialize_SSL decides later, from *haveRoot and
    // sslmode, whether the connection can do without one.
    if (fnbuf[0] == '\0' || !fileExists(fnbuf))
        return true;
    // Unlike a missing file, one that exists but cannot be loaded ends the set-up. The error
    // buffer is reset first, so this text replaces anything gathered before.
    if (SSL_CTX_load_verify_locations(ctx, fnbuf, nullptr) != 1)
    {
        char* err = SSLerrmessage(ERR_get_error());
        resetPQExpBuffer(&conn->errorMessage);
        appendPQExpBuffer(
            &conn->errorMessage,
            "Unable to load CA certificates from certs file location.\nPlease ensure the file exists, has "
            "read permission, and has the correct PEM format. SSL error: %s\n",
            err);
        SSLerrfree(err);
        return false;
    }
    X509_STORE* store = SSL_CTX_get_cert_store(ctx);
    if (store != nullptr)
    {
        char crlFile[PQ_MAXPGPATH];
        const char* crlDir = pqtlsHasText(conn->sslcrldir) ? conn->sslcrldir : nullptr;
        // Either revocation option switches off the default file. With only sslcrldir set, crlFile
        // becomes empty and is passed to OpenSSL as null, leaving the directory as the sole
        // source.
        if (pqtlsHasText(conn->sslcrl) || crlDir != nullptr)
            pg_snprintf(crlFile, sizeof(crlFile), "%s", pqtlsHasText(conn->sslcrl) ? conn->sslcrl : "");
        else
            fileName(crlFile, nullptr, haveHome, home, DEFAULT_ROOT_CRL_FILE);
        // Revocation checking, for the whole chain, is turned on only after a list source was
        // loaded. With the flags set and no list at hand, OpenSSL would refuse the chain because
        // it cannot find a CRL.
        if ((crlFile[0] != '\0' || crlDir != nullptr) &&
            X509_STORE_load_locations(store, crlFile[0] != '\0' ? crlFile : nullptr, crlDir) == 1)
            X509_STORE_set_flags(store, X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL);
        ERR_clear_error();
    }
    *haveRoot = true;
    return true;
}

// The key file must be a regular file without group or world access (a superuser-owned file may be group-readable).
bool checkKeyFilePermissions(pg_conn* conn, const char* path)
{
    struct stat buf;
    // Reached only after a client certificate was loaded, and a certificate is of no use without
    // its key, so absence is an error here.
    if (stat(path, &buf) != 0)
    {
        appendPQExpBufferStr(&conn->errorMessage, "certificate present, but not private key file\n");
        return false;
    }
    if (!S_ISREG(buf.st_mode))
    {
        appendPQExpBufferStr(&conn->errorMessage,
                             "private key file has group or world access; permissions should be u=rw (0600) or less\n");
        return false;
    }
    // Root-owned files may be readable by their group, which lets a system-wide key be shared.
    // Mode 0640 owned by root is tested against 0037 and passes; owned by another user it is
    // tested against 0077, leaves 0040 and is refused.
    mode_t forbidden = buf.st_uid == 0 ? (S_IWGRP | S_IXGRP | S_IRWXO) : (S_IRWXG | S_IRWXO);
    if ((buf.st_mode & forbidden) != 0)
    {
        appendPQExpBuffer(&conn->errorMessage,
                          "private key file \"%s\" has group or world access; file must have permissions u=rw (0600) "
                          "or less if owned by the current user, or permissions u=rw,g=r (0640) or less if owned by "
                          "root\n",
                          path);
        return false;
    }
    return true;
}

// A client key held by an OpenSSL engine: "engine:key".
bool loadEngineKey(pg_conn* conn, const char* sslkey)
{
    // The text is split in place below, so the work is done on a copy and conn->sslkey stays
    // whole.
    char* engineName = strdup(sslkey);
    if (engineName == nullptr)
    {
        appendPQExpBufferStr(&conn->errorMessage, "out of memory\n");
        return false;
    }
    // loadClientKey has already found a ':' in the text, so the search cannot fail. The first one
    // splits: "eng:key:1" gives engine "eng" and key "key:1".
    char* colon = strchr(engineName, ':');
    *colon = '\0';
    const char* keyName = colon + 1;
    bool ok = false;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Gives a structural reference; ENGINE_init adds a functional one. Once both are held they
    // stay in conn->engine, even if loading the key fails, until pqtlsReleaseEngine gives them
    // back.
    conn->engine = ENGINE_by_id(engineName);
    if (conn->engine == nullptr)
    {
        char* err = SSLerrmessage(ERR_get_error());
        appendPQExpBuffer(&conn->errorMessage, "could not load SSL engine \"%s\": %s\n", engineName, err);
        SSLerrfree(err);
    }
    else if (ENGINE_init(conn->engine) == 0)
    {
        char* err = SSLerrmessage(ERR_get_error());
        appendPQExpBuffer(&conn->errorMessage, "could not initialize SSL engine \"%s\": %s\n", engineName, err);
        SSLerrfree(err);
        // Only the structural reference exists at this point, so ENGINE_finish must not be called.
        // Clearing the pointer keeps pqtlsReleaseEngine from releasing it again.
        ENGINE_free(conn->engine);
        conn->engine = nullptr;
    }
    else
    {
        EVP_PKEY* pkey = ENGINE_load_private_key(conn->engine, keyName, nullptr, nullptr);
        if (pkey == nullptr)
        {
            char* err = SSLerrmessage(ERR_get_error());
            appendPQExpBuffer(&conn->errorMessage, "could not read private SSL key \"%s\" from engine \"%s\": %s\n",
                              keyName, engineName, err);
            SSLerrfree(err);
        }
        else if (SSL_use_PrivateKey(conn->ssl, pkey) != 1)
        {
            char* err = SSLerrmessage(ERR_get_error());
            appendPQExpBuffer(&conn->errorMessage, "could not load private SSL key \"%s\" from engine \"%s\": %s\n",
                              keyName, engineName, err);
            SSLerrfree(err);
        }
        else
            ok = true;
        // SSL_use_PrivateKey took its own reference, so this one is dropped on success and failure
        // alike; a null key is accepted.
        EVP_PKEY_free(pkey);
    }
#pragma GCC diagnostic pop
    // keyName points into this copy, so it may be freed only after the last message that uses the
    // name.
    free(engineName);
    return ok;
}

// The client key: from an engine, or from sslkey or the default file (PEM, else DER), then matched to the certificate.
bool loadClientKey(pg_conn* conn, bool haveHome, const char* home)
{
    char fnbuf[PQ_MAXPGPATH];
    // A ':' anywhere in sslkey selects the engine form, so the path of a key file cannot contain
    // one.
    if (pqtlsHasText(conn->sslkey) && strchr(conn->sslkey, ':') != nullptr)
    {
        if (!loadEngineKey(conn, conn->sslkey))
            return false;
        // The mismatch message below prints this buffer, which would otherwise be uninitialised
        // for an engine key.
        fnbuf[0] = '\0';
    }
    else
    {
        fileName(fnbuf, conn->sslkey, haveHome, home, DEFAULT_USER_KEY_FILE);
        // The name is empty when neither sslkey nor a home directory is available. No key is
        // loaded then, and the check below fails.
        if (fnbuf[0] != '\0')
        {
            if (!checkKeyFilePermissions(conn, fnbuf))
                return false;
            if (SSL_use_PrivateKey_file(conn->ssl, fnbuf, SSL_FILETYPE_PEM) != 1)
            {
                // The PEM error is kept before the DER attempt, because it is the one reported if
                // both formats fail.
                char* pemError = SSLerrmessage(ERR_get_error());
                ERR_clear_error();
                if (SSL_use_PrivateKey_file(conn->ssl, fnbuf, SSL_FILETYPE_ASN1) != 1)
                {
                    appendPQExpBuffer(&conn->errorMessage, "could not load private key file: %s\n", pemError);
                    SSLerrfree(pemError);
                    return false;
                }
                SSLerrfree(pemError);
            }
        }
    }
    // Compares the key with the certificate that the TLS object inherited from the context, so a
    // wrong pair shows up here instead of during the handshake.
    if (SSL_check_private_key(conn->ssl) != 1)
    {
        char* err = SSLerrmessage(ERR_get_error());
        appendPQExpBuffer(&conn->errorMessage, "certificate does not match private key file \"%s\": %s\n", fnbuf, err);
        SSLerrfree(err);
        return false;
    }
    return true;
}

// A host text made only of digits and dots, or holding ':', is an address literal: it gets no server name indication.
bool isAddressLiteral(const char* host)
{
    return strspn(host, "0123456789.") == strlen(host) || strchr(host, ':') != nullptr;
}

} // namespace

// Builds the TLS context and object of the connection; -1 with the reason in the error text.
int initialize_SSL(pg_conn* conn)
{
    char homedir[PQ_MAXPGPATH];
    bool haveHome = false;
    // The home directory serves only to build default file names, so it is looked up only if at
    // least one of them may be needed. A failed lookup is no error: those defaults are just left
    // out.
    if (!pqtlsHasText(conn->sslcert) || !pqtlsHasText(conn->sslkey) || !pqtlsHasText(conn->sslrootcert) ||
        (!pqtlsHasText(conn->sslcrl) && !pqtlsHasText(conn->sslcrldir)))
        haveHome = pqGetHomeDirectory(homedir, sizeof(homedir));
    if (!haveHome)
        homedir[0] = '\0';

    SSL_CTX* ctx = SSL_CTX_new(TLS_method());
    if (ctx == nullptr)
    {
        pqtlsAppendLastError(conn, "could not create SSL context: %s\n");
        return -1;
    }
    // Must be registered before SSL_new, since the key is later loaded through the TLS object,
    // which inherits the callback. Without a password OpenSSL's own callback stays in place, and
    // it asks on the terminal for an encrypted PEM key.
    if (pqtlsHasText(conn->sslpassword))
    {
        SSL_CTX_set_default_passwd_cb(ctx, PQssl_passwd_cb);
        SSL_CTX_set_default_passwd_cb_userdata(ctx, conn);
    }
    SSL_CTX_set_options(ctx, SSL_OP_NO_SSLv3);
    const struct
    {
        const char* value;
        int (*setter)(SSL_CTX*, int);
        const char* invalidText;
        const char* refusedText;
    } bounds[] = {
        {conn->ssl_min_protocol_version,
         [](SSL_CTX* c, int v) { return static_cast<int>(SSL_CTX_set_min_proto_version(c, v)); },
         "invalid value \"%s\" for minimum SSL protocol version\n", "could not set minimum SSL protocol version: %s\n"},
        {conn->ssl_max_protocol_version,
         [](SSL_CTX* c, int v) { return static_cast<int>(SSL_CTX_set_max_proto_version(c, v)); },
         "invalid value \"%s\" for maximum SSL protocol version\n", "could not set maximum SSL protocol version: %s\n"},
    };
    // An empty bound leaves OpenSSL's own limit as it is. An unknown name and a version OpenSSL
    // refuses both end the set-up, with different texts.
    for (const auto& bound : bounds)
    {
        if (!pqtlsHasText(bound.value))
            continue;
        int version = ssl_protocol_version_to_openssl(bound.value);
        if (version == -1)
        {
            appendPQExpBuffer(&conn->errorMessage, bound.invalidText, bound.value);
            SSL_CTX_free(ctx);
            return -1;
        }
        if (bound.setter(ctx, version) == 0)
        {
            pqtlsAppendLastError(conn, bound.refusedText);
            SSL_CTX_free(ctx);
            return -1;
        }
    }
    // Lets a write that could not finish be repeated from another buffer address, as long as the
    // bytes are the same; OpenSSL otherwise rejects the retry.
    SSL_CTX_set_mode(ctx, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // Each receive takes as much as the socket holds, up to the buffer below, instead of one record's header and
    // then its body: the records it brought are decrypted from the buffer without the socket.
    SSL_CTX_set_read_ahead(ctx, 1);
    SSL_CTX_set_default_read_buffer_len(ctx, TLS_READ_BUFFER_BYTES);

    bool haveRoot = false;
    if (!loadTrustedRoots(conn, ctx, haveHome, homedir, &haveRoot))
    {
        SSL_CTX_free(ctx);
        return -1;
    }

    char fnbuf[PQ_MAXPGPATH];
    bool haveCert = false;
    fileName(fnbuf, conn->sslcert, haveHome, homedir, DEFAULT_USER_CERT_FILE);
    if (fnbuf[0] != '\0')
    {
        struct stat buf;
        // A certificate file that does not exist means going on without a client certificate, even
        // if sslcert named it. Other failures, such as EACCES, stop the set-up, because the file
        // may be there but out of reach.
        if (stat(fnbuf, &buf) != 0)
        {
            if (errno != ENOENT && errno != ENOTDIR)
            {
                pqtlsAppendSystemError(conn, "could not open certificate file \"%s\": %s\n", fnbuf, errno);
                SSL_CTX_free(ctx);
                return -1;
            }
        }
        else if (SSL_CTX_use_certificate_chain_file(ctx, fnbuf) != 1)
        {
            pqtlsAppendLastError(conn,
                                 "Unable to load CA certificates from certs file location. \nPlease ensure the file "
                                 "exists, has read permission, and has the correct PEM format. SSL error: %s\n");
            SSL_CTX_free(ctx);
            return -1;
        }
        else
            haveCert = true;
    }

    // The object copies the context's options, certificate and callbacks at this moment, so later
    // changes to those must be made on conn->ssl.
    conn->ssl = SSL_new(ctx);
    conn->ssl_wants_socket = false;
    if (conn->ssl == nullptr || !SSL_set_app_data(conn->ssl, conn) || !my_SSL_set_fd(conn, conn->sock))
    {
        pqtlsAppendLastError(conn, "could not establish SSL connection: %s\n");
        SSL_CTX_free(ctx);
        return -1;
    }
    // From here on the context is no longer this function's to free, so the failure paths below
    // just return -1 and leave conn->ssl in place.
    conn->ssl_in_use = true;
    SSL_CTX_free(ctx); // the TLS object keeps its own reference

    const char* host = conn->connhost[conn->whichhost].host;
    if (host == nullptr)
        host = "";
    // The name is sent only if sslsni starts with '1'; a null option sends none. Address literals
    // are left out because the server name extension allows host names only.
    if (conn->sslsni != nullptr && conn->sslsni[0] == '1' && host[0] != '\0' && !isAddressLiteral(host) &&
        SSL_set_tlsext_host_name(conn->ssl, host) != 1)
    {
        pqtlsAppendLastError(conn, "could not set SSL Server Name Indication (SNI): %s\n");
        return -1;
    }

    // The key goes onto the TLS object and is matched against its certificate, so this has to
    // follow both the certificate load and SSL_new.
    if (haveCert && !loadClientKey(conn, haveHome, homedir))
        return -1;

    // OpenSSL may set this option by default, so allowing compression takes an explicit clear.
    if (conn->sslcompression != nullptr && conn->sslcompression[0] == '0')
        SSL_set_options(conn->ssl, SSL_OP_NO_COMPRESSION);
    else
        SSL_clear_options(conn->ssl, SSL_OP_NO_COMPRESSION);

    // Only the first character counts, and the exclusions add to the bounds set on the context:
    // with a minimum of TLSv1 and min_tls "2", the lowest version left is TLSv1.2.
    if (conn->min_tls != nullptr && conn->min_tls[0] == '2')
        SSL_set_options(conn->ssl, SSL_OP_NO_TLSv1 | SSL_OP_NO_TLSv1_1);
    else if (conn->min_tls != nullptr && conn->min_tls[0] == '1')
        SSL_set_options(conn->ssl, SSL_OP_NO_TLSv1);

    // verify-ca and verify-full need a root certificate; "require" checks the chain whenever one is there.
    bool verifyMode = conn->sslmode[0] == 'v';
    // "require" without a root file goes on with no chain check, while a mode starting with 'v'
    // fails in that case. Other modes keep OpenSSL's default, under which a client does not reject
    // an unverified server certificate.
    if ((verifyMode || strcmp(conn->sslmode, "require") == 0) && haveRoot)
        SSL_set_verify(conn->ssl, SSL_VERIFY_PEER, verify_cb);
    else if (verifyMode)
    {
        resetPQExpBuffer(&conn->errorMessage);
        appendPQExpBufferStr(&conn->errorMessage,
                             "SSL certificate verification failed because the certificate is missing or incorrect.\n");
        appendTrustFiles(conn, haveHome, homedir);
        return -1;
    }
    return 0;
}

// Call it while conn->ssl still exists, since the verification result is read from there; without
// it only the trust files are described. The text is appended, so an earlier message is kept.
void pqtlsAppendChainRefused(pg_conn* conn)
{
    const long result = conn->ssl != nullptr ? SSL_get_verify_result(conn->ssl) : X509_V_OK;
    if (result != X509_V_OK)
        appendPQExpBuffer(&conn->errorMessage, "The service's certificate was refused: %s.\n",
                          X509_verify_cert_error_string(result));
    char homedir[PQ_MAXPGPATH];
    // Only the default root file depends on the home directory, so the lookup is skipped when
    // sslrootcert is set.
    const bool haveHome = !pqtlsHasText(conn->sslrootcert) && pqGetHomeDirectory(homedir, sizeof(homedir));
    appendTrustFiles(conn, haveHome, haveHome ? homedir : "");
}
void pqtlsReleaseEngine(pg_conn* conn)
{
    if (conn->engine == nullptr)
        return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Gives back the functional reference from ENGINE_init, then the structural one from
    // ENGINE_by_id. The pointer is cleared afterwards, so a second call does nothing.
    ENGINE_finish(conn->engine);
    ENGINE_free(conn->engine);
#pragma GCC diagnostic pop
    conn->engine = nullptr;
}
