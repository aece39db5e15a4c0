// The component ids under which each layer's messages are found in the message files.
#pragma once

namespace Ovrin
{
namespace Support
{
constexpr int ODBC_ERROR = 1;    // the ODBC layer
constexpr int DSI_ERROR = 2;     // the data-store interface layer
constexpr int SUPPORT_ERROR = 3; // the support runtime
} // namespace Support
} // namespace Ovrin
