// Sockets and byte streams of the local test front.
#include "Net.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace zfront {

Stream::~Stream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void Stream::Shutdown()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

ssize_t PlainStream::Read(void* buf, size_t n)
{
    for (;;) {
        ssize_t r = ::recv(m_fd, buf, n, 0);
        if (r < 0 && errno == EINTR)
            continue;
        return r < 0 ? -1 : r;
    }
}

bool SendAllFd(int fd, const void* buf, size_t n)
{
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += r;
        n -= size_t(r);
    }
    return true;
}

bool PlainStream::WriteAll(const void* buf, size_t n) { return SendAllFd(m_fd, buf, n); }

TlsStream::TlsStream(int fd, SSL_CTX* ctx) : Stream(fd)
{
    m_ssl = SSL_new(ctx);
    m_in = BIO_new(BIO_s_mem());
    m_out = BIO_new(BIO_s_mem());
    BIO_set_mem_eof_return(m_in, -1);
    SSL_set_bio(m_ssl, m_in, m_out); // the SSL object owns both from here
    SSL_set_accept_state(m_ssl);
}

TlsStream::~TlsStream() { SSL_free(m_ssl); }

bool TlsStream::FlushPendingLocked()
{
    char tmp[16384];
    for (;;) {
        int n = BIO_read(m_out, tmp, sizeof tmp);
        if (n <= 0)
            return true;
        if (!SendAllFd(m_fd, tmp, size_t(n)))
            return false;
    }
}

bool TlsStream::Handshake(std::string& error)
{
    char tmp[16384];
    for (;;) {
        int r, err;
        {
            std::lock_guard<std::mutex> s(m_sendMutex);
            std::lock_guard<std::mutex> l(m_sslMutex);
            ERR_clear_error();
            r = SSL_do_handshake(m_ssl);
            err = SSL_get_error(m_ssl, r);
            if (!FlushPendingLocked()) {
                error = "send failed during the handshake";
                return false;
            }
        }
        if (r == 1)
            return true;
        if (err != SSL_ERROR_WANT_READ) {
            unsigned long e = ERR_get_error();
            error = e ? ERR_error_string(e, nullptr) : "handshake failed";
            return false;
        }
        ssize_t n = ::recv(m_fd, tmp, sizeof tmp, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = "peer closed during the handshake";
            return false;
        }
        std::lock_guard<std::mutex> l(m_sslMutex);
        BIO_write(m_in, tmp, int(n));
    }
}

ssize_t TlsStream::Read(void* buf, size_t n)
{
    static thread_local std::vector<char> tmp(256 * 1024);
    for (;;) {
        int r, err;
        {
            std::lock_guard<std::mutex> s(m_sendMutex);
            std::lock_guard<std::mutex> l(m_sslMutex);
            ERR_clear_error();
            r = SSL_read(m_ssl, buf, int(n > 1 << 30 ? 1 << 30 : n));
            err = SSL_get_error(m_ssl, r);
            if (BIO_pending(m_out) > 0 && !FlushPendingLocked())
                return -1;
        }
        if (r > 0)
            return r;
        if (err == SSL_ERROR_ZERO_RETURN)
            return 0;
        if (err != SSL_ERROR_WANT_READ)
            return -1;
        ssize_t got = ::recv(m_fd, tmp.data(), tmp.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            return 0;
        if (got < 0)
            return -1;
        std::lock_guard<std::mutex> l(m_sslMutex);
        BIO_write(m_in, tmp.data(), int(got));
    }
}

bool TlsStream::WriteAll(const void* buf, size_t n)
{
    const char* p = static_cast<const char*>(buf);
    std::lock_guard<std::mutex> s(m_sendMutex);
    while (n > 0) {
        size_t part = n > 256 * 1024 ? 256 * 1024 : n;
        {
            std::lock_guard<std::mutex> l(m_sslMutex);
            int r = SSL_write(m_ssl, p, int(part));
            if (r <= 0)
                return false;
            if (!FlushPendingLocked())
                return false;
            p += r;
            n -= size_t(r);
        }
    }
    return true;
}

bool Reader::Fill(size_t need)
{
    while (m_buf.size() - m_start < need) {
        if (m_start > 0 && m_start == m_buf.size()) {
            m_buf.clear();
            m_start = 0;
        }
        size_t old = m_buf.size();
        size_t want = need - (old - m_start);
        if (want < 8192)
            want = 8192;
        m_buf.resize(old + want);
        ssize_t r = m_stream.Read(m_buf.data() + old, want);
        m_buf.resize(old + (r > 0 ? size_t(r) : 0));
        if (r <= 0)
            return false;
    }
    return true;
}

bool Reader::ReadExact(size_t n, std::string& out)
{
    if (!Fill(n))
        return false;
    out.assign(reinterpret_cast<const char*>(m_buf.data() + m_start), n);
    m_start += n;
    return true;
}

bool Reader::ReadMessage(char& type, std::string& body, size_t maxLength)
{
    if (!Fill(5))
        return false;
    type = char(m_buf[m_start]);
    uint32_t len = (uint32_t(m_buf[m_start + 1]) << 24) | (uint32_t(m_buf[m_start + 2]) << 16) |
                   (uint32_t(m_buf[m_start + 3]) << 8) | uint32_t(m_buf[m_start + 4]);
    if (len < 4 || len > maxLength)
        return false;
    if (!Fill(1 + len))
        return false;
    body.assign(reinterpret_cast<const char*>(m_buf.data() + m_start + 5), len - 4);
    m_start += 1 + len;
    return true;
}

std::string Reader::TakeBuffered()
{
    std::string rest(reinterpret_cast<const char*>(m_buf.data() + m_start), m_buf.size() - m_start);
    m_buf.clear();
    m_start = 0;
    return rest;
}

SSL_CTX* MakeServerContext(const std::string& certFile, const std::string& keyFile, const std::string& maxTls,
                           std::string& error)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) {
        error = "cannot create a TLS context";
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    if (!maxTls.empty())
        SSL_CTX_set_max_proto_version(ctx, maxTls == "1.2" ? TLS1_2_VERSION : TLS1_3_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_num_tickets(ctx, 0);
    if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(ctx) != 1) {
        error = "cannot load " + certFile + " / " + keyFile;
        SSL_CTX_free(ctx);
        return nullptr;
    }
    return ctx;
}

int ListenLoopback(int& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 128) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

static void TuneSocket(int fd)
{
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

int ConnectTcp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* ai = res; ai; ai = ai->ai_next) {
        fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0)
            break;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(res);
    if (fd >= 0)
        TuneSocket(fd);
    return fd;
}

int ConnectUnix(const std::string& path)
{
    sockaddr_un a{};
    if (path.size() >= sizeof a.sun_path)
        return -1;
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SetReceiveTimeout(int fd, int seconds)
{
    timeval tv{};
    tv.tv_sec = seconds;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

bool IsLoopbackHost(const std::string& hostIn)
{
    std::string host = hostIn;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host == "::1")
        return true;
    in_addr a{};
    if (::inet_pton(AF_INET, host.c_str(), &a) == 1)
        return (ntohl(a.s_addr) >> 24) == 127;
    return false;
}

} // namespace zfront
