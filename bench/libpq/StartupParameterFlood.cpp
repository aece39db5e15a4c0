// The connection start-up against a loopback backend that reports N server parameters of distinct names before
// its ReadyForQuery: the time of one PQconnectdbParams, from the connect to the session being ready.
#include "libpq/pq_fe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <thread>

namespace
{
void putInt32(std::string& out, uint32_t value)
{
    const uint32_t wire = htonl(value);
    out.append(reinterpret_cast<const char*>(&wire), 4);
}

void putMessage(std::string& out, char type, const std::string& body)
{
    out.push_back(type);
    putInt32(out, static_cast<uint32_t>(body.size() + 4));
    out += body;
}

// AuthenticationOk, `count` ParameterStatus messages of distinct names, BackendKeyData, ReadyForQuery.
std::string startupReply(int count)
{
    std::string out;
    std::string ok;
    putInt32(ok, 0);
    putMessage(out, 'R', ok);
    for (int i = 0; i < count; i++)
    {
        std::string body = "flood_parameter_" + std::to_string(i);
        body.push_back('\0');
        body += "value";
        body.push_back('\0');
        putMessage(out, 'S', body);
    }
    std::string key;
    putInt32(key, 42);
    putInt32(key, 7);
    putMessage(out, 'K', key);
    putMessage(out, 'Z', "I");
    return out;
}

void writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// Serves one connection: reads the start-up packet, sends the reply, waits for the client to close.
void serveOne(int listener, const std::string& reply)
{
    const int fd = accept(listener, nullptr, nullptr);
    if (fd < 0)
        return;
    char length[4];
    if (recv(fd, length, 4, MSG_WAITALL) == 4)
    {
        uint32_t n;
        memcpy(&n, length, 4);
        std::string rest(ntohl(n) - 4, '\0');
        if (recv(fd, rest.data(), rest.size(), MSG_WAITALL) == static_cast<ssize_t>(rest.size()))
            writeAll(fd, reply);
    }
    char sink[4096];
    while (recv(fd, sink, sizeof(sink), 0) > 0)
    {
    }
    close(fd);
}

void StartupWithParameters(benchmark::State& state)
{
    const std::string reply = startupReply(static_cast<int>(state.range(0)));
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (bind(listener, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr)) != 0 || listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<struct sockaddr*>(&addr), &len) != 0)
    {
        state.SkipWithError("no loopback listener");
        close(listener);
        return;
    }
    const std::string port = std::to_string(ntohs(addr.sin_port));
    const char* keys[] = {"host", "port", "user", "sslmode", nullptr};
    const char* values[] = {"127.0.0.1", port.c_str(), "u", "disable", nullptr};
    for (auto _ : state)
    {
        std::thread server(serveOne, listener, std::cref(reply));
        pg_conn* conn = PQconnectdbParams(keys, values, 0);
        if (PQstatus(conn) != CONNECTION_OK)
            state.SkipWithError(PQerrorMessage(conn));
        PQfinish(conn);
        server.join();
    }
    close(listener);
}
BENCHMARK(StartupWithParameters)->Arg(20000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
