// The store of unmodelled enum texts.
#include "kiv-sdk-core/utils/EnumParseOverflowContainer.h"

#include "kiv-sdk-core/utils/logging/LogMacros.h"

namespace Kiv
{
namespace Utils
{
// Holds the writer lock for the whole call, so concurrent stores change the map one at a time; a
// second text with the same hash replaces the first, though both are logged.
void EnumParseOverflowContainer::StoreOverflow(int hashCode, const std::string& value)
{
    Threading::WriterLockGuard guard(m_overflowLock);
    KIV_LOGSTREAM_WARN("EnumParseOverflowContainer",
                       "Encountered enum member "
                           << value
                           << " which is not modeled in your clients. You should update your clients when you get a "
                              "chance.");
    m_overflowMap[hashCode] = value;
}
} // namespace Utils
} // namespace Kiv
