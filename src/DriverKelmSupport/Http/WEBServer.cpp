// WEBServer: the listener thread, one connection at a time, and the two fixed replies.
#include "DriverKelmSupport/Http/WEBServer.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Http/SocketStream.h"
#include "kiv-sdk-core/utils/CallDeadline.h"

#include <sys/time.h>

#include <chrono>
#include <istream>
#include <stdexcept>
#include <string_view>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char WEB_SERVER_LOG_CLASS[] = "WEBServer";

// The fixed pages, byte for byte; each reply's Content-Length is its body's length.
constexpr std::string_view SUCCESS_HEAD = "HTTP/1.1 200 OK\r\nContent-Length: 299\r\nConnection: close\r\n"
                                          "Content-Type: text/html; charset=utf-8\r\n\r\n";
constexpr std::string_view SUCCESS_BODY =
    "<!DOCTYPE html><html><body><p style='font: italic bold 30px Arial,sans-serif;background-color: #edde9c;"
    "color: #bc2e1e;background-color: #fff;color:#202c2d;text-shadow:0 1px #808d93,-1px 0 #cdd2d5,-3px 4px "
    "#cdd2d5;'>Thank you for using Norvia Zelvane! You can now close this window.</p></body></html>";
constexpr std::string_view FAILURE_HEAD = "HTTP/1.1 400 Bad Request\r\nContent-Length: 95\r\nConnection: close\r\n"
                                          "Content-Type: text/html; charset=utf-8\r\n\r\n";
constexpr std::string_view FAILURE_BODY =
    "<!DOCTYPE html><html><body>The request could not be understood by the server!</p></body></html>";
static_assert(299 == SUCCESS_BODY.size() && 95 == FAILURE_BODY.size(), "the heads name these lengths");

constexpr char TIMEOUT_SETTING[] = "idp_response_timeout"; // the plug-ins' settings of the two numbers
constexpr char PORT_SETTING[] = "listen_port";

constexpr int COMPLETE_REQUEST = 0;
constexpr int MALFORMED_REQUEST = 1;

void SendReply(const Socket& in_connection, std::string_view in_head, std::string_view in_body)
{
    const std::string reply = std::string(in_head) + std::string(in_body);
    in_connection.Send(reply.data(), static_cast<int>(reply.size()), 0);
}
} // namespace

WEBServer::WEBServer(Support::ILogger* in_log, std::string& in_state, std::string& in_port, std::string& in_timeout)
    : m_log(in_log), m_state(in_state), m_port(in_port),
      m_timeout(static_cast<std::int32_t>(KelmUtils::ParseNumberSetting(TIMEOUT_SETTING, in_timeout, 65535))),
      m_deadline(Kiv::Utils::ScopedCallDeadline::Current()), m_selector(in_log), m_parser(in_log), m_socket(in_log)
{
    KelmUtils::ParseNumberSetting(PORT_SETTING, in_port, 65535);
}

WEBServer::~WEBServer()
{
    Join();
}

void WEBServer::LaunchServer()
{
    m_thread = std::thread(&WEBServer::ListenerThread, this);
}

void WEBServer::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void WEBServer::ListenerThread()
{
    if (!WEBServerInit())
        return;
    const auto start = std::chrono::steady_clock::now();
    m_listening.store(true);
    try
    {
        // The caller's deadline (a login's time-out) closes the listener too.
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(m_timeout) &&
               (!m_deadline || std::chrono::steady_clock::now() < *m_deadline))
        {
            if (m_parser.IsFinished())
                break;
            Listen();
        }
    }
    catch (const std::exception& e)
    {
        // Nothing leaves the thread: an escaping exception would end the host application.
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, WEB_SERVER_LOG_CLASS, "ListenerThread", "%s", e.what());
    }
    m_authCode = m_parser.RetrieveAuthCode(m_state);
    m_samlResponse = m_parser.RetrieveSamlResponse();
    m_socket.Close();
}

bool WEBServer::WEBServerInit()
{
    try
    {
        m_socket.PrepareListenSocket(m_port);
        m_selector.Register(m_socket.GetDescriptor());
        m_listenPort = m_socket.GetListenPort();
        return true;
    }
    catch (const std::exception& e)
    {
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, WEB_SERVER_LOG_CLASS, "WEBServerInit", "%s", e.what());
        return false;
    }
}

void WEBServer::Listen()
{
    timeval oneSecond{1, 0};
    if (m_selector.Select(&oneSecond))
        HandleConnection();
}

void WEBServer::HandleConnection()
{
    Socket connection(m_log, m_socket.Accept());
    ++m_connections;
    if (-1 == connection.GetDescriptor() || !connection.SetNonBlocking())
        return;
    SocketStream buffer(connection);
    std::istream request(&buffer);
    const int result = m_parser.Parse(request);
    if (COMPLETE_REQUEST == result)
        SendReply(connection, SUCCESS_HEAD, SUCCESS_BODY);
    else if (MALFORMED_REQUEST == result)
        SendReply(connection, FAILURE_HEAD, FAILURE_BODY);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
