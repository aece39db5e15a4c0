// Parser: reads the one HTTP request a browser sign-in ends with, a POST of a URL-encoded form to "/zelvane/", line
// by line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
/// Accepts exactly "POST /zelvane/ HTTP/1.1", header lines ending in CR LF, an empty CR LF line and a form body of
/// exactly the declared Content-Length on one line. One parser serves a listener's whole life and is never reset:
/// whatever a request that failed part-way left (state, headers, fields) stays for the next connection.
class Parser
{
public:
    /// in_log may be null.
    explicit Parser(Support::ILogger* in_log);

    /// 0: a request is complete (also before any line, once one was); 1: malformed or ended early; 2: not even one
    /// line could be read. Never raises: the parse errors go to the debug log.
    int Parse(std::istream& in_stream);

    bool IsFinished() const { return FINISHED == m_state; }

    /// The "code" field when the fields hold "code" and a "state" equal to in_expectedState; otherwise "".
    std::string RetrieveAuthCode(const std::string& in_expectedState) const;

    /// The "SAMLResponse" field as sent (still percent-encoded), or "".
    std::string RetrieveSamlResponse() const;

    /// One line (its CR kept) according to the state; raises std::runtime_error with the reason.
    void ParsePostRequest(std::string& in_line);
    void ParseRequestLine(std::string& in_line);
    void ParseHeaderLine(std::string& in_line);
    void ParseBodyLine(std::string& in_line);

private:
    enum State : std::int32_t
    {
        REQUEST_LINE = 0,
        HEADER_LINES = 1,
        BODY = 2,
        FINISHED = 3
    };

    /// 0 when finished, else in_unfinished.
    int Result(int in_unfinished) const { return IsFinished() ? 0 : in_unfinished; }

    const std::string m_method = "POST";
    const std::string m_path = "/zelvane/";
    const std::string m_version = "HTTP/1.1";
    const std::uint64_t m_headerLimit = 8192; // bytes of header lines
    Support::ILogger* m_log;
    std::int32_t m_state = REQUEST_LINE;
    std::uint64_t m_headerBytes = 0;
    std::unordered_map<std::string, std::string> m_headers; // name as sent to value; the first of a name stays
    std::unordered_map<std::string, std::string> m_fields;  // form field to value, percent-encoded; the first stays
};
} // namespace DriverKelmSupport
} // namespace Ovrin
