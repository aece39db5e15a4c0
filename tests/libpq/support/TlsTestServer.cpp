// TLS for scripted test backends, over OpenSSL.
#include "libpq/support/TlsTestServer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace LibpqTest
{
namespace
{
// Creates certificates and server contexts in memory and speaks the server side of one connection,
// plain or encrypted. A CA issues a certificate as PEM text, the options carry it into a context,
// and a stream uses that context when the client asks for TLS. startup must therefore run before
// other reads on the stream; once its handshake succeeds, the same read and write calls go through
// OpenSSL. Failed set-up checks throw, while trouble on a connection shows as short or empty
// results.
constexpr uint32_t SSL_REQUEST_CODE = 80877103;
std::atomic<long> g_serial{1000};

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("test TLS set-up failed: ") + what);
}

EVP_PKEY* newKey()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr)
        fail("key generation");
    return key;
}

std::string pemOf(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data;
    long len = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own memory, so it is copied before the BIO is freed.
    std::string pem(data, static_cast<size_t>(len));
    BIO_free(bio);
    return pem;
}

std::string pemOf(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data;
    long len = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(len));
    BIO_free(bio);
    return pem;
}

// The context names subject and issuer so that OpenSSL can derive values such as hash and keyid
// from them. The subject's public key must be set by then, and for keyid the issuer must already
// carry its key identifier. X509_add_ext stores a copy, so the extension is freed here.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (ext == nullptr)
        fail("certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Leaves issuer, extensions and signature to the caller, who also owns the result. Version 2 is
// the encoding of X.509 v3, which extensions need. Validity starts an hour in the past, which
// tolerates clocks that run behind, and ends a day ahead. Without a common name the subject gets
// an organisation entry, so it is not left empty.
X509* newCertificate(const std::string& commonName, EVP_PKEY* key)
{
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), g_serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    if (!commonName.empty())
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    else
        X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Libpq tests"), -1,
                                   -1, 0);
    return cert;
}

// Returns the 32 raw digest bytes, not hex text.
std::string sha256Of(X509* cert)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    X509_digest(cert, EVP_sha256(), md, &len);
    return std::string(reinterpret_cast<char*>(md), len);
}
} // namespace

struct TestCa::Impl
{
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string pem;
};

