// The asynchronous configuration as the library starts with it.
#include "ODBC/CInterface/AsyncConfig.h"

namespace Ovrin
{
namespace ODBC
{
constinit std::array<std::uint32_t, AsyncConfig::TASK_CLASS_COUNT> AsyncConfig::s_asyncConfig =
    AsyncConfig::DEFAULT_CONFIG;
} // namespace ODBC
} // namespace Ovrin
