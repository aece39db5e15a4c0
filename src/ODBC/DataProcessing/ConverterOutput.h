// ConverterOutput: the outcome of delivering a value into an application buffer.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
enum ConverterOutput : std::uint8_t
{
    CONVERTER_OUTPUT_DONE = 0,              // delivered; no more data
    CONVERTER_OUTPUT_NULL_NO_INDICATOR = 1, // NULL and no indicator buffer (the caller reports 22002)
    CONVERTER_OUTPUT_MORE_DATA = 2          // truncated or more data remains (the caller reports 01004)
};
} // namespace ODBC
} // namespace Ovrin
