// DSMinTLSVersion: the lowest TLS version a connection accepts.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DriverSupport
{
enum DSMinTLSVersion : std::int32_t
{
    DS_TLS_1_0 = 0,
    DS_TLS_1_1 = 1,
    DS_TLS_1_2 = 2,
    DS_TLS_1_3 = 3,
    DS_TLS_UNRESTRICTED = 4 // no minimum; from a connection key: the text was not recognised
};
} // namespace DriverSupport
} // namespace Ovrin
