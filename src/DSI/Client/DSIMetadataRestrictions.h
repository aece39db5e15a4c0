// DSIMetadataRestrictions: the values a catalog call asks for, by column tag, as the driver's metadata source
// receives them to narrow its own query.
#pragma once

#include "DSI/Client/DSIOutputMetadataColumnTag.h"
#include "Support/ovrin_wstring.h"

#include <map>

namespace Ovrin
{
namespace DSI
{
/// A key with a string asks for rows whose column holds that value; a key with the NULL string asks for rows whose
/// column is NULL or empty; a missing key restricts nothing. The values are the application's text: exact names
/// and, when the result does not apply the filters itself, raw search patterns and comma-separated type lists.
/// They are values, never SQL fragments: a driver that puts them into a catalog query binds them as parameters or
/// quotes them as literals.
typedef std::map<DSIOutputMetadataColumnTag, Support::ovrin_wstring> DSIMetadataRestrictions;
} // namespace DSI
} // namespace Ovrin
