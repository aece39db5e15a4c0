// Starts a loopback fake (tests/cloud/fakes) inside the test's own network namespace, arms its scenarios, reads its
// request log and stops it by pid, also when the test fails. A fake that does not start is a test failure.
#pragma once

#include "TestPaths.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace CloudTest
{
/// One logged request of a fake, as the fake saw it.
struct LoggedRequest
{
    std::string method;
    std::string target; // the request line's target, query included
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers; // in arrival order, names as sent
    std::string body;                                         // de-chunked
    std::vector<std::string> trailers;                        // trailer lines of a chunked body
    int64_t connection = 0;                                   // accepted connections are numbered from 1
    int64_t status = 0;
    std::string verdict; // the role's judgement
    std::string details; // what the role read from the request, as compact JSON ("" when it logged none)
    bool tls = false;
    std::string signingService; // the credential scope of a signed request: its service and region, and whether a
    std::string signingRegion;  // session token was sent ("" and false for an unsigned request)
    bool signedWithToken = false;

    /// Every value of the header (any letter case), in arrival order.
    std::vector<std::string> HeaderValues(const std::string& name) const
    {
        std::vector<std::string> values;
        for (const auto& [key, value] : headers)
            if (strcasecmp(key.c_str(), name.c_str()) == 0)
                values.push_back(value);
        return values;
    }
    bool HasHeader(const std::string& name) const { return !HeaderValues(name).empty(); }
};

/// The folder of the build tree's test CA (ca.crt, server.crt, wronghost.crt with their keys), made by the CTest
/// fixture cloud_testca.
inline std::string TestCaDirectory()
{
    return OvrinTest::BesideTestProgram(OVRIN_CLOUD_TESTCA_DIR);
}

inline std::string TestCaFile()
{
    return TestCaDirectory() + "/ca.crt";
}

class LoopbackFake
{
public:
    struct Options
    {
        bool tls = false;                   // serve HTTPS (the control port stays plain HTTP)
        std::string certificate = "server"; // with tls: "server" (localhost, 127.0.0.1, the settings hosts) or
                                            // "wronghost"
        int lifetimeSeconds = 120;          // the fake ends by itself after this long
        std::string sharedDirectory = "";   // the run's shared state (keys, minted assertions, issued credentials;
                                            // tests/cloud/fakes/sharedstate.py), shared by fakes started with it
        uint16_t port = 0;                  // the service port: 0 takes an ephemeral one; a fixed one only inside
                                            // the test's own network namespace
    };

    /// A fake that runs already, started by someone else (one of the named namespace's, tests/cloud/namespace.py):
    /// reached on its ports, its log read from the file; nothing is started or stopped.
    struct Running
    {
        uint16_t port = 0;
        uint16_t controlPort = 0;
        std::string log;
        bool tls = true;
    };

    explicit LoopbackFake(const std::string& role) : LoopbackFake(role, Options()) {}

    explicit LoopbackFake(const Running& running)
        : m_tls(running.tls), m_logFile(running.log), m_port(running.port), m_controlPort(running.controlPort)
    {
    }

    LoopbackFake(const std::string& role, const Options& options) : m_tls(options.tls)
    {
        char pattern[] = "/tmp/cloud-fake.XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_directory = pattern;
        std::string script = OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/cloud/fakes/fakebase.py");
        std::vector<std::string> arguments = {"/usr/bin/python3",
                                              "-B",
                                              script,
                                              "--role",
                                              role,
                                              "--port-file",
                                              PortFile(),
                                              "--log",
                                              LogFile(),
                                              "--lifetime",
                                              std::to_string(options.lifetimeSeconds)};
        if (options.port != 0)
            arguments.insert(arguments.end(), {"--listen", "127.0.0.1:" + std::to_string(options.port)});
        if (options.tls)
        {
            arguments.insert(arguments.end(), {"--tls-cert", TestCaDirectory() + "/" + options.certificate + ".crt",
                                               "--tls-key", TestCaDirectory() + "/" + options.certificate + ".key"});
        }
        if (!options.sharedDirectory.empty())
            arguments.insert(arguments.end(), {"--shared", options.sharedDirectory});
        // A fake that fails to start (a role it does not know, ports it never writes) leaves no folder behind: the
        // destructor of a constructor that throws does not run.
        try
        {
            Start(arguments);
            WaitForPorts();
        }
        catch (...)
        {
            Stop();
            RemoveDirectory();
            throw;
        }
    }

    ~LoopbackFake()
    {
        Stop();
        RemoveDirectory();
    }
    LoopbackFake(const LoopbackFake&) = delete;
    LoopbackFake& operator=(const LoopbackFake&) = delete;

    uint16_t Port() const { return m_port; }
    /// "http(s)://<host>:<port>" followed by the path; host 127.0.0.1 unless given.
    std::string Url(const std::string& path = "", const std::string& host = "127.0.0.1") const
    {
        return std::string(m_tls ? "https" : "http") + "://" + host + ":" + std::to_string(m_port) + path;
    }

    /// Sends a control command (a JSON object) and returns the answer's body; a refused command throws.
    std::string Control(const std::string& command) const
    {
        std::string answer = PostToControl(command);
        if (answer.rfind("HTTP/1.1 200", 0) != 0)
            throw std::runtime_error("fake refused control command " + command + ": " + answer);
        size_t bodyStart = answer.find("\r\n\r\n");
        return bodyStart == std::string::npos ? std::string() : answer.substr(bodyStart + 4);
    }
    /// Answers for the path (and method, when given), in order, before the role answers again. Each answer is a JSON
    /// object: status, headers, body, close, delay, bodyStall, repeat.
    void Script(const std::string& path, const std::string& answersJson, const std::string& method = "") const
    {
        std::string command = "{\"command\":\"script\",\"path\":\"" + path + "\",\"answers\":" + answersJson;
        if (!method.empty())
            command += ",\"method\":\"" + method + "\"";
        Control(command + "}");
    }
    void Scenario(const std::string& name, bool on = true) const
    {
        Control("{\"command\":\"scenario\",\"name\":\"" + name + "\",\"on\":" + (on ? "true" : "false") + "}");
    }
    void Reset() const { Control("{\"command\":\"reset\"}"); }
    /// Connections accepted so far (TLS and plain, control connections included).
    int64_t Connections() const
    {
        Kiv::Utils::Json::JsonValue stats(Control("{\"command\":\"stats\"}"));
        return stats.View().GetInt64("connections");
    }

    /// From now on Requests() leaves out what the fake logged before (a fake that other tests used already).
    void SkipLoggedRequests()
    {
        std::error_code missing;
        const auto size = std::filesystem::file_size(LogFile(), missing);
        m_logStart = missing ? 0 : static_cast<std::streamoff>(size);
    }

    /// Every request the fake answered so far, in order (control commands are not logged).
    std::vector<LoggedRequest> Requests() const
    {
        std::vector<LoggedRequest> requests;
        std::ifstream log(LogFile());
        log.seekg(m_logStart);
        std::string line;
        while (std::getline(log, line))
            requests.push_back(Parse(line));
        return requests;
    }
    /// The requests whose path is the given one.
    std::vector<LoggedRequest> RequestsTo(const std::string& path) const
    {
        std::vector<LoggedRequest> matching;
        for (LoggedRequest& request : Requests())
            if (request.path == path)
                matching.push_back(std::move(request));
        return matching;
    }

private:
    std::string PortFile() const { return m_directory + "/port"; }
    std::string LogFile() const { return m_logFile.empty() ? m_directory + "/requests.jsonl" : m_logFile; }
    std::string ErrorFile() const { return m_directory + "/stderr"; }

    void Start(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, ErrorFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            throw std::runtime_error("cannot start the fake: " + std::string(strerror(rc)));
    }

    // The port file appears once both listeners are bound; a fake that dies or is too slow fails the test.
    void WaitForPorts()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            std::ifstream portFile(PortFile());
            unsigned port = 0;
            unsigned controlPort = 0;
            if (portFile >> port >> controlPort)
            {
                m_port = static_cast<uint16_t>(port);
                m_controlPort = static_cast<uint16_t>(controlPort);
                return;
            }
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = -1;
                throw std::runtime_error("the fake ended before it listened: " + ReadErrors());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Stop();
        throw std::runtime_error("the fake did not listen within 30 s: " + ReadErrors());
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 100; ++i)
        {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    void RemoveDirectory()
    {
        std::error_code ignored;
        if (!m_directory.empty())
            std::filesystem::remove_all(m_directory, ignored);
    }

    std::string ReadErrors() const
    {
        std::ifstream errors(ErrorFile());
        std::stringstream text;
        text << errors.rdbuf();
        return text.str();
    }

    // One POST on a fresh plain connection to the control port; the whole answer as received.
    std::string PostToControl(const std::string& body) const
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            throw std::runtime_error("socket failed");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_controlPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            close(fd);
            throw std::runtime_error("cannot reach the fake's control port");
        }
        std::string request = "POST /__control HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        std::string answer;
        char block[4096];
        ssize_t n = 0;
        while ((n = recv(fd, block, sizeof(block), 0)) > 0)
            answer.append(block, static_cast<size_t>(n));
        close(fd);
        return answer;
    }

    // Bytes the fake logged as code points below 256 come back as those bytes.
    static std::string Latin1(const std::string& utf8)
    {
        std::string bytes;
        for (size_t i = 0; i < utf8.size(); ++i)
        {
            unsigned char c = static_cast<unsigned char>(utf8[i]);
            if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size())
            {
                bytes.push_back(static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
                continue;
            }
            bytes.push_back(static_cast<char>(c));
        }
        return bytes;
    }

    static LoggedRequest Parse(const std::string& line)
    {
        Kiv::Utils::Json::JsonValue value(line);
        Kiv::Utils::Json::JsonView view = value.View();
        LoggedRequest request;
        request.method = view.GetString("method");
        request.target = view.GetString("target");
        request.path = view.GetString("path");
        Kiv::Utils::Array<Kiv::Utils::Json::JsonView> headers = view.GetArray("headers");
        for (size_t i = 0; i < headers.GetLength(); ++i)
        {
            Kiv::Utils::Array<Kiv::Utils::Json::JsonView> pair = headers[i].AsArray();
            if (pair.GetLength() == 2)
                request.headers.emplace_back(pair[0].AsString(), pair[1].AsString());
        }
        request.body = Latin1(view.GetString("body"));
        Kiv::Utils::Array<Kiv::Utils::Json::JsonView> trailers = view.GetArray("trailers");
        for (size_t i = 0; i < trailers.GetLength(); ++i)
            request.trailers.push_back(trailers[i].AsString());
        request.connection = view.GetInt64("connection");
        request.status = view.GetInt64("status");
        request.verdict = view.GetString("verdict");
        if (view.ValueExists("details"))
            request.details = view.GetObject("details").WriteCompact();
        request.tls = view.GetBool("tls");
        Kiv::Utils::Json::JsonView signing = view.GetObject("signing");
        request.signingService = signing.GetString("service");
        request.signingRegion = signing.GetString("region");
        request.signedWithToken = signing.GetBool("token");
        return request;
    }

    bool m_tls;
    std::string m_directory;
    std::string m_logFile; // a running fake's log; else the one in m_directory
    std::streamoff m_logStart = 0;
    pid_t m_pid = -1;
    uint16_t m_port = 0;
    uint16_t m_controlPort = 0;
};
} // namespace CloudTest
