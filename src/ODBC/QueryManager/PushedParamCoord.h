// PushedParamCoord: the coordinate of one data-at-execution value: the DSI parameter-set number and the parameter.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
struct PushedParamCoord
{
    std::uint64_t ParameterSet = 0;    // the DSI parameter-set number, from 1 (dense over the sets not ignored)
    std::uint16_t ParameterNumber = 0; // from 1
};
} // namespace ODBC
} // namespace Ovrin
