// Local test front of the Zelvane service: listens on loopback and relays to a PostgreSQL server.
// Usage: zelvane-front --config FILE [--parent-pid PID] [--lifetime SECONDS]
// Prints "listener NAME PORT", "proxy NAME PORT", "control PORT" and then "ready" on standard output.
#include "Front.h"
#include "Net.h"

#include <openssl/ssl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace zfront;

namespace {

void AcceptLoop(int listenFd, std::function<void(int)> handle)
{
    for (;;) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE)
                continue;
            return;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::thread([handle, fd] { handle(fd); }).detach();
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: zelvane-front --config FILE [--parent-pid PID] [--lifetime SECONDS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string configPath;
    long parentPid = 0, lifetime = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (a == "--config")
            configPath = argv[++i];
        else if (a == "--parent-pid")
            parentPid = std::atol(argv[++i]);
        else if (a == "--lifetime")
            lifetime = std::atol(argv[++i]);
        else
            return Usage();
    }
    if (configPath.empty())
        return Usage();

    // The launcher's death ends the front too; SIGTERM is taken below like the other stop signals.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // inherited by every thread started below

    Config config;
    std::string error;
    if (!config.Load(configPath, error)) {
        std::fprintf(stderr, "zelvane-front: %s\n", error.c_str());
        return 1;
    }
    static Front front(std::move(config));
    if (!front.OpenRecord(error)) {
        std::fprintf(stderr, "zelvane-front: %s\n", error.c_str());
        return 1;
    }
    Config& c = front.config;
    for (ListenerConfig& l : c.listeners) {
        if (l.ssl == "on" && !l.cert.empty()) {
            l.ctx = MakeServerContext(l.cert, l.key, l.maxTls, error);
            if (!l.ctx) {
                std::fprintf(stderr, "zelvane-front: %s\n", error.c_str());
                return 1;
            }
        }
        l.fd = ListenLoopback(l.port);
        if (l.fd < 0) {
            std::fprintf(stderr, "zelvane-front: cannot listen for %s: %s\n", l.name.c_str(), std::strerror(errno));
            return 1;
        }
        std::printf("listener %s %d\n", l.name.c_str(), l.port);
    }
    for (ProxyConfig& p : c.proxies) {
        p.fd = ListenLoopback(p.port);
        if (p.fd < 0) {
            std::fprintf(stderr, "zelvane-front: cannot listen for %s: %s\n", p.name.c_str(), std::strerror(errno));
            return 1;
        }
        std::printf("proxy %s %d\n", p.name.c_str(), p.port);
    }
    if (c.controlPort >= 0) {
        c.controlFd = ListenLoopback(c.controlPort);
        if (c.controlFd < 0) {
            std::fprintf(stderr, "zelvane-front: cannot listen for control: %s\n", std::strerror(errno));
            return 1;
        }
        std::printf("control %d\n", c.controlPort);
    }
    std::printf("ready\n");
    std::fflush(stdout);

    for (const ListenerConfig& l : c.listeners)
        std::thread(AcceptLoop, l.fd, [&l](int fd) { RunSession(front, l, fd); }).detach();
    for (const ProxyConfig& p : c.proxies)
        std::thread(AcceptLoop, p.fd, [&p](int fd) { RunProxy(front, p, fd); }).detach();
    if (c.controlFd >= 0)
        std::thread(AcceptLoop, c.controlFd, [](int fd) { RunControl(front, fd); }).detach();

    // Stops on a signal, when the watched parent is gone, or when the lifetime is over.
    time_t start = std::time(nullptr);
    for (;;) {
        timespec tick{0, 250 * 1000 * 1000};
        int sig = sigtimedwait(&stopSignals, nullptr, &tick);
        if (sig > 0)
            break;
        if (parentPid > 0 && ::kill(pid_t(parentPid), 0) != 0 && errno == ESRCH)
            break;
        if (lifetime > 0 && std::time(nullptr) - start >= lifetime)
            break;
    }
    std::fflush(nullptr);
    _exit(0);
}
