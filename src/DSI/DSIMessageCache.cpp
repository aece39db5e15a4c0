// DSIMessageCache: lookups and the read-through fill.
#include "DSI/DSIMessageCache.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Answers message lookups from a nested map, locale to component to key, and on a miss lets a
// reader fill that same map. The public lookups and both Clear overloads take m_lock, and Find
// relies on them for it. The filling overload keeps the lock for the whole file read, so other
// users of the cache wait until the reader returns.
DSIMessageCache::DSIMessageCache() = default;

DSIMessageCache::~DSIMessageCache() = default;

// Expects m_lock to be held. Each level is searched with find, so a miss adds no empty entries,
// and it leaves both outputs untouched.
bool DSIMessageCache::Find(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                           ovrin_wstring& out_message, int& out_nativeErrorCode) const
{
    const DSIXmlMessageReader::MessageMap::const_iterator locale = m_messages.find(in_locale);
    if (m_messages.end() == locale)
        return false;
    const auto component = locale->second.find(in_componentId);
    if (locale->second.end() == component)
        return false;
    const auto message = component->second.find(in_key);
    if (component->second.end() == message)
        return false;
    out_message = message->second.first;
    out_nativeErrorCode = message->second.second;
    return true;
}

bool DSIMessageCache::GetErrorMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                                      ovrin_wstring& out_message, int& out_nativeErrorCode)
{
    CriticalSectionLock lock(m_lock);
    return Find(in_locale, in_key, in_componentId, out_message, out_nativeErrorCode);
}

DSIMessageCache::ReadResult DSIMessageCache::GetErrorMessage(DSIXmlMessageReader& io_reader,
                                                             const std::string& in_locale, const ovrin_wstring& in_key,
                                                             int in_componentId, const ovrin_wstring* in_vendorPrefix,
                                                             ovrin_wstring& out_message, int& out_nativeErrorCode)
{
    CriticalSectionLock lock(m_lock);
    // Looks again under the lock, since another thread may have cached the key after the caller's
    // own miss.
    if (Find(in_locale, in_key, in_componentId, out_message, out_nativeErrorCode))
        return READ_FOUND;
    bool found = false;
    if (!io_reader.GetErrorMessage(in_key, in_componentId, in_vendorPrefix, m_messages, found))
        return READ_CANNOT_OPEN;
    if (!found)
        return READ_NOT_IN_FILE;
    // The reader reports only that it met the key. Text and code come from the map it filled, so
    // in_locale has to be the locale the reader stores under.
    const bool cached = Find(in_locale, in_key, in_componentId, out_message, out_nativeErrorCode);
    OVRIN_ASSERT_MSG(cached, "%s", "Should never happen.");
    return READ_FOUND;
}

void DSIMessageCache::Clear(int in_componentId)
{
    CriticalSectionLock lock(m_lock);
    for (auto& locale : m_messages)
        locale.second.erase(in_componentId);
}

void DSIMessageCache::Clear()
{
    CriticalSectionLock lock(m_lock);
    m_messages.clear();
}
} // namespace DSI
} // namespace Ovrin
