// VUDConnectionKeys: the driver's connection keys of VUDConnectionKeys.def by name, with their defaults.
#pragma once

#include "DriverSupport/DSConnectionKeys.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// VUD_KEY_<ID>: the key's name as the connection settings spell it; VUD_DEFAULT_<ID>: its value when it is absent
/// or empty. An alias has a name only, and must name a key of the table.
#define VUD_CONNECTION_KEY(ID, NAME, TYPE, DEFAULT, MEANING)                                                           \
    inline constexpr const wchar_t* VUD_KEY_##ID = L"" NAME;                                                           \
    inline constexpr DriverSupport::DSKeyType##TYPE VUD_DEFAULT_##ID = DEFAULT;
#define VUD_CONNECTION_ALIAS(ID, NAME, KEY)                                                                            \
    inline constexpr const wchar_t* VUD_KEY_##ID = L"" NAME;                                                           \
    static_assert(sizeof(VUD_KEY_##KEY) > 0, "an alias names a key of the table");
#include "PostgreSQLODBC/Core/VUDConnectionKeys.def"
} // namespace PostgreSQLODBC
} // namespace Ovrin
