// VUDConnectionKeys: the driver's connection keys of VUDConnectionKeys.def by name, with their defaults.
#pragma once

#include "DriverSupport/DSConnectionKeys.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// One enumerator per row, keys and aliases alike (VUD_KEY_<ID>).
enum VUDConnectionKey : std::int32_t
{
#define VUD_CONNECTION_KEY(ID, NAME, TYPE, DEFAULT, MEANING) VUD_KEY_##ID,
#define VUD_CONNECTION_ALIAS(ID, NAME, KEY) VUD_KEY_##ID,
#include "PostgreSQLODBC/Core/VUDConnectionKeys.def"
    VUD_KEY_COUNT
};

/// The names, indexed by the enumeration.
inline constexpr const wchar_t* VUD_KEY_NAMES[] = {
#define VUD_CONNECTION_KEY(ID, NAME, TYPE, DEFAULT, MEANING) L"" NAME,
#define VUD_CONNECTION_ALIAS(ID, NAME, KEY) L"" NAME,
#include "PostgreSQLODBC/Core/VUDConnectionKeys.def"
};
static_assert(sizeof(VUD_KEY_NAMES) / sizeof(VUD_KEY_NAMES[0]) == VUD_KEY_COUNT, "a name per key");

/// The value of a key that is absent or empty (VUD_DEFAULT_<ID>); every alias follows the key it names.
#define VUD_CONNECTION_KEY(ID, NAME, TYPE, DEFAULT, MEANING)                                                           \
    inline constexpr DriverSupport::DSKeyType##TYPE VUD_DEFAULT_##ID = DEFAULT;
#define VUD_CONNECTION_ALIAS(ID, NAME, KEY) static_assert(VUD_KEY_##KEY < VUD_KEY_##ID, "an alias follows its key");
#include "PostgreSQLODBC/Core/VUDConnectionKeys.def"

/// The key's name as the connection settings spell it.
constexpr const wchar_t* VUDKeyName(VUDConnectionKey in_key)
{
    return VUD_KEY_NAMES[in_key];
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
