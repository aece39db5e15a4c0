// DSIMessageManager: which message file serves each component, one reader per file and locale, the message cache,
// the vendor and component prefixes, and the fallback text when no message can be found.
#pragma once

#include "DSI/DSIMessageCache.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/ovrin_wstring.h"

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ovrin
{
namespace DSI
{
/// The SDK's message files (base names), in the order their readers are made for a locale.
inline constexpr const char* ODBC_MESSAGES = "ODBCMessages";
inline constexpr const char* SQLENGINE_MESSAGES = "SQLEngineMessages";
inline constexpr const char* CSCOMMON_MESSAGES = "CSCommonMessages";
inline constexpr const char* SERVER_MESSAGES = "ServerMessages";
inline constexpr const char* OLEDB_MESSAGES = "OLEDBMessages";
inline constexpr const char* SDK_MESSAGE_FILES[] = {ODBC_MESSAGES, SQLENGINE_MESSAGES, CSCOMMON_MESSAGES,
                                                    SERVER_MESSAGES, OLEDB_MESSAGES};

/// The components a manager serves from the start, with their files.
struct ComponentFile
{
    int componentId;
    const char* fileName;
};
inline constexpr ComponentFile INITIAL_COMPONENT_FILES[] = {
    {1, ODBC_MESSAGES},      // the ODBC layer
    {2, ODBC_MESSAGES},      // the data-store interface layer
    {3, ODBC_MESSAGES},      // the support runtime
    {4, SQLENGINE_MESSAGES}, // the SQL engine
    {5, CSCOMMON_MESSAGES},  // common client and server
    {7, SERVER_MESSAGES},    // the server
    {11, OLEDB_MESSAGES},    // OLE DB
};

/// The locale every manager starts with, and the one a lookup falls back to for a locale that is not a tag.
inline constexpr const char* DEFAULT_MESSAGE_LOCALE = "en-US";

/// A language tag: two or three letters, then any number of "-" or "_" and two to eight letters or digits. Only such
/// a locale may become part of a message file's path.
bool IsLanguageTag(const std::string& in_locale);

/// Everything but the cache is guarded by one recursive lock; the cache answers hits without it.
class DSIMessageManager
{
public:
    /// in_prefix: finished texts carry "[vendor][component] ".
    explicit DSIMessageManager(bool in_prefix);
    ~DSIMessageManager();

    /// Serves the components from the file; an id that already has a file throws DSIException
    /// "DuplicateComponentErr" (the ids before it stay registered). An empty name fails an assertion.
    void RegisterMessages(const Support::ovrin_wstring& in_fileName, const std::vector<int>& in_componentIds);

    /// The component's display name, over the files' own; drops its cached texts, and the file serving it is read
    /// again from its start.
    void SetComponentName(int in_componentId, const Support::ovrin_wstring& in_name);

    /// "[vendor]" in front of every text; a change invalidates the cache when texts carry prefixes.
    void SetVendorName(const Support::ovrin_wstring& in_vendorName);

    /// The finished text (without parameter substitution) and its native code, or the fallback text with native
    /// code -1 when none can be found; never throws for a missing or unreadable message. A locale that is not a
    /// language tag is replaced by the driver's locale (and logged).
    void GetErrorMessage(const std::string& in_locale, const Support::ovrin_wstring& in_key, int in_componentId,
                         Support::ovrin_wstring& out_message, int& out_nativeErrorCode,
                         const std::vector<Support::ovrin_wstring>* in_params);

    /// Drops the cache and every reader; readers for "en-US" are made again. Called from inside a lookup, it takes
    /// effect at the next lookup.
    void InvalidateCache();

    /// Asks for InvalidateCache at the next lookup, without taking any lock: a setting listener calls it while the
    /// settings lock is held, which a lookup may take inside the manager's lock.
    void RequestInvalidation() noexcept;

    /// The parameter list of the fallback text: "['a', 'b''s']".
    static Support::ovrin_wstring FormatMessageParameters(const std::vector<Support::ovrin_wstring>& in_params);

    DSIMessageManager(const DSIMessageManager&) = delete;
    DSIMessageManager& operator=(const DSIMessageManager&) = delete;

private:
    typedef std::map<Support::ovrin_wstring, std::unique_ptr<DSIXmlMessageReader>> Readers;
    class LookupScope;

    void InitializeSDKMessages(const std::string& in_locale);
    void FindMessage(const std::string& in_locale, const Support::ovrin_wstring& in_key, int in_componentId,
                     Support::ovrin_wstring& out_message, int& out_nativeErrorCode,
                     const std::vector<Support::ovrin_wstring>* in_params);
    void OnError(const Support::ovrin_wstring& in_key, int in_componentId,
                 const std::vector<Support::ovrin_wstring>* in_params, const Support::ovrin_wstring& in_reason,
                 Support::ovrin_wstring& out_message, int& out_nativeErrorCode);
    std::string UsableLocale(const std::string& in_locale) const;

    std::map<std::string, Readers> m_readers;
    std::map<int, Support::ovrin_wstring> m_componentFiles;
    DSIXmlMessageReader::ComponentNames m_componentNames;
    DSIMessageCache m_cache;
    std::set<std::string> m_initializedLocales;
    Support::CriticalSection m_lock;
    Support::ovrin_wstring m_vendorPrefix;
    int m_lookupDepth;                         // lookups in progress on the thread that holds the lock
    std::atomic<bool> m_invalidationRequested; // InvalidateCache is due at the next lookup
    const bool m_prefix;
};
} // namespace DSI
} // namespace Ovrin
