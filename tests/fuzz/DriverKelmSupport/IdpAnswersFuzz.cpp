// Fuzz target: any bytes as an identity provider's answer to a plug-in: the first byte picks the plug-in (Okta's
// authentication answer and application page, Azure AD's password-grant answer, the browser Azure AD token answer,
// Ping's pages), the second the status (400 or 200), the rest is the body, handed over by an HTTP client in memory.
// Nothing raises but the layer's connection error; Okta's trace lines never show the session token of a 200 answer; an
// Azure AD refusal names its status; every token becomes a SAML response of the fixed wrapper.
#include "../FuzzRequire.h"
#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmHttpClient.h"
#include "DriverKelmSupport/Plugin/KelmAzureCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmBrowserAzureCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmOktaCredentialsProvider.h"
#include "DriverKelmSupport/Plugin/KelmPingCredentialsProvider.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/StringUtilities.h"
#include "kiv-sdk-core/utils/base64/Base64.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::DriverKelmSupport;
using OvrinFuzz::Require;

constexpr char WRAPPER_START[] = "<samlp:Response xmlns:samlp=\"urn:oasis:names:tc:SAML:2.0:protocol\"><samlp:Status>";

/// Keeps every line at trace level and below, formatted.
class TraceLogger : public Ovrin::Support::ILogger
{
public:
    std::vector<std::string> lines;

    const std::string& GetLocale() const override { return m_locale; }
    Ovrin::Support::LogLevel GetLogLevel() const override { return Ovrin::Support::LOG_TRACE; }
    void LogError(const char*, const char*, const char*, const Ovrin::Support::ErrorException&) override {}
#define KELM_FUZZ_RECORD(NAME)                                                                                         \
    void NAME(const char*, const char*, const char*, const char* in_format, ...) override                              \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, in_format);                                                                                     \
        lines.push_back(Ovrin::Support::FormatStringV(in_format, args));                                               \
        va_end(args);                                                                                                  \
    }
    KELM_FUZZ_RECORD(LogDebug)
    KELM_FUZZ_RECORD(LogError)
    KELM_FUZZ_RECORD(LogFatal)
    KELM_FUZZ_RECORD(LogInfo)
    KELM_FUZZ_RECORD(LogTrace)
    KELM_FUZZ_RECORD(LogWarning)
#undef KELM_FUZZ_RECORD
    void LogFunctionEntrance(const char*, const char*, const char*) override {}
    void SetLocale(const std::string& in_locale) override
    {
        m_locale = in_locale;
    }
    void SetLogLevel(Ovrin::Support::LogLevel) override {}

private:
    std::string m_locale = "en-US";
};

/// Answers the first request with the response, and every later one with the later response (the same one unless
/// given).
class AnswerClient : public KelmHttpClient
{
public:
    explicit AnswerClient(HttpResponse in_answer) : m_answer(in_answer), m_later(std::move(in_answer)) {}
    AnswerClient(HttpResponse in_answer, HttpResponse in_later)
        : m_answer(std::move(in_answer)), m_later(std::move(in_later))
    {
    }

protected:
    HttpResponse DoMakeHttpRequest(const std::string&, Kiv::Http::HttpMethod, const std::map<std::string, std::string>&,
                                   const std::string&) const override
    {
        return 0 == m_requests++ ? m_answer : m_later;
    }

private:
    HttpResponse m_answer;
    HttpResponse m_later;
    mutable int m_requests = 0;
};

/// A plug-in whose HTTP client is the one in memory.
template <typename Plugin> class Answered : public Plugin
{
public:
    Answered(Ovrin::Support::ILogger* in_log, const std::shared_ptr<KelmHttpClient>& in_client)
        : Plugin(in_log, Settings(), {}), m_client(in_client)
    {
    }

    std::shared_ptr<KelmHttpClient> GetHttpClient(const HttpClientConfig&) override { return m_client; }

private:
    static KelmConfiguration Settings()
    {
        KelmConfiguration config(KelmCredentials("", "", ""));
        config.SetIdpHost("idp.test");
        config.SetIdpTenant("tenant");
        config.SetClientId("client");
        config.SetClientSecret("secret");
        config.SetUser("fuzz-user");
        config.SetPassword("fuzz-password");
        config.SetAppId("app");
        config.SetListenPort(7890);
        return config;
    }

    std::shared_ptr<KelmHttpClient> m_client;
};

