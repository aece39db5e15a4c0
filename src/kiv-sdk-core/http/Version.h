// The HTTP protocol version a client configuration asks for.
#pragma once

#include <cstdint>

namespace Kiv
{
namespace Http
{
/// Handed to libcurl in this order; any other value is treated as HTTP_VERSION_2TLS.
enum class Version : int32_t
{
    HTTP_VERSION_NONE = 0, // libcurl's default
    HTTP_VERSION_1_0 = 1,
    HTTP_VERSION_1_1 = 2,
    HTTP_VERSION_2_0 = 3,
    HTTP_VERSION_2TLS = 4, // HTTP/2 over TLS, else 1.1; the configuration's default
    HTTP_VERSION_2_PRIOR_KNOWLEDGE = 5,
    HTTP_VERSION_3 = 6,
    HTTP_VERSION_3ONLY = 7,
};
} // namespace Http
} // namespace Kiv
