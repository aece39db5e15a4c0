// HandleMapBase: the empty private base shared by the handle maps of every kind.
#pragma once

namespace Ovrin
{
namespace ODBC
{
class HandleMapBase
{
};
} // namespace ODBC
} // namespace Ovrin
