// DSIMessageManager: registration, the lookup through cache and readers, and the fallback texts.
#include "DSI/DSIMessageManager.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/IDriver.h"
#include "DSI/Internal/SafeLog.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/ovrin_throw.h"

#include <cctype>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// Turns a locale, a key and a component id into a finished message text, or into a fallback text
// that says why there is none. GetErrorMessage settles the locale and any pending invalidation,
// then asks the cache; on a miss it takes m_lock, and FindMessage picks the component's file and
// that file's reader for the locale. Readers move forward through their files and fill the cache,
// so dropping cached texts means replacing their readers too. A lookup that fails ends in OnError.
const wchar_t* const g_DSI = L"DSI";
const wchar_t* const g_openSquareBrace = L"[";
const wchar_t* const g_closeBrace = L"]";
const wchar_t* const g_singleQuote = L"'";
const wchar_t* const g_twoSingleQuotes = L"''";
const wchar_t* const g_listSeparator = L", ";
const wchar_t* const g_retrieveError = L"] An error occurred while attempting to retrieve the error message for key '";
const wchar_t* const g_withParameters = L"' with message parameters ";
const wchar_t* const g_andComponentId = L" and component ID ";
const wchar_t* const g_withoutParameters = L"' and component ID ";
const wchar_t* const g_reasonSeparator = L": ";
const wchar_t* const g_invalidComponent = L"Invalid source component ID: ";
const wchar_t* const g_noMessageFound = L"No message found for the given MessageID/Component combination.";
const wchar_t* const g_notInFile = L"Message not found in file ";
const wchar_t* const g_cannotOpen = L"Could not open error message files - Check that ";
const wchar_t* const g_pathSeparator = L" or ";
const wchar_t* const g_existsAndAccessible = L" exists and are accessible.";

/// Components whose files are the SDK's (no driver file is made for them).
bool IsSDKComponent(int in_componentId)
{
    // Id 6 counts as an SDK component although INITIAL_COMPONENT_FILES gives it no file; until one
    // is registered, FindMessage reports it as an invalid component.
    return (in_componentId >= 1 && in_componentId <= 7) || 11 == in_componentId;
}

bool IsAlpha(char in_char)
{
    // Compares plain ASCII ranges, so the answer does not depend on the C locale, as isalpha's
    // would.
    return (in_char >= 'A' && in_char <= 'Z') || (in_char >= 'a' && in_char <= 'z');
}

bool IsAlphaNumeric(char in_char)
{
    return IsAlpha(in_char) || (in_char >= '0' && in_char <= '9');
}

ovrin_wstring Decimal(long long in_value)
{
    return ovrin_wstring(std::to_string(in_value));
}
} // namespace

// In "en-US" the letters end at position 2, the separator is stepped over and "US" spans 3 to 5,
// so the tag passes. "en-" fails because the part after its separator has length 0, and an empty
// string fails the first length check.
bool IsLanguageTag(const std::string& in_locale)
{
    std::size_t position = 0;
    while (position < in_locale.size() && IsAlpha(in_locale[position]))
        ++position;
    if (position < 2 || position > 3)
        return false;
    while (position < in_locale.size())
    {
        if ('-' != in_locale[position] && '_' != in_locale[position])
            return false;
        // Steps over the separator first, so the length measured below covers only the letters and
        // digits after it.
        const std::size_t start = ++position;
        while (position < in_locale.size() && IsAlphaNumeric(in_locale[position]))
            ++position;
        if (position - start < 2 || position - start > 8)
            return false;
    }
    return true;
}

/// Counts a lookup in progress on the thread that holds the lock.
class DSIMessageManager::LookupScope
{
public:
    // Needs m_lock held, as m_lookupDepth is a plain int. The lock is recursive, so a thread that
    // holds it and sees a depth above zero is inside a lookup of its own.
    explicit LookupScope(DSIMessageManager& io_manager) : m_manager(io_manager) { ++m_manager.m_lookupDepth; }
    // Runs during unwinding too; a depth left raised by a throwing lookup would put off every
    // later invalidation.
    ~LookupScope() { --m_manager.m_lookupDepth; }
    LookupScope(const LookupScope&) = delete;
    LookupScope& operator=(const LookupScope&) = delete;

private:
    DSIMessageManager& m_manager;
};

DSIMessageManager::DSIMessageManager(bool in_prefix)
    : m_lookupDepth(0), m_invalidationRequested(false), m_prefix(in_prefix)
{
    // These rows make the SDK ids taken from the start, so RegisterMessages refuses them.
    for (const ComponentFile& row : INITIAL_COMPONENT_FILES)
        m_componentFiles[row.componentId] = ovrin_wstring(row.fileName);
    InitializeSDKMessages(DEFAULT_MESSAGE_LOCALE);
}

DSIMessageManager::~DSIMessageManager() = default;

