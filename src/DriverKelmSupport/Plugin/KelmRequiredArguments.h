// The required arguments of a plug-in: one row per key, in the order the plug-in checks them, each with its text.
#pragma once

#include <map>
#include <span>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
struct KelmRequiredArgument
{
    const char* key;     // the argument map's key
    const char* missing; // the whole text of the connection error when the map lacks the key
};

/// Raises the connection error of the first row whose key the map does not hold. Only presence counts: a key held
/// with an empty value passes (the plug-in base enters a setting only when it is not empty).
void RequireArguments(const std::map<std::string, std::string>& in_arguments,
                      std::span<const KelmRequiredArgument> in_required);
} // namespace DriverKelmSupport
} // namespace Ovrin
