// DSIMessageCache: every message text already read, by locale, component and key, with its native error code.
#pragma once

#include "DSI/DSIXmlMessageReader.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

namespace Ovrin
{
namespace DSI
{
/// Guarded by its own lock; the message manager takes it inside its own lock, never the other way round. An entry
/// once added is never replaced.
class DSIMessageCache
{
public:
    /// What a read through a reader found.
    enum ReadResult
    {
        READ_FOUND = 0,       // the message is cached
        READ_NOT_IN_FILE = 1, // the file holds no such message
        READ_CANNOT_OPEN = 2  // the file cannot be opened
    };

    DSIMessageCache();
    ~DSIMessageCache();

    /// True with the text and code when the message is cached.
    bool GetErrorMessage(const std::string& in_locale, const Support::ovrin_wstring& in_key, int in_componentId,
                         Support::ovrin_wstring& out_message, int& out_nativeErrorCode);

    /// A cache hit, or else the reader reads on (caching every message it passes, behind the vendor prefix when one
    /// is given) until it meets the key or its end. The reader's failures propagate.
    ReadResult GetErrorMessage(DSIXmlMessageReader& io_reader, const std::string& in_locale,
                               const Support::ovrin_wstring& in_key, int in_componentId,
                               const Support::ovrin_wstring* in_vendorPrefix, Support::ovrin_wstring& out_message,
                               int& out_nativeErrorCode);

    /// Drops one component's messages in every locale, or all messages.
    void Clear(int in_componentId);
    void Clear();

    DSIMessageCache(const DSIMessageCache&) = delete;
    DSIMessageCache& operator=(const DSIMessageCache&) = delete;

private:
    bool Find(const std::string& in_locale, const Support::ovrin_wstring& in_key, int in_componentId,
              Support::ovrin_wstring& out_message, int& out_nativeErrorCode) const;

    DSIXmlMessageReader::MessageMap m_messages;
    Support::CriticalSection m_lock;
};
} // namespace DSI
} // namespace Ovrin