void DSIMessageManager::InitializeSDKMessages(const std::string& in_locale)
{
    Readers& readers = m_readers[in_locale];
    for (const char* fileName : SDK_MESSAGE_FILES)
    {
        const ovrin_wstring name(fileName);
        readers[name] = std::make_unique<DSIXmlMessageReader>(name, in_locale, true, &m_componentNames);
    }
    // Marked last: if making a reader throws, the locale stays unmarked and the next lookup for it
    // tries again.
    m_initializedLocales.insert(in_locale);
}

void DSIMessageManager::RegisterMessages(const ovrin_wstring& in_fileName, const std::vector<int>& in_componentIds)
{
    OVRIN_ASSERT(!in_fileName.IsEmpty());
    CriticalSectionLock lock(m_lock);
    for (const int componentId : in_componentIds)
    {
        const std::map<int, ovrin_wstring>::const_iterator existing = m_componentFiles.find(componentId);
        // Also catches an id listed twice in one call: for {50, 50} the second pass finds the file
        // stored by the first.
        if (m_componentFiles.end() != existing)
        {
            OVRIN_THROW(
                DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::DuplicateComponentErr, Decimal(componentId),
                                                                in_fileName, existing->second)));
        }
        // No cached text needs dropping here. Fallback texts are not cached, so the next lookup of
        // this id already goes to the new file.
        m_componentFiles[componentId] = in_fileName;
    }
}

void DSIMessageManager::SetComponentName(int in_componentId, const ovrin_wstring& in_name)
{
    CriticalSectionLock lock(m_lock);
    m_componentNames[in_componentId] = in_name;
    m_cache.Clear(in_componentId);
    // The readers of the component's file have passed the texts just dropped: they start again from the beginning,
    // or those texts could never be found again.
    const std::map<int, ovrin_wstring>::const_iterator file = m_componentFiles.find(in_componentId);
    // Without a file there is no reader to restart; the name stays stored for when a file is
    // registered.
    if (m_componentFiles.end() == file)
        return;
    for (auto& locale : m_readers)
    {
        const Readers::iterator reader = locale.second.find(file->second);
        if (locale.second.end() != reader)
            reader->second = std::make_unique<DSIXmlMessageReader>(file->second, locale.first, true, &m_componentNames);
    }
}

void DSIMessageManager::SetVendorName(const ovrin_wstring& in_vendorName)
{
    CriticalSectionLock lock(m_lock);
    const ovrin_wstring prefix = ovrin_wstring(g_openSquareBrace) + in_vendorName + ovrin_wstring(g_closeBrace);
    // Setting the same name again keeps the cache and the readers, which would otherwise be
    // rebuilt for nothing.
    if (prefix == m_vendorPrefix)
        return;
    m_vendorPrefix = prefix;
    // FindMessage hands the vendor prefix to the readers only when m_prefix is set; otherwise the
    // cached texts do not contain it and stay valid. InvalidateCache takes m_lock again, which
    // works because the lock is recursive.
    if (m_prefix)
        InvalidateCache();
}

void DSIMessageManager::RequestInvalidation() noexcept
{
    // The release store pairs with the acquire loads in GetErrorMessage, so a lookup that sees the
    // flag also sees what the caller wrote before raising it.
    m_invalidationRequested.store(true, std::memory_order_release);
}

void DSIMessageManager::InvalidateCache()
{
    CriticalSectionLock lock(m_lock);
    if (m_lookupDepth > 0)
    {
        // Called from inside a lookup on this thread: the readers in use stay; the next lookup drops them.
        m_invalidationRequested.store(true, std::memory_order_release);
        return;
    }
    // Lowered before anything is dropped, so a request that arrives during the drop raises the
    // flag again and is served by a later lookup.
    m_invalidationRequested.store(false, std::memory_order_release);
    m_cache.Clear();
    m_readers.clear();
    // Has to go together with the readers: a locale still marked would skip InitializeSDKMessages,
    // and the SDK components would find no reader for it. File registrations and component names
    // are kept.
    m_initializedLocales.clear();
    InitializeSDKMessages(DEFAULT_MESSAGE_LOCALE);
}

