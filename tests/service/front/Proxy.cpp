// The HTTP CONNECT proxy of the front (one behaviour per port), the control port and the shared state.
#include "Front.h"
#include "Net.h"
#include "Util.h"

#include <chrono>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zfront {

bool Front::OpenRecord(std::string& error)
{
    if (config.recordPath.empty())
        return true;
    m_record = std::fopen(config.recordPath.c_str(), "a");
    if (!m_record)
        error = "cannot open " + config.recordPath;
    return m_record != nullptr;
}

void Front::Record(const std::string& jsonObject)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_record)
        return;
    std::fputs(jsonObject.c_str(), m_record);
    std::fputc('\n', m_record);
    std::fflush(m_record);
}

void Front::Arm(const std::string& user, const FaultSet& faults, int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_armed.push_back({user, faults, count});
}

void Front::ClearArmed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_armed.clear();
}

FaultSet Front::TakeArmed(const std::string& user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    FaultSet out;
    for (Armed& a : m_armed) {
        if (a.count > 0 && (a.user == "*" || a.user == user)) {
            out.Merge(a.faults);
            --a.count;
        }
    }
    std::erase_if(m_armed, [](const Armed& a) { return a.count <= 0; });
    return out;
}

void Front::SetUser(const UserConfig& user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_users[user.name] = user;
}

std::optional<UserConfig> Front::FindUser(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_users.find(name);
    if (it == m_users.end())
        return std::nullopt;
    return it->second;
}

namespace {

// Copies bytes both ways until either side closes.
void Tunnel(int a, int b)
{
    auto pump = [](int from, int to) {
        std::vector<char> buf(256 * 1024);
        for (;;) {
            ssize_t n = ::recv(from, buf.data(), buf.size(), 0);
            if (n <= 0 || !SendAllFd(to, buf.data(), size_t(n)))
                break;
        }
        ::shutdown(from, SHUT_RDWR);
        ::shutdown(to, SHUT_RDWR);
    };
    std::thread back(pump, b, a);
    pump(a, b);
    back.join();
}

void DrainUntilClosed(int fd, int seconds)
{
    SetReceiveTimeout(fd, seconds);
    char tmp[4096];
    while (::recv(fd, tmp, sizeof tmp, 0) > 0) {
    }
}

} // namespace

void RunProxy(Front& front, const ProxyConfig& proxy, int fd)
{
    SetReceiveTimeout(fd, 30);
    std::string request;
    char tmp[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
        ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
        if (n <= 0)
            break;
        request.append(tmp, size_t(n));
    }
    front.Record("{\"kind\":\"proxy\",\"proxy\":" + JsonEscape(proxy.name) + ",\"mode\":" + JsonEscape(proxy.mode) +
                 ",\"request\":" + JsonEscape(request) + "}");
    auto reply = [&](const std::string& text) { return SendAllFd(fd, text.data(), text.size()); };

    if (proxy.mode == "407") {
        reply("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"zelvane\"\r\n"
              "Content-Length: 0\r\nConnection: close\r\n\r\n");
        ::shutdown(fd, SHUT_WR);
        DrainUntilClosed(fd, 5);
    } else if (proxy.mode == "short") {
        reply("HTTP/1.1 20"); // 11 bytes: too short to be a status line
        ::shutdown(fd, SHUT_WR);
        DrainUntilClosed(fd, 5);
    } else if (proxy.mode == "silent") {
        DrainUntilClosed(fd, proxy.holdSeconds);
    } else {
        std::istringstream first(request.substr(0, request.find("\r\n")));
        std::string method, target, version;
        first >> method >> target >> version;
        size_t colon = target.rfind(':');
        std::string host = colon == std::string::npos ? "" : target.substr(0, colon);
        int port = colon == std::string::npos ? 0 : std::atoi(target.c_str() + colon + 1);
        if (method != "CONNECT" || host.empty() || port <= 0) {
            reply("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
        } else if (!IsLoopbackHost(host)) {
            reply("HTTP/1.1 403 Forbidden\r\nConnection: close\r\n\r\n");
        } else {
            if (host.size() > 2 && host.front() == '[')
                host = host.substr(1, host.size() - 2);
            int upstream = ConnectTcp(host, port);
            if (upstream < 0) {
                reply("HTTP/1.1 502 Bad Gateway\r\nConnection: close\r\n\r\n");
            } else {
                SetReceiveTimeout(fd, 0);
                bool sent;
                if (proxy.mode == "split") {
                    sent = reply("HTTP/1.1 200 Connection established\r\n");
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    sent = sent && reply("\r\n");
                } else {
                    sent = reply("HTTP/1.1 200 Connection established\r\n\r\n");
                }
                if (sent)
                    Tunnel(fd, upstream);
                ::close(upstream);
            }
        }
    }
    ::close(fd);
}

// Control port, one command per line: "ping", "arm USER FAULTS [COUNT]", "clear".
void RunControl(Front& front, int fd)
{
    SetReceiveTimeout(fd, 30);
    std::string buffer;
    char tmp[1024];
    for (;;) {
        size_t nl;
        while ((nl = buffer.find('\n')) == std::string::npos) {
            ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
            if (n <= 0 || buffer.size() > 65536) {
                ::close(fd);
                return;
            }
            buffer.append(tmp, size_t(n));
        }
        std::istringstream line(buffer.substr(0, nl));
        buffer.erase(0, nl + 1);
        std::string command, user, faults, answer = "ok\n";
        int count = 1;
        line >> command;
        if (command == "ping") {
        } else if (command == "clear") {
            front.ClearArmed();
        }
        else if (command == "user")
        {
            UserConfig u;
            std::string fields, error;
            std::getline(line, fields);
            if (ParseUserLine(fields, u, error))
                front.SetUser(u);
            else
                answer = "error " + error + "\n";
        }
        else if (command == "arm" && (line >> user >> faults))
        {
            FaultSet set;
            std::string error;
            if (!(line >> count))
                count = 1;
            if (set.Parse(faults, error) && count > 0)
                front.Arm(user, set, count);
            else
                answer = "error " + (error.empty() ? "bad count" : error) + "\n";
        }
        else
        {
            answer = "error unknown command\n";
        }
        if (!SendAllFd(fd, answer.data(), answer.size())) {
            ::close(fd);
            return;
        }
    }
}

} // namespace zfront
