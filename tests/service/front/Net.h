// Sockets and byte streams of the local test front: plain TCP, server-side TLS, and a buffered message reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
typedef struct bio_st BIO;

namespace zfront {

// A connected byte stream. Read returns 0 at end of stream and -1 on error.
class Stream
{
public:
    explicit Stream(int fd) : m_fd(fd) {}
    virtual ~Stream();
    virtual ssize_t Read(void* buf, size_t n) = 0;
    virtual bool WriteAll(const void* buf, size_t n) = 0;
    bool WriteAll(const std::string& s) { return WriteAll(s.data(), s.size()); }
    void Shutdown(); // wakes a reader blocked on the socket
    int Fd() const { return m_fd; }
    int Release() // hands the socket over (to a TLS stream)
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

protected:
    int m_fd;
};

class PlainStream : public Stream
{
public:
    using Stream::Stream;
    ssize_t Read(void* buf, size_t n) override;
    bool WriteAll(const void* buf, size_t n) override;
    using Stream::WriteAll;
};

// Server side of TLS over memory BIOs, so that one thread may read while another writes.
class TlsStream : public Stream
{
public:
    TlsStream(int fd, SSL_CTX* ctx);
    ~TlsStream() override;
    bool Handshake(std::string& error);
    ssize_t Read(void* buf, size_t n) override;
    bool WriteAll(const void* buf, size_t n) override;
    using Stream::WriteAll;

private:
    bool FlushPendingLocked(); // caller holds m_sendMutex and m_sslMutex
    SSL* m_ssl = nullptr;
    BIO* m_in = nullptr;
    BIO* m_out = nullptr;
    std::mutex m_sslMutex;
    std::mutex m_sendMutex; // keeps TLS records in order on the socket
};

// Reads whole messages (or fixed byte counts) from a stream; left-over bytes can be taken over by a relay.
class Reader
{
public:
    explicit Reader(Stream& s) : m_stream(s) {}
    bool ReadExact(size_t n, std::string& out);
    // Type byte, then the length word; body excludes both. False on end of stream, error or length out of bounds.
    bool ReadMessage(char& type, std::string& body, size_t maxLength);
    std::string TakeBuffered();

private:
    bool Fill(size_t need);
    Stream& m_stream;
    std::vector<uint8_t> m_buf;
    size_t m_start = 0;
};

// maxTls: "1.2" or "1.3" caps the protocol versions offered; empty leaves OpenSSL's highest.
SSL_CTX* MakeServerContext(const std::string& certFile, const std::string& keyFile, const std::string& maxTls,
                           std::string& error);
int ListenLoopback(int& port); // binds 127.0.0.1; port 0 picks a free one and reports it
int ConnectTcp(const std::string& host, int port);
int ConnectUnix(const std::string& path);
void SetReceiveTimeout(int fd, int seconds); // 0 clears
bool SendAllFd(int fd, const void* buf, size_t n);
bool IsLoopbackHost(const std::string& host);

} // namespace zfront