TestCa::TestCa(const std::string& commonName) : m_impl(std::make_unique<Impl>())
{
    m_impl->key = newKey();
    m_impl->cert = newCertificate(commonName, m_impl->key);
    X509_set_issuer_name(m_impl->cert, X509_get_subject_name(m_impl->cert));
    addExtension(m_impl->cert, m_impl->cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(m_impl->cert, m_impl->cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(m_impl->cert, m_impl->cert, NID_subject_key_identifier, "hash");
    // Signing comes after the extensions because the signature covers them; adding one later would
    // invalidate it.
    if (X509_sign(m_impl->cert, m_impl->key, EVP_sha256()) == 0)
        fail("CA signature");
    m_impl->pem = pemOf(m_impl->cert);
}

TestCa::~TestCa()
{
    X509_free(m_impl->cert);
    EVP_PKEY_free(m_impl->key);
}

const std::string& TestCa::certPem() const
{
    return m_impl->pem;
}

TestCertificate TestCa::issue(const std::string& commonName, const std::vector<std::string>& altNames) const
{
    EVP_PKEY* key = newKey();
    X509* cert = newCertificate(commonName, key);
    X509_set_issuer_name(cert, X509_get_subject_name(m_impl->cert));
    addExtension(cert, m_impl->cert, NID_basic_constraints, "CA:FALSE");
    addExtension(cert, m_impl->cert, NID_authority_key_identifier, "keyid");
    if (!altNames.empty())
    {
        std::string list;
        for (const std::string& n : altNames)
            list += (list.empty() ? "" : ",") + n;
        addExtension(cert, m_impl->cert, NID_subject_alt_name, list);
    }
    if (X509_sign(cert, m_impl->key, EVP_sha256()) == 0)
        fail("certificate signature");
    TestCertificate out{pemOf(cert), pemOf(key), sha256Of(cert)};
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

std::string encryptKeyPem(const std::string& keyPem, const std::string& passphrase)
{
    BIO* in = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
    BIO_free(in);
    if (key == nullptr)
        fail("key parse");
    BIO* out = BIO_new(BIO_s_mem());
    // With no key buffer and no callback, OpenSSL takes the last argument as a NUL-terminated
    // passphrase.
    PEM_write_bio_PrivateKey(out, key, EVP_aes_256_cbc(), nullptr, 0, nullptr, const_cast<char*>(passphrase.c_str()));
    char* data;
    long len = BIO_get_mem_data(out, &data);
    std::string pem(data, static_cast<size_t>(len));
    BIO_free(out);
    EVP_PKEY_free(key);
    return pem;
}

namespace
{
// An unknown name gives 0, which OpenSSL reads as no explicit bound on that side.
int versionNumber(const std::string& name)
{
    if (name == "TLSv1")
        return TLS1_VERSION;
    if (name == "TLSv1.1")
        return TLS1_1_VERSION;
    if (name == "TLSv1.2")
        return TLS1_2_VERSION;
    if (name == "TLSv1.3")
        return TLS1_3_VERSION;
    return 0;
}

int acceptAnyClientCertificate(int, X509_STORE_CTX*)
{
    return 1;
}
} // namespace

TlsServerContext::TlsServerContext(const TlsServerOptions& options)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (ctx == nullptr)
        fail("server context");
    if (options.legacyCiphers)
    {
        SSL_CTX_set_security_level(ctx, 0);
        SSL_CTX_set_cipher_list(ctx, "DEFAULT:@SECLEVEL=0");
    }
    if (!options.minVersion.empty())
        SSL_CTX_set_min_proto_version(ctx, versionNumber(options.minVersion));
    if (!options.maxVersion.empty())
        SSL_CTX_set_max_proto_version(ctx, versionNumber(options.maxVersion));
    const TestCertificate& certificate = options.certificate;
    BIO* certBio = BIO_new_mem_buf(certificate.certPem.data(), static_cast<int>(certificate.certPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    BIO* keyBio = BIO_new_mem_buf(certificate.keyPem.data(), static_cast<int>(certificate.keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(keyBio);
    // The certificate goes in first, so that loading the key also checks that the two belong
    // together. The null checks run before either pointer is used.
    if (cert == nullptr || key == nullptr || SSL_CTX_use_certificate(ctx, cert) != 1 ||
        SSL_CTX_use_PrivateKey(ctx, key) != 1)
        fail("server certificate");
    X509_free(cert);
    EVP_PKEY_free(key);
    // clientCaPem only switches the request on; its text is not loaded, and the callback accepts
    // whatever certificate is presented. SSL_VERIFY_PEER alone still lets a client without one
    // connect.
    if (!options.clientCaPem.empty())
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, acceptAnyClientCertificate);
    m_ctx = ctx;
}

TlsServerContext::~TlsServerContext()
{
    SSL_CTX_free(static_cast<SSL_CTX*>(m_ctx));
}

// The descriptor stays with the caller, and the destructor does not close it. Ignoring SIGPIPE
// affects the whole process and happens once, with the first stream.
BackendStream::BackendStream(int fd) : m_fd(fd)
{
    // OpenSSL writes to the socket itself (session tickets, alerts) after clients that already went away.
    static const bool ignored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

BackendStream::~BackendStream()
{
    if (m_ssl != nullptr)
    {
        // Sends the close notification without waiting for the client's, so the stream must be
        // destroyed while the descriptor is still open.
        SSL_shutdown(static_cast<SSL*>(m_ssl));
        SSL_free(static_cast<SSL*>(m_ssl));
    }
}

std::string BackendStream::read(size_t n, int timeoutMs)
{
    std::string out;
    char buf[16384];
    while (out.size() < n)
    {
        size_t want = n - out.size() < sizeof(buf) ? n - out.size() : sizeof(buf);
        // OpenSSL may hold decrypted bytes that poll cannot see: after a 100-byte record, reading
        // 5 leaves 95 pending and the socket quiet. Polling then would wait out the timeout with
        // data at hand.
        if (m_ssl != nullptr && SSL_pending(static_cast<SSL*>(m_ssl)) == 0)
        {
            struct pollfd p = {m_fd, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                break;
        }
        else if (m_ssl == nullptr)
        {
            struct pollfd p = {m_fd, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                break;
        }
        int got;
        if (m_ssl != nullptr)
        {
            got = SSL_read(static_cast<SSL*>(m_ssl), buf, static_cast<int>(want));
            // WANT_READ means that no application data is ready yet, not that the stream ended, so
            // the loop goes round again.
            if (got <= 0 && SSL_get_error(static_cast<SSL*>(m_ssl), got) == SSL_ERROR_WANT_READ)
                continue;
        }
        else
            got = static_cast<int>(::recv(m_fd, buf, want, 0));
        if (got <= 0)
            break;
        out.append(buf, static_cast<size_t>(got));
    }
    return out;
}

void BackendStream::write(const std::string& bytes)
{
    if (m_ssl != nullptr)
    {
        SSL_write(static_cast<SSL*>(m_ssl), bytes.data(), static_cast<int>(bytes.size()));
        return;
    }
    size_t off = 0;
    while (off < bytes.size())
    {
        ssize_t n = ::send(m_fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        off += static_cast<size_t>(n);
    }
}

// The length word counts itself but not the type byte: 9 announces a 5-byte body, 4 an empty one.
// If the body comes up short the result is false, though type and body have already been written.
bool BackendStream::readMessage(char* type, std::string* body, int timeoutMs)
{
    std::string head = read(5, timeoutMs);
    if (head.size() != 5)
        return false;
    uint32_t n;
    memcpy(&n, head.data() + 1, 4);
    size_t len = ntohl(n);
    if (len < 4)
        return false;
    *type = head[0];
    *body = read(len - 4, timeoutMs);
    return body->size() == len - 4;
}

std::string BackendStream::drain(int waitMs)
{
    std::string out;
    for (;;)
    {
        // A single-byte read returns as soon as something arrives, so waitMs is measured from the
        // last byte.
        std::string more = read(1, waitMs);
        if (more.empty())
            return out;
        out += more;
    }
}

std::string BackendStream::startup(const TlsServerContext* tls)
{
    for (;;)
    {
        std::string len = read(4);
        if (len.size() != 4)
            return {};
        uint32_t n;
        memcpy(&n, len.data(), 4);
        if (ntohl(n) < 8)
            return {};
        std::string body = read(ntohl(n) - 4);
        // Only a 4-byte body can be an SSL request; for other sizes code stays 0 and the body is
        // returned as the start-up packet.
        uint32_t code = 0;
        if (body.size() == 4)
            memcpy(&code, body.data(), 4);
        if (ntohl(code) != SSL_REQUEST_CODE)
            return body;
        m_sslRequests++;
        if (tls == nullptr || m_ssl != nullptr)
        {
            write("N");
            continue;
        }
        // The request was read to its exact length, so the client's handshake is still in the
        // socket for SSL_accept. m_ssl is set only on success, which keeps the destructor from
        // freeing a failed object again. The loop then reads the next packet through TLS.
        write("S");
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(tls->native()));
        SSL_set_fd(ssl, m_fd);
        if (SSL_accept(ssl) != 1)
        {
            SSL_free(ssl);
            // Left in the thread's error queue, these entries could mislead a later SSL_get_error.
            ERR_clear_error();
            return {};
        }
        m_ssl = ssl;
        const char* sni = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
        m_sni = sni != nullptr ? sni : "";
        X509* peer = SSL_get1_peer_certificate(ssl);
        m_clientCertificate = peer != nullptr;
        X509_free(peer);
    }
}
} // namespace LibpqTest
