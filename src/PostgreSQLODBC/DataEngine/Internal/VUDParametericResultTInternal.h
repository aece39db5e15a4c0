// What the sources of VUDParametericResultT share: the class name of their log lines.
#pragma once

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
/// The class the result sets' log lines name (that of their base).
inline constexpr const char* RESULT_T_LOG_CLASS = "VUDResultSet";
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
