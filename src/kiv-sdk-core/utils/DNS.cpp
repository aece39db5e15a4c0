// The host check.
#include "kiv-sdk-core/utils/DNS.h"

#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/internal/Ascii.h"

namespace Kiv
{
namespace Utils
{
namespace
{
constexpr size_t kMaxLabelLength = 63;

using Internal::IsAsciiAlnum;

bool isValidLabel(const std::string& label)
{
    if (label.empty() || label.size() > kMaxLabelLength)
        return false;
    if (!IsAsciiAlnum(label.front()) || !IsAsciiAlnum(label.back()))
        return false;
    for (char c : label)
        if (!IsAsciiAlnum(c) && c != '-')
            return false;
    return true;
}
} // namespace

bool IsValidHost(const std::string& host)
{
    std::vector<std::string> labels = StringUtils::Split(host, '.');
    if (labels.empty())
        return false;
    for (const std::string& label : labels)
        if (!isValidLabel(label))
            return false;
    return true;
}
} // namespace Utils
} // namespace Kiv
