// What the plug-ins' tests against their identity providers share, inside the named namespace of the CTest fixture
// cloud_namespace (tests/cloud/namespace.py), where the product's host names and the identity providers' test names
// reach the fakes: the fakes of the namespace, a plug-in's settings there, the checks that a sign-in ended in the
// token service's credentials for the assertion the provider minted, a browser that runs in the test's own process,
// and the debug log each test leaves in $HOME for the secret check that follows it (run-offline --secret-check).
#pragma once

#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Core/KelmCredentials.h"
#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmCurlHttpClient.h"
#include "DriverKelmSupport/KelmTestCommon.h"
#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"
#include "Support/SupportTestDoubles.h"
#include "cloud/LoopbackFake.h"
#include "cloud/TestSupport.h"
#include "kiv-sdk-core/PipelineStartup.h"
#include "kiv-sdk-core/ScopedEnvironment.h"
#include "kiv-sdk-core/http/HttpClientFactory.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/base64/Base64.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace KelmProviderTest
{
using Arguments = std::map<std::string, std::string>;

// What every identity-provider fake puts into the assertion it mints for a user besides the user (tests/cloud/fakes
// /idp.py), as the plug-ins hand it to the driver.
inline const std::string DB_GROUPS = "zelvane_readers,zelvane_writers";

/// The file's text; "" when it cannot be read.
inline std::string FileText(const std::filesystem::path& in_file)
{
    std::ifstream file(in_file, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The named namespace's description (namespace.json in $CLOUD_NAMESPACE_DIR, which run-offline --netns-dir sets).
class Namespace
{
public:
    static const Namespace& Get()
    {
        static const Namespace described;
        return described;
    }

    std::string caFile;            // the test CA
    std::string serverCertificate; // the fakes' leaf
    std::string shared;            // the run's shared state (tests/cloud/fakes/sharedstate.py)
    std::string service;           // the test service's service.json

    /// The fake of a role, reached on the port of its host.
    CloudTest::LoopbackFake::Running Fake(const std::string& in_role) const
    {
        const Kiv::Utils::Json::JsonView fake = m_document.View().GetObject("fakes").GetObject(in_role);
        CloudTest::LoopbackFake::Running running;
        running.port = static_cast<uint16_t>(fake.GetInteger("port"));
        running.controlPort = static_cast<uint16_t>(fake.GetInteger("controlPort"));
        running.log = fake.GetString("log");
        return running;
    }

private:
    Namespace()
    {
        const char* directory = std::getenv("CLOUD_NAMESPACE_DIR");
        if (nullptr == directory)
            throw std::runtime_error("not inside the named namespace: run through run-offline --netns-dir");
        m_document = Kiv::Utils::Json::JsonValue(FileText(std::filesystem::path(directory) / "namespace.json"));
        caFile = m_document.View().GetString("caFile");
        serverCertificate = (std::filesystem::path(caFile).parent_path() / "server.crt").string();
        shared = m_document.View().GetString("shared");
        service = m_document.View().GetString("service");
    }

    Kiv::Utils::Json::JsonValue m_document;
};

/// The form fields of a body, decoded, in the order sent.
inline std::vector<std::pair<std::string, std::string>> FormFields(const std::string& in_body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (std::size_t start = 0; start < in_body.size();)
    {
        const std::size_t end = std::min(in_body.find('&', start), in_body.size());
        const std::string field = in_body.substr(start, end - start);
        const std::size_t equals = std::min(field.find('='), field.size());
        fields.emplace_back(
            Kiv::Utils::StringUtils::URLDecode(field.substr(0, equals).c_str()),
            Kiv::Utils::StringUtils::URLDecode(field.substr(std::min(equals + 1, field.size())).c_str()));
        start = end + 1;
    }
    return fields;
}

/// The names of the form fields, in the order sent.
inline std::vector<std::string> FieldNames(const std::string& in_body)
{
    std::vector<std::string> names;
    for (const auto& field : FormFields(in_body))
        names.push_back(field.first);
    return names;
}

/// A text member of a logged request's details.
inline std::string Detail(const CloudTest::LoggedRequest& in_request, const std::string& in_key)
{
    const Kiv::Utils::Json::JsonValue details(in_request.details.empty() ? "{}" : in_request.details);
    return details.View().GetString(in_key);
}

/// The application/x-www-form-urlencoded serializer of the HTML standard, as browsers post forms: "*-._", letters
/// and digits stay, a blank is "+", line breaks become CR LF, everything else %XX.
inline std::string BrowserFormEncode(const std::vector<std::pair<std::string, std::string>>& in_fields)
{
    auto encode = [](const std::string& in_text)
    {
        std::string normalised;
        for (std::size_t i = 0; i < in_text.size(); ++i)
        {
            if ('\r' == in_text[i] || '\n' == in_text[i])
            {
                normalised += "\r\n";
                if ('\r' == in_text[i] && i + 1 < in_text.size() && '\n' == in_text[i + 1])
                    ++i;
            }
            else
            {
                normalised += in_text[i];
            }
        }
        static const char HEX[] = "0123456789ABCDEF";
        std::string encoded;
        for (const unsigned char c : normalised)
        {
            if (std::isalnum(c) || '*' == c || '-' == c || '.' == c || '_' == c)
                encoded += static_cast<char>(c);
            else if (' ' == c)
                encoded += '+';
            else
                encoded += {'%', HEX[c >> 4], HEX[c & 15]};
        }
        return encoded;
    };
    std::string body;
    for (const auto& [name, value] : in_fields)
        body += (body.empty() ? "" : "&") + encode(name) + "=" + encode(value);
    return body;
}

/// A browser in the test's own process: Open returns at once; a thread GETs the page over HTTPS with the test CA
/// (the identity HTTP client), reads its first form (the action and every named input, entities decoded) and posts
/// the fields to the action as a browser posts a form, on a connection of its own.
class InProcessBrowser
{
public:
    ~InProcessBrowser() { Join(); }

    void Open(const std::string& in_url)
    {
        Join();
        m_thread = std::thread([this, in_url] { Browse(in_url); });
    }

    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::vector<std::string> urls; // every URL it was opened at
    std::string replyStatusLine;   // the listener's answer, read after Join
    std::string failure;           // what went wrong, read after Join

private:
    static std::string Decoded(std::string in_text)
    {
        const std::pair<const char*, const char*> ENTITIES[] = {{"&quot;", "\""}, {"&lt;", "<"},   {"&gt;", ">"},
                                                                {"&#x27;", "'"},  {"&#13;", "\r"}, {"&#10;", "\n"},
                                                                {"&amp;", "&"}};
        for (const auto& [entity, text] : ENTITIES)
            Kiv::Utils::StringUtils::Replace(in_text, entity, text);
        return in_text;
    }

    static std::string Attribute(const std::string& in_tag, const std::string& in_name)
    {
        const std::string marker = " " + in_name + "=\"";
        const std::size_t start = in_tag.find(marker);
        if (std::string::npos == start)
            return std::string();
        const std::size_t from = start + marker.size();
        return Decoded(in_tag.substr(from, in_tag.find('"', from) - from));
    }

    void Browse(const std::string& in_url)
    {
        urls.push_back(in_url);
        try
        {
            Ovrin::DriverKelmSupport::HttpClientConfig config;
            config.m_caFile = Namespace::Get().caFile;
            Ovrin::DriverKelmSupport::KelmCurlHttpClient client(config);
            const std::string page =
                client.MakeHttpRequest(in_url, Kiv::Http::HttpMethod::HTTP_GET, {}, "").m_responseBody;
            const std::size_t form = page.find("<form");
            const std::string action = Attribute(page.substr(form, page.find('>', form) - form), "action");
            std::vector<std::pair<std::string, std::string>> fields;
            for (std::size_t input = page.find("<input", form); std::string::npos != input;
                 input = page.find("<input", input + 1))
            {
                const std::string tag = page.substr(input, page.find('>', input) - input);
                if (!Attribute(tag, "name").empty() && Attribute(tag, "type") != "submit")
                    fields.emplace_back(Attribute(tag, "name"), Attribute(tag, "value"));
            }
            Post(action, BrowserFormEncode(fields));
        }
        catch (const std::exception& e)
        {
            failure = e.what();
        }
    }

    /// One POST over a connection of its own: HTTP/1.1, Host, Content-Type and Content-Length.
    void Post(const std::string& in_action, const std::string& in_body)
    {
        const std::string rest = in_action.substr(std::string("http://").size());
        const std::string hostPort = rest.substr(0, rest.find('/'));
        const std::string host = hostPort.substr(0, hostPort.find(':'));
        const std::string port = hostPort.substr(hostPort.find(':') + 1);
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (0 != getaddrinfo(host.c_str(), port.c_str(), &hints, &found))
            throw std::runtime_error("no address for " + host);
        const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected = 0 == connect(descriptor, found->ai_addr, found->ai_addrlen);
        freeaddrinfo(found);
        if (!connected)
        {
            close(descriptor);
            throw std::runtime_error("cannot connect to " + hostPort);
        }
        const std::string request =
            "POST " + rest.substr(rest.find('/')) + " HTTP/1.1\r\nHost: " + hostPort +
            "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(in_body.size()) +
            "\r\n\r\n" + in_body;
        send(descriptor, request.data(), request.size(), MSG_NOSIGNAL);
        std::string answer;
        char block[4096];
        for (ssize_t n = 0; (n = recv(descriptor, block, sizeof(block), 0)) > 0;)
            answer.append(block, static_cast<std::size_t>(n));
        close(descriptor);
        replyStatusLine = answer.substr(0, answer.find("\r\n"));
    }

    std::thread m_thread;
};

/// A plug-in whose browser is the in-process one: LaunchBrowser checks the URL as the plug-in base does and opens it
/// there; the argument map is open to the test.
template <typename Plugin> class WithInProcessBrowser : public Plugin
{
public:
    using Plugin::Plugin;

    void LaunchBrowser(const std::string& in_url) override
    {
        this->ValidateURL(in_url);
        browser.Open(in_url);
    }

    Arguments& Map() { return this->m_argsMap; }

    InProcessBrowser browser;
};

/// The real launcher with tests/cloud/fake_browser.py as $BROWSER, in the given modes, trusting the test CA; what it
/// did is read from its log.
class FakeBrowser
{
public:
    explicit FakeBrowser(const std::string& in_modes = "")
    {
        m_environment.Set("BROWSER", CloudTest::TestScript("cloud/fake_browser.py"))
            .Set("FAKE_BROWSER_CA", Namespace::Get().caFile)
            .Set("FAKE_BROWSER_LOG", (m_folder.Path() / "browser.jsonl").string())
            .Set("FAKE_BROWSER_MODE", in_modes);
    }

    /// The events it logged ("get", "form", "silent-connection", "post", "never-post", ...), waiting (at most 30 s)
    /// until the last one is in_last.
    std::vector<std::string> Events(const std::string& in_last) const
    {
        std::vector<std::string> events;
        for (int attempt = 0; attempt < 300 && (events.empty() || events.back() != in_last); ++attempt)
        {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            events = EventsSoFar();
        }
        return events;
    }

    /// The events it logged so far, without waiting; its "start" (the pid a runner may wait for) left out.
    std::vector<std::string> EventsSoFar() const
    {
        std::vector<std::string> events;
        std::istringstream lines(FileText(m_folder.Path() / "browser.jsonl"));
        for (std::string line; std::getline(lines, line);)
        {
            const std::string event = Kiv::Utils::Json::JsonValue(line).View().GetString("event");
            if ("start" != event)
                events.push_back(event);
        }
        return events;
    }

    /// The listener's status line as the post's answer ("" when it posted nothing).
    std::string Answer() const
    {
        std::istringstream lines(FileText(m_folder.Path() / "browser.jsonl"));
        std::string answer;
        for (std::string line; std::getline(lines, line);)
        {
            const Kiv::Utils::Json::JsonValue event(line);
            if (event.View().ValueExists("answer"))
                answer = event.View().GetString("answer");
        }
        return answer;
    }

private:
    CloudTest::TemporaryDirectory m_folder;
    CloudTest::ScopedEnvironment m_environment;
};

/// A loopback port no one listens on now.
inline int FreePort()
{
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    close(descriptor);
    return ntohs(address.sin_port);
}

/// One plug-in against its identity provider's fake and the token-service fake of the namespace. The fake is used by
/// one test at a time (the CTest tests of one fake share a resource lock); its scenarios are switched off after each
/// test, and its log is read from where the test began.
class ProviderTest : public CloudTest::PipelineStartup
{
protected:
    explicit ProviderTest(const std::string& in_role) : m_role(in_role) {}

    void SetUp() override
    {
        PipelineStartup::SetUp();
        Kiv::Http::SetInitCleanupCurlFlag(true);
        Kiv::Http::InitHttp();
        vrel.SkipLoggedRequests();
        idp.SkipLoggedRequests();
        // A test that ended early (a crash) may have left a scenario on.
        idp.Control(R"({"command":"scenario","name":"*","on":false})");
    }

    void TearDown() override
    {
        for (const std::string& name : m_scenarios)
            idp.Scenario(name, false);
        // The debug and trace lines stay in $HOME, where the secret check after the test reads them.
        if (const char* home = std::getenv("HOME"))
        {
            std::ofstream file(std::filesystem::path(home) /
                               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log"));
            for (const std::string& line : log.lines)
                file << line << "\n";
        }
        Kiv::Http::CleanupHttp();
        PipelineStartup::TearDown();
    }

    /// Switches a scenario of the provider's fake on until the test ends.
    void Scenario(const std::string& in_name)
    {
        m_scenarios.insert(in_name);
        idp.Scenario(in_name);
    }

    /// The provider refuses the request to in_target (its path; a query is dropped) with a JSON page of credentials
    /// (access, refresh and ID tokens, a client secret, a password); the sign-in fails with the plug-in's own error,
    /// and no line of the log, the status check's trace line among them, holds a value of that page.
    void ExpectJsonRefusalMasked(const std::string& in_target, const std::function<void()>& in_signIn)
    {
        std::string body = "{\\\"error\\\":\\\"invalid_grant\\\"";
        std::vector<std::string> values;
        for (const char* name : {"access_token", "refresh_token", "id_token", "client_secret", "password"})
        {
            values.push_back(std::string("json-refusal-") + name + "-" + m_role);
            ListSecret(values.back());
            body += ",\\\"" + std::string(name) + "\\\":\\\"" + values.back() + "\\\"";
        }
        body += "}";
        idp.Script(in_target.substr(0, in_target.find('?')),
                   R"([{"status": 400, "headers": {"Content-Type": "application/json"}, "body": ")" + body + "\"}]");
        EXPECT_NE("<no error>", KelmTest::ConnectionErrorOf(in_signIn));
        bool traced = false;
        for (const std::string& line : log.lines)
        {
            traced = traced || std::string::npos != line.find("Reponse body: {");
            for (const std::string& value : values)
                EXPECT_EQ(std::string::npos, line.find(value)) << line;
        }
        EXPECT_TRUE(traced) << "the status check's trace line holds the page";
    }

    /// Tells the fake whom it accepts ({"command": "role", ...} with the JSON members given).
    void Configure(const std::string& in_members) const { idp.Control("{\"command\":\"role\"," + in_members + "}"); }

    /// Names a secret (a password, a client secret) that no log may hold: the secret check reads the list.
    static void ListSecret(const std::string& in_secret)
    {
        if (const char* list = std::getenv("CLOUD_SECRETS_FILE"))
            std::ofstream(list, std::ios::app) << in_secret << "\n";
    }

    /// The settings every plug-in here shares: the token service of the namespace's default region over HTTPS with
    /// the test CA.
    static Ovrin::DriverKelmSupport::KelmConfiguration Settings(const std::string& in_pluginName)
    {
        Ovrin::DriverKelmSupport::KelmConfiguration config = KelmTest::EmptyConfiguration();
        config.SetPluginName(in_pluginName);
        config.SetRegion("kv-central-1");
        config.SetCaFile(Namespace::Get().caFile);
        config.SetVrelConnectionTimeout(20000);
        return config;
    }

    /// The requests the provider's fake answered in this test.
    std::vector<CloudTest::LoggedRequest> IdpRequests() const { return idp.Requests(); }

    /// The credentials are those the token service issued, in one unsigned AssumeRoleWithSAML, for the assertion the
    /// provider minted (its ID in the provider's log details).
    void ExpectIssuedFor(const Kiv::Auth::KIVCredentials& in_credentials, const std::string& in_assertionId) const
    {
        ASSERT_FALSE(in_assertionId.empty()) << "the provider minted an assertion";
        std::vector<CloudTest::LoggedRequest> exchanges;
        for (const CloudTest::LoggedRequest& request : vrel.Requests())
        {
            for (const auto& [name, value] : FormFields(request.body))
            {
                if ("SAMLAssertion" != name)
                    continue;
                const Kiv::Utils::ByteBuffer decoded = Kiv::Utils::Base64::Base64().Decode(value);
                const std::string document(reinterpret_cast<const char*>(decoded.GetUnderlyingData()),
                                           decoded.GetLength());
                if (std::string::npos != document.find("ID=\"" + in_assertionId + "\""))
                    exchanges.push_back(request);
            }
        }
        ASSERT_EQ(1u, exchanges.size()) << "one exchange of the minted assertion";
        EXPECT_EQ("AssumeRoleWithSAML", exchanges[0].verdict);
        EXPECT_FALSE(exchanges[0].HasHeader("authorization")) << "anonymous";
        // The token service recorded what it issued in the run's key table.
        std::istringstream keys(FileText(std::filesystem::path(Namespace::Get().shared) / "keys.jsonl"));
        std::string line;
        bool issued = false;
        while (std::getline(keys, line))
        {
            const Kiv::Utils::Json::JsonValue key(line);
            if (key.View().GetString("accessKeyId") == in_credentials.GetKIVAccessKeyId())
            {
                issued = key.View().GetString("issuedBy") == "vrel" &&
                         key.View().GetString("secret") == in_credentials.GetKIVSecretKey() &&
                         key.View().GetString("token") == in_credentials.GetSessionToken();
            }
        }
        EXPECT_TRUE(issued) << in_credentials.GetKIVAccessKeyId()
                            << ": issued by the token service with its secret "
                               "and session token";
    }

    /// What the plug-in hands the driver from the minted assertion.
    static void ExpectDatabaseSettings(Ovrin::DriverKelmSupport::KelmPluginCredentialsProvider& io_plugin,
                                       const std::string& in_user)
    {
        KelmTest::RecordingCredentials record;
        io_plugin.GetConnectionSettings(record);
        EXPECT_EQ((std::vector<std::string>{"SetDbUser(" + in_user + ")", "SetDbGroups(" + DB_GROUPS + ")",
                                            "SetForceLowercase(1)", "SetAutoCreate(1)"}),
                  record.calls);
    }

private:
    std::string m_role;
    std::set<std::string> m_scenarios;

protected:
    OvrinTest::RecordingLogger log{Ovrin::Support::LOG_TRACE};
    CloudTest::LoopbackFake vrel{Namespace::Get().Fake("vrel")};
    CloudTest::LoopbackFake idp{Namespace::Get().Fake(m_role)};
};
} // namespace KelmProviderTest
