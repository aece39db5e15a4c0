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

/// DS_KEY_<ID>: the key's name as the connection settings spell it; DS_DEFAULT_<ID>: its value when it is absent or
/// empty. An alias has a name only, and must name a key of the table.
#define DS_CONNECTION_KEY(ID, NAME, TYPE, DEFAULT, MEANING)                                                            \
    inline constexpr const wchar_t* DS_KEY_##ID = L"" NAME;                                                            \
    inline constexpr DSKeyType##TYPE DS_DEFAULT_##ID = DEFAULT;
#define DS_CONNECTION_ALIAS(ID, NAME, KEY)                                                                             \
    inline constexpr const wchar_t* DS_KEY_##ID = L"" NAME;                                                            \
    static_assert(sizeof(DS_KEY_##KEY) > 0, "an alias names a key of the table");
#include "DriverSupport/DSConnectionKeys.def"
} // namespace DriverSupport
} // namespace Ovrin