std::string DSIMessageManager::UsableLocale(const std::string& in_locale) const
{
    if (IsLanguageTag(in_locale))
        return in_locale;
    std::string driverLocale;
    try
    {
        driverLocale = OvrinSettingReader::GetDriverLocale();
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
    // A failed settings read leaves driverLocale empty, which the check rejects, so the default
    // steps in. The result therefore is a language tag on every path.
    if (!IsLanguageTag(driverLocale))
        driverLocale = DEFAULT_MESSAGE_LOCALE;
    OVRIN_DSI_SAFE_LOG("WARNING_LOG", OVRIN_LOG_WARNING, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                       "DSIMessageManager", "GetErrorMessage",
                       "The locale '%s' is not a language tag; messages are looked up for '%s'.", in_locale.c_str(),
                       driverLocale.c_str());
    return driverLocale;
}

ovrin_wstring DSIMessageManager::FormatMessageParameters(const std::vector<ovrin_wstring>& in_params)
{
    std::vector<ovrin_wstring> quoted;
    quoted.reserve(in_params.size());
    for (const ovrin_wstring& param : in_params)
    {
        // A null parameter is shown as two quotes with nothing between them, so it keeps its place
        // in the list.
        ovrin_wstring text(param.IsNull() ? ovrin_wstring::Empty() : param);
        // Embedded quotes are doubled so that they cannot be taken for the end of the parameter.
        text.Replace(ovrin_wstring(g_singleQuote), ovrin_wstring(g_twoSingleQuotes));
        quoted.push_back(ovrin_wstring(g_singleQuote) + text + ovrin_wstring(g_singleQuote));
    }
    ovrin_wstring list = ovrin_wstring::Join(quoted.begin(), quoted.end(), ovrin_wstring(g_listSeparator));
    // No parameters give "[]". Both brackets are there in every case, and callers that want the
    // bare list cut off the first and last character.
    return ovrin_wstring(g_openSquareBrace) + (list.IsNull() ? ovrin_wstring::Empty() : list) +
           ovrin_wstring(g_closeBrace);
}

// Reads m_componentNames and m_vendorPrefix, so the caller holds m_lock. With prefixes on, vendor
// "Ovrin", no DSI name set, key "K", unregistered component 99 and no parameters, the text is
// "[Ovrin][DSI] An error occurred while attempting to retrieve the error message for key 'K' and
// component ID 99: Invalid source component ID: 99".
void DSIMessageManager::OnError(const ovrin_wstring& in_key, int in_componentId,
                                const std::vector<ovrin_wstring>* in_params, const ovrin_wstring& in_reason,
                                ovrin_wstring& out_message, int& out_nativeErrorCode)
{
    ovrin_wstring text =
        m_prefix ? m_vendorPrefix + ovrin_wstring(g_openSquareBrace) : ovrin_wstring(g_openSquareBrace);
    const std::map<int, ovrin_wstring>::const_iterator dsiName = m_componentNames.find(DSI_ERROR);
    text += m_componentNames.end() != dsiName ? dsiName->second : ovrin_wstring(g_DSI);
    text += ovrin_wstring(g_retrieveError) + in_key;
    if (in_params)
        text += ovrin_wstring(g_withParameters) + FormatMessageParameters(*in_params) + ovrin_wstring(g_andComponentId);
    else
        text += ovrin_wstring(g_withoutParameters);
    text += Decimal(in_componentId) + ovrin_wstring(g_reasonSeparator) + in_reason;
    out_message = std::move(text);
    // Marks the text as a fallback. DSIMessageSource tests for -1 and then leaves out the
    // substitution, since the parameters are already listed in the text.
    out_nativeErrorCode = -1;
}

// Runs with m_lock held and a LookupScope open, so an invalidation asked for on this thread cannot
// destroy the reader in use.
void DSIMessageManager::FindMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                                    ovrin_wstring& out_message, int& out_nativeErrorCode,
                                    const std::vector<ovrin_wstring>* in_params)
{
    const std::map<int, ovrin_wstring>::const_iterator file = m_componentFiles.find(in_componentId);
    if (m_componentFiles.end() == file)
    {
        OnError(in_key, in_componentId, in_params, ovrin_wstring(g_invalidComponent) + Decimal(in_componentId),
                out_message, out_nativeErrorCode);
        return;
    }
    // Makes the SDK readers on the first lookup for a locale, and again after an invalidation has
    // cleared the marks.
    if (!m_initializedLocales.count(in_locale))
        InitializeSDKMessages(in_locale);

    Readers& readers = m_readers[in_locale];
    Readers::iterator reader = readers.find(file->second);
    if (readers.end() == reader)
    {
        // The seven initial components have their reader by now, so this branch is left for id 6
        // registered with a file that has no reader yet.
        if (IsSDKComponent(in_componentId))
        {
            // Only texts already cached for the default locale are tried; no file is read for it
            // here.
            if (DEFAULT_MESSAGE_LOCALE != in_locale &&
                m_cache.GetErrorMessage(DEFAULT_MESSAGE_LOCALE, in_key, in_componentId, out_message,
                                        out_nativeErrorCode))
            {
                return;
            }
            OnError(in_key, in_componentId, in_params, ovrin_wstring(g_noMessageFound), out_message,
                    out_nativeErrorCode);
            return;
        }
        // Readers for other registered files are made on first use, one for each file and locale,
        // and kept so that the next miss reads on from where this one stopped.
        reader = readers
                     .emplace(file->second,
                              std::make_unique<DSIXmlMessageReader>(file->second, in_locale, true, &m_componentNames))
                     .first;
    }

    // Lock order matters: the cache takes its own lock inside m_lock. A null prefix pointer tells
    // the reader to store texts without the vendor part.
    const DSIMessageCache::ReadResult result =
        m_cache.GetErrorMessage(*reader->second, in_locale, in_key, in_componentId,
                                m_prefix ? &m_vendorPrefix : nullptr, out_message, out_nativeErrorCode);
    switch (result)
    {
    case DSIMessageCache::READ_FOUND:
        return;
    case DSIMessageCache::READ_NOT_IN_FILE:
    {
        // The path is known at this point because the file was opened. The miss itself is not
        // cached, so asking for the same key again goes back to the reader.
        const ovrin_wstring* path = reader->second->GetActualPath();
        OVRIN_ASSERT_MSG(path, "%s", "Should never get here.");
        OnError(in_key, in_componentId, in_params, ovrin_wstring(g_notInFile) + *path, out_message,
                out_nativeErrorCode);
        return;
    }
    case DSIMessageCache::READ_CANNOT_OPEN:
    {
        // Names the places the file was looked for, joined with " or ", so that the fallback text
        // tells the user what to check.
        const std::vector<ovrin_wstring> paths = reader->second->GetCandidatePaths(true);
        OnError(in_key, in_componentId, in_params,
                ovrin_wstring(g_cannotOpen) + ovrin_wstring::Join(paths.begin(), paths.end(), g_pathSeparator) +
                    ovrin_wstring(g_existsAndAccessible),
                out_message, out_nativeErrorCode);
        return;
    }
    }
    // Each case above returns, so this is reached only with a value outside the enum.
    OVRIN_THROW_INVALID_ENUM(result);
}

