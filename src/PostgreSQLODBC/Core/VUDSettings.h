// VUDSettings: one connection's parsed settings, every connection key the driver understands in one field.
#pragma once

#include "DriverSupport/DSMinTLSVersion.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// A plain value type: default construction gives the defaults of VUDSettings.def, copies compare equal field by
/// field (the credentials cache relies on it), and a connect resets a record by move-assignment from a
/// default-constructed one.
struct VUDSettings
{
#define VUD_SETTINGS_FIELD(TYPE, NAME, DEFAULT) TYPE NAME = DEFAULT;
#include "PostgreSQLODBC/Core/VUDSettings.def"

    bool operator==(const VUDSettings& in_other) const = default;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