/// Runs the body; only the layer's connection error may come out of it.
template <typename Body> bool Survives(Body in_body)
{
    try
    {
        in_body();
        return true;
    }
    catch (const Ovrin::Support::ErrorException& e)
    {
        Require(860 == e.GetComponentId() && 1 == e.GetMessageParams().size(), "only the layer's connection error");
        return false;
    }
}

/// The log lines of Okta's authentication step over the answer, and of its application-page step over that answer
/// and a page without an assertion.
std::vector<std::string> OktaLines(const HttpResponse& in_answer)
{
    HttpResponse page;
    page.m_responseCode = 200;
    page.m_responseBody = "<html></html>";
    const auto client = std::make_shared<AnswerClient>(in_answer, page);
    TraceLogger log;
    Answered<KelmOktaCredentialsProvider> okta(&log, client);
    Survives([&] { okta.GetAuthSessionToken(client); });
    Survives([&] { okta.GetSamlAssertion(); });
    return log.lines;
}

std::size_t Occurrences(const std::vector<std::string>& in_lines, const std::string& in_text)
{
    std::size_t found = 0;
    for (const std::string& line : in_lines)
    {
        for (std::size_t at = line.find(in_text); std::string::npos != at; at = line.find(in_text, at + 1))
            ++found;
    }
    return found;
}

void RequireWrapped(const std::string& in_response)
{
    const Kiv::Utils::ByteBuffer decoded = Kiv::Utils::Base64::Base64().Decode(in_response);
    const std::string document(reinterpret_cast<const char*>(decoded.GetUnderlyingData()), decoded.GetLength());
    Require(0 == document.rfind(WRAPPER_START, 0), "the fixed wrapper around the token's assertion");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    HttpResponse answer;
    answer.m_responseCode = 0 == data[1] % 4 ? 400 : 200;
    answer.m_responseBody.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    const auto client = std::make_shared<AnswerClient>(answer);
    TraceLogger log;
    switch (data[0] % 4)
    {
    case 0:
    {
        const std::string& body = answer.m_responseBody;
        const std::vector<std::string> lines = OktaLines(answer);
        // A session token that a 200 answer holds once never reaches the log: the log of the same answer with the token
        // replaced holds the token's text as often (only where the log's own text has it). (The body of another status
        // goes to the trace log through the status check, masked as every refused answer is: its tokens are not
        // looked for.)
        const Kiv::Utils::Json::JsonValue json(body);
        const std::string token =
            json.View().ValueExists("sessionToken") && json.View().GetObject("sessionToken").IsString()
                ? json.View().GetString("sessionToken")
                : std::string();
        if (200 == answer.m_responseCode && !token.empty() && body.find(token) == body.rfind(token) &&
            std::string::npos == token.find_first_of("\\\""))
        {
            HttpResponse replaced = answer;
            std::string other = token;
            for (char& c : other)
                c = 'x' == c ? 'y' : 'x';
            replaced.m_responseBody.replace(body.find(token), token.size(), other);
            Require(Occurrences(lines, token) == Occurrences(OktaLines(replaced), token),
                    "the session token is masked");
        }
        break;
    }
    case 1:
    {
        Answered<KelmAzureCredentialsProvider> azure(&log, client);
        std::string response;
        std::string refusal;
        try
        {
            response = azure.AzureOauthBasedAuthentication();
        }
        catch (const Ovrin::Support::ErrorException& e)
        {
            Require(1 == e.GetMessageParams().size(), "one text");
            refusal = e.GetMessageParams()[0].GetAsUTF8();
        }
        if (400 == answer.m_responseCode)
        {
            const std::string status = " Response code: 400";
            Require(refusal.size() >= status.size() &&
                        0 == refusal.compare(refusal.size() - status.size(), status.size(), status),
                    "a refusal names its status");
        }
        else if (refusal.empty())
        {
            RequireWrapped(response);
        }
        break;
    }
    case 2:
    {
        Answered<KelmBrowserAzureCredentialsProvider> browser(&log, client);
        std::string token;
        if (Survives([&] { token = browser.RequestAccessToken("code"); }))
            RequireWrapped(browser.RetrieveSamlFromAccessToken(token));
        break;
    }
    default:
    {
        Answered<KelmPingCredentialsProvider> ping(&log, client);
        Survives([&] { ping.GetSamlAssertion(); });
        break;
    }
    }
    return 0;
}
