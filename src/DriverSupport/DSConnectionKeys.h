// DSConnectionKeys: the connection keys of DSConnectionKeys.def by name, with their defaults.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DriverSupport
{
/// The C++ type of a default, by the TYPE column of a key table (DSConnectionKeys.def, the driver's own).
using DSKeyTypeBOOL = bool;
using DSKeyTypeINT32 = std::int32_t;
using DSKeyTypeTEXT = const char*;
using DSKeyTypeREQUIRED = const char*;

/// One enumerator per row, keys and aliases alike (DS_KEY_<ID>).
enum DSConnectionKey : std::int32_t
{
#define DS_CONNECTION_KEY(ID, NAME, TYPE, DEFAULT, MEANING) DS_KEY_##ID,
#define DS_CONNECTION_ALIAS(ID, NAME, KEY) DS_KEY_##ID,
#include "DriverSupport/DSConnectionKeys.def"
    DS_KEY_COUNT
};

/// The names, indexed by the enumeration.
inline constexpr const wchar_t* DS_KEY_NAMES[] = {
#define DS_CONNECTION_KEY(ID, NAME, TYPE, DEFAULT, MEANING) L"" NAME,
#define DS_CONNECTION_ALIAS(ID, NAME, KEY) L"" NAME,
#include "DriverSupport/DSConnectionKeys.def"
};
static_assert(sizeof(DS_KEY_NAMES) / sizeof(DS_KEY_NAMES[0]) == DS_KEY_COUNT, "a name per key");

/// The value of a key that is absent or empty (DS_DEFAULT_<ID>); every alias names a key of the table.
#define DS_CONNECTION_KEY(ID, NAME, TYPE, DEFAULT, MEANING) inline constexpr DSKeyType##TYPE DS_DEFAULT_##ID = DEFAULT;
#define DS_CONNECTION_ALIAS(ID, NAME, KEY) static_assert(DS_KEY_##KEY < DS_KEY_##ID, "an alias follows its key");
#include "DriverSupport/DSConnectionKeys.def"

/// The key's name as the connection settings spell it.
constexpr const wchar_t* DSKeyName(DSConnectionKey in_key)
{
    return DS_KEY_NAMES[in_key];
}
} // namespace DriverSupport
} // namespace Ovrin
