// RequireArguments: the first missing key's text.
#include "DriverKelmSupport/Plugin/KelmRequiredArguments.h"

#include "DriverKelmSupport/Core/KelmUtils.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
void RequireArguments(const std::map<std::string, std::string>& in_arguments,
                      std::span<const KelmRequiredArgument> in_required)
{
    for (const KelmRequiredArgument& argument : in_required)
    {
        if (in_arguments.end() == in_arguments.find(argument.key))
            KelmUtils::ThrowConnectionError(argument.missing);
    }
}
} // namespace DriverKelmSupport
} // namespace Ovrin
