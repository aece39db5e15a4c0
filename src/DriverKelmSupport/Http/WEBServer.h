// WEBServer: the local redirect listener of a browser sign-in: one loopback port, one thread, one request.
#pragma once

#include "DriverKelmSupport/Http/Parser.h"
#include "DriverKelmSupport/Http/Selector.h"
#include "DriverKelmSupport/Http/Socket.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
/// Listens on 127.0.0.1 from LaunchServer on, takes one connection at a time, answers a complete form post with the
/// fixed success page and anything else it could read with the fixed failure page, and stops after the first
/// complete request or once the time-out has passed (checked between one-second waits, so it may end a few seconds
/// later). Its failures stay inside: they go to the debug log, and a listener that cannot listen never raises its
/// flag. Call order: LaunchServer, IsListening until true, GetListenPort, Join, then the results.
class WEBServer
{
public:
    /// in_port "0" lets the system choose; in_timeout is decimal seconds. Either text other than a whole number up
    /// to 65535 raises the connection error of KelmUtils::ParseNumberSetting naming "listen_port" or
    /// "idp_response_timeout". The deadline of the constructing thread (Kiv::Utils::ScopedCallDeadline), when there
    /// is one, ends the listening too. in_log may be null.
    WEBServer(Support::ILogger* in_log, std::string& in_state, std::string& in_port, std::string& in_timeout);
    /// Joins a thread still running, then closes the listening socket.
    ~WEBServer();

    WEBServer(const WEBServer&) = delete;
    WEBServer& operator=(const WEBServer&) = delete;

    /// Starts the listener thread; once only.
    void LaunchServer();

    /// Set once the socket listens; never cleared.
    bool IsListening() const { return m_listening.load(); }

    /// The bound port; valid once IsListening is true.
    int GetListenPort() const { return m_listenPort; }

    /// Waits for the thread when it is joinable; safe to call again.
    void Join();

    /// Read after Join: no connection was accepted.
    bool IsTimeout() const { return m_connections <= 0; }

    /// Read after Join: the code of a post whose state was the expected one, else "".
    std::string GetCode() const { return m_authCode; }

    /// Read after Join: the SAMLResponse field as posted (still percent-encoded), else "".
    std::string GetSamlResponse() const { return m_samlResponse; }

private:
    void ListenerThread();
    bool WEBServerInit();
    void Listen();
    void HandleConnection();

    Support::ILogger* m_log;
    std::string m_state;
    std::string m_port;
    std::int32_t m_timeout;                                          // seconds
    std::optional<std::chrono::steady_clock::time_point> m_deadline; // the constructing thread's call deadline
    std::string m_authCode;
    std::string m_samlResponse;
    std::thread m_thread;
    Selector m_selector;
    Parser m_parser;
    Socket m_socket;
    std::int32_t m_listenPort = 0;
    std::int32_t m_connections = 0;
    std::atomic<bool> m_listening{false};
};
} // namespace DriverKelmSupport
} // namespace Ovrin
