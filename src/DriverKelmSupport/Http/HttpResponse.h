// HttpResponse: what the identity HTTP client received for one request.
#pragma once

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
struct HttpResponse
{
    std::uint16_t m_responseCode = 0;   // status of the final response
    std::string m_responseHeader;       // the raw header lines as received, CR LF included, of every response
    std::string m_responseBody;         // the final response's body bytes
    std::int32_t m_clientErrorType = 0; // the libcurl client sets 100
    std::string m_clientErrorMessage;   // the libcurl client leaves it empty
};
} // namespace DriverKelmSupport
} // namespace Ovrin
