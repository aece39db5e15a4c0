// TLS for scripted test backends: a throwaway CA that issues certificates in memory, server contexts with chosen
// protocol bounds, and the server end of one connection that answers the SSL request and runs the handshake.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace LibpqTest
{
struct TestCertificate
{
    std::string certPem;
    std::string keyPem;
    std::string sha256; // SHA-256 of the certificate's DER form (its tls-server-end-point hash)
};

// A self-signed CA (P-256 keys, SHA-256 signatures).
class TestCa
{
public:
    explicit TestCa(const std::string& commonName = "Libpq Test CA");
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    // A leaf certificate with the common name (empty: none) and subject alternative names such as "DNS:x" or
    // "IP:127.0.0.1" (empty: no extension).
    TestCertificate issue(const std::string& commonName, const std::vector<std::string>& altNames) const;
    const std::string& certPem() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A PEM key encrypted with AES-256-CBC under the passphrase.
std::string encryptKeyPem(const std::string& keyPem, const std::string& passphrase);

struct TlsServerOptions
{
    TestCertificate certificate;
    std::string minVersion; // "TLSv1" ... "TLSv1.3"; empty = OpenSSL's default
    std::string maxVersion;
    bool legacyCiphers = false; // security level 0, so that TLS 1.0 and 1.1 can be offered at all
    std::string clientCaPem;    // when set, a client certificate is asked for (not required)
};

class TlsServerContext
{
public:
    explicit TlsServerContext(const TlsServerOptions& options);
    ~TlsServerContext();
    TlsServerContext(const TlsServerContext&) = delete;
    TlsServerContext& operator=(const TlsServerContext&) = delete;
    void* native() const { return m_ctx; }

private:
    void* m_ctx;
};

// The server end of one accepted connection: plain bytes until the client asks for TLS and a context is given.
class BackendStream
{
public:
    explicit BackendStream(int fd);
    ~BackendStream();
    BackendStream(const BackendStream&) = delete;
    BackendStream& operator=(const BackendStream&) = delete;

    // Reads the start-up packet and returns its body; an SSL request in front of it is answered with 'S' and a
    // handshake when `tls` is given, else with 'N'. Empty when the client went away (or the handshake failed).
    std::string startup(const TlsServerContext* tls);
    bool tls() const { return m_ssl != nullptr; }
    int sslRequests() const { return m_sslRequests; }
    const std::string& sni() const { return m_sni; }               // the server name the client indicated
    bool clientCertificate() const { return m_clientCertificate; } // whether the client presented one

    // Reads exactly n bytes (less when the peer closed or `timeoutMs` passed).
    std::string read(size_t n, int timeoutMs = 5000);
    // Reads one typed frontend message; false when none came.
    bool readMessage(char* type, std::string* body, int timeoutMs = 5000);
    void write(const std::string& bytes);
    // Reads until the client closes or is quiet for `waitMs`.
    std::string drain(int waitMs = 200);

private:
    int m_fd;
    void* m_ssl = nullptr;
    int m_sslRequests = 0;
    std::string m_sni;
    bool m_clientCertificate = false;
};
} // namespace LibpqTest