void DSIMessageManager::GetErrorMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                                        ovrin_wstring& out_message, int& out_nativeErrorCode,
                                        const std::vector<ovrin_wstring>* in_params)
{
    const std::string locale = UsableLocale(in_locale);
    try
    {
        // Tested before any locking, so that with no request pending a cache hit never waits for
        // m_lock.
        if (m_invalidationRequested.load(std::memory_order_acquire))
        {
            CriticalSectionLock lock(m_lock);
            // Tested again under the lock, as another thread may have done the work meanwhile. A
            // nested lookup leaves the request pending, because the outer one still uses its
            // reader.
            if (0 == m_lookupDepth && m_invalidationRequested.load(std::memory_order_acquire))
                InvalidateCache();
        }
        if (m_cache.GetErrorMessage(locale, in_key, in_componentId, out_message, out_nativeErrorCode))
            return;
        CriticalSectionLock lock(m_lock);
        // Declared after the lock, so it is destroyed first and the depth changes only while
        // m_lock is held.
        LookupScope scope(*this);
        FindMessage(locale, in_key, in_componentId, out_message, out_nativeErrorCode, in_params);
        return;
    }
    catch (...)
    {
        // Unwinding has already released the lock taken by this call, so the calls into the driver
        // and the logging below do not run under it.
        ovrin_wstring reason;
        try
        {
            IDriver* const driver = DSIDriverSingleton::GetDSIDriver();
            ILogger* log = ILogger::GetGlobalLogger();
            if (driver)
            {
                SharedPtr<IMessageSource> source = driver->GetMessageSource();
                reason = ErrorException::GetCurrentExceptionMessage(source.Get(), locale);
                log = driver->GetDriverLog();
                OVRIN_ASSERT(log);
            }
            else
            {
                // Without a driver there is no message source to translate the exception, and the
                // global logger stays in use.
                reason = ErrorException::GetCurrentExceptionMessage();
            }
            const std::string params =
                in_params ? FormatMessageParameters(*in_params).GetAsUTF8() : std::string("<none>");
            OVRIN_DSI_SAFE_LOG(
                "ERROR_LOG", OVRIN_LOG_ERROR, log, Internal::LOG_NAMESPACE, "DSIMessageManager", "GetErrorMessage",
                "Exception caught - in_locale='%s' in_messageID='%s' in_messageParameters=%s "
                "in_sourceComponentID=%d : %s",
                locale.c_str(), in_key.GetAsUTF8().c_str(), params.c_str(), in_componentId, reason.GetAsUTF8().c_str());
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
            // A reason obtained before the failure, for example when only the logging threw, is
            // kept.
            if (reason.IsNull())
                reason = ErrorException::GetCurrentExceptionMessage();
        }
        // Taken again because OnError reads the component names and the vendor prefix.
        CriticalSectionLock lock(m_lock);
        OnError(in_key, in_componentId, in_params, reason, out_message, out_nativeErrorCode);
    }
}
} // namespace DSI
} // namespace Ovrin
