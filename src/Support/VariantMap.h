// VariantMap: a settings map from name to Variant whose names compare case-insensitively.
#pragma once

#include "Support/Variant.h"

#include <map>

namespace Ovrin
{
namespace Support
{
/// Connection strings, DSN entries and ini sections travel in it; 'uid' and 'UID' are one key. The comparator's
/// case-folding behaviour is fixed when the map is made.
typedef std::map<ovrin_wstring, Variant, ovrin_wstring::CaseInsensitiveComparator> VariantMap;
} // namespace Support
} // namespace Ovrin
