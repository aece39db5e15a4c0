// Enumeration values by name hash, with the overflow rule for texts outside a table.
#include "kiv-sdk-core/utils/EnumNames.h"

#include "kiv-sdk-core/Globals.h"
#include "kiv-sdk-core/utils/EnumParseOverflowContainer.h"
#include "kiv-sdk-core/utils/HashingUtils.h"

namespace Kiv
{
namespace Utils
{
namespace EnumNames
{
int32_t ValueForName(const std::string& name, std::span<const int> hashes)
{
    const int hash = HashingUtils::HashString(name.c_str());
    for (size_t i = 0; i < hashes.size(); ++i)
        if (hashes[i] == hash)
            return static_cast<int32_t>(i + 1);
    EnumParseOverflowContainer* overflow = GetEnumOverflowContainer();
    if (overflow == nullptr)
        return 0;
    overflow->StoreOverflow(hash, name);
    return hash;
}

std::string NameForValue(int32_t value, std::span<const char* const> names)
{
    if (value < 1 || static_cast<size_t>(value) > names.size())
        return std::string();
    return names[static_cast<size_t>(value) - 1];
}
} // namespace EnumNames
} // namespace Utils
} // namespace Kiv
