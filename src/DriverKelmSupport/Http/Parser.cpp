// Parser: the request line, the header lines and the form body of the browser's final post.
#include "DriverKelmSupport/Http/Parser.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "kiv-sdk-core/http/SecretMask.h"

#include <algorithm>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char PARSER_LOG_CLASS[] = "Parser";
constexpr char CONTENT_TYPE[] = "Content-Type";
constexpr char CONTENT_LENGTH[] = "Content-Length";
constexpr char FORM_CONTENT_TYPE[] = "application/x-www-form-urlencoded";
constexpr char CODE_FIELD[] = "code";
constexpr char STATE_FIELD[] = "state";
constexpr char SAML_RESPONSE_FIELD[] = "SAMLResponse";
constexpr char WRONG_REQUEST_LINE[] = "Request line contains wrong information.";
constexpr char INVALID_HEADER_LINE[] = "Received invalid header line.";
constexpr char INVALID_HEAD_FOR_BODY[] = "Can't start parsing body as header contains invalid information.";
constexpr char INVALID_BODY_LINE[] = "Received invalid body line.";

bool IsAsciiSpace(char c)
{
    return ' ' == c || '\t' == c || '\n' == c || '\v' == c || '\f' == c || '\r' == c;
}

/// The value of the key, or null.
/// A request line as it may be logged: the query of its target, which may carry a code, masked.
std::string WithoutQuery(const std::string& in_line)
{
    const std::size_t query = in_line.find('?');
    if (std::string::npos == query)
        return in_line;
    const std::size_t end = std::min(in_line.find_first_of(" \t\r", query), in_line.size());
    return in_line.substr(0, query + 1) + Kiv::Http::SECRET_MASK + in_line.substr(end);
}

const std::string* Find(const std::unordered_map<std::string, std::string>& in_map, const char* in_key)
{
    const auto found = in_map.find(in_key);
    return found == in_map.end() ? nullptr : &found->second;
}
} // namespace

Parser::Parser(Support::ILogger* in_log) : m_log(in_log) {}

int Parser::Parse(std::istream& in_stream)
{
    std::string line;
    if (!std::getline(in_stream, line))
        return Result(2);
    try
    {
        do
        {
            ParsePostRequest(line);
        } while (std::getline(in_stream, line));
    }
    catch (const std::exception& e)
    {
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PARSER_LOG_CLASS, "Parse", "%s", e.what());
    }
    return Result(1);
}

std::string Parser::RetrieveAuthCode(const std::string& in_expectedState) const
{
    const std::string* code = Find(m_fields, CODE_FIELD);
    const std::string* state = Find(m_fields, STATE_FIELD);
    return nullptr != code && nullptr != state && *state == in_expectedState ? *code : std::string();
}

std::string Parser::RetrieveSamlResponse() const
{
    const std::string* response = Find(m_fields, SAML_RESPONSE_FIELD);
    return nullptr == response ? std::string() : *response;
}

void Parser::ParsePostRequest(std::string& in_line)
{
    // The body carries the code or the assertion: never logged. Browsers send their localhost cookies to any port,
    // and a provider that answers with a GET puts the code into the request line's query.
    if (BODY != m_state)
    {
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PARSER_LOG_CLASS, "ParsePostRequest", "request line: %s",
                        Kiv::Http::MaskSecrets(REQUEST_LINE == m_state ? WithoutQuery(in_line) : in_line).c_str());
    }
    switch (m_state)
    {
    case REQUEST_LINE:
        ParseRequestLine(in_line);
        break;
    case HEADER_LINES:
        ParseHeaderLine(in_line);
        break;
    case BODY:
    {
        const std::string* type = Find(m_headers, CONTENT_TYPE);
        const std::string* length = Find(m_headers, CONTENT_LENGTH);
        if (nullptr == type || nullptr == length || *type != FORM_CONTENT_TYPE ||
            *length != std::to_string(in_line.size()))
        {
            throw std::runtime_error(INVALID_HEAD_FOR_BODY);
        }
        ParseBodyLine(in_line);
        break;
    }
    default:
        break;
    }
}

void Parser::ParseRequestLine(std::string& in_line)
{
    std::istringstream words(in_line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;)
        parts.push_back(word);
    if (3 != parts.size() || parts[0] != m_method || parts[1] != m_path || parts[2] != m_version)
        throw std::runtime_error(WRONG_REQUEST_LINE);
    m_state = HEADER_LINES;
}

void Parser::ParseHeaderLine(std::string& in_line)
{
    if ("\r" == in_line)
    {
        m_state = BODY;
        return;
    }
    m_headerBytes += in_line.size();
    const std::size_t colon = in_line.find(':');
    if (std::string::npos == colon || m_headerBytes > m_headerLimit)
        throw std::runtime_error(INVALID_HEADER_LINE);
    in_line.erase(std::remove_if(in_line.begin() + static_cast<std::ptrdiff_t>(colon), in_line.end(), IsAsciiSpace),
                  in_line.end());
    m_headers.emplace(in_line.substr(0, colon), in_line.substr(colon + 1));
}

void Parser::ParseBodyLine(std::string& in_line)
{
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = std::min(in_line.find('&', start), in_line.size());
        const std::size_t equals = in_line.find('=', start);
        if (std::string::npos == equals || equals >= end)
            throw std::runtime_error(INVALID_BODY_LINE);
        m_fields.emplace(in_line.substr(start, equals - start), in_line.substr(equals + 1, end - equals - 1));
        if (end == in_line.size())
            break;
        start = end + 1;
    }
    m_state = FINISHED;
}
} // namespace DriverKelmSupport
} // namespace Ovrin
