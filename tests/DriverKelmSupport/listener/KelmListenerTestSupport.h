// What the listener and launcher tests share: the fixed pages as a browser receives them, a started listener, curl
// against it, a raw loopback client, and a browser launcher that records what it was given.
#pragma once

#include "DriverKelmSupport/Http/WEBServer.h"
#include "TestPaths.h"
#include "cloud/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace KelmListenerTest
{
// The replies byte for byte, written out here on their own (the listener's copy is not read).
inline const std::string SUCCESS_PAGE =
    "HTTP/1.1 200 OK\r\nContent-Length: 299\r\nConnection: close\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
    "<!DOCTYPE html><html><body><p style='font: italic bold 30px Arial,sans-serif;background-color: #edde9c;color: "
    "#bc2e1e;background-color: #fff;color:#202c2d;text-shadow:0 1px #808d93,-1px 0 #cdd2d5,-3px 4px #cdd2d5;'>"
    "Thank you for using Norvia Zelvane! You can now close this window.</p></body></html>";
inline const std::string FAILURE_PAGE =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 95\r\nConnection: close\r\nContent-Type: text/html; "
    "charset=utf-8\r\n\r\n<!DOCTYPE html><html><body>The request could not be understood by the server!</p></body>"
    "</html>";

/// Waits (at most 30 s) until the condition holds; whether it did.
template <typename Condition> bool Eventually(Condition in_condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!in_condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// Launches the listener and waits until it listens; its port.
inline int Started(Ovrin::DriverKelmSupport::WEBServer& io_server)
{
    io_server.LaunchServer();
    EXPECT_TRUE(Eventually([&] { return io_server.IsListening(); }));
    return io_server.GetListenPort();
}

/// curl's whole answer, head and body as received, to a request on the loopback port: a POST of the body (from a
/// file, byte for byte) or, with in_get, a GET.
inline std::string Curl(int in_port, const std::string& in_body, bool in_get = false,
                        const std::string& in_path = "/zelvane/")
{
    CloudTest::TemporaryDirectory folder;
    const std::filesystem::path body = folder.Path() / "body";
    std::ofstream(body, std::ios::binary) << in_body;
    const std::string data = in_get ? std::string() : " --data-binary @" + body.string();
    return CloudTest::RunCommand("curl -s -i --max-time 60" + data + " http://127.0.0.1:" + std::to_string(in_port) +
                                 in_path)
        .output;
}

/// A connected loopback socket, or -1.
inline int Connect(int in_port, const char* in_address = "127.0.0.1")
{
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(in_port));
    inet_pton(AF_INET, in_address, &address.sin_addr);
    if (0 != connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)))
    {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

/// Everything the peer sends until it closes.
inline std::string ReadToEnd(int in_descriptor)
{
    std::string received;
    char block[4096];
    for (ssize_t n = 0; (n = recv(in_descriptor, block, sizeof(block), 0)) > 0;)
        received.append(block, static_cast<std::size_t>(n));
    return received;
}

/// The file's bytes; "" when it cannot be read.
inline std::string FileText(const std::filesystem::path& in_file)
{
    std::ifstream file(in_file, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The recorder script that stands in for a browser launcher (browser-recorder.py).
inline std::string Recorder()
{
    return OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/DriverKelmSupport/listener/browser-recorder.py");
}
} // namespace KelmListenerTest
