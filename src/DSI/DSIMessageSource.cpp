// DSIMessageSource: loading through the message manager, placeholder substitution and its warnings.
#include "DSI/DSIMessageSource.h"

#include "DSI/Internal/SafeLog.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_throw.h"

#include <climits>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// Loads message texts through the message manager and fills in their placeholders. The LoadMessage
// overloads and GetNativeErrorCode end in LoadAndLog, which fetches the text and, when parameters
// were given and a real message was found, passes it to GetParameterizedMessage. That method walks
// the text with GetParameterIndex, which finds one pair of percent signs at a time. The object
// also listens to one setting, and a change of it makes the manager drop what it has read.
const char* const SETTING_ERRORMESSAGESPATH = "ERRORMESSAGESPATH";
const wchar_t* const s_searchPattern = L"%";

/// The text up to and including its first ")" (the "[vendor][component] (native)" part), for warnings.
std::string MessageHead(const ovrin_wstring& in_text)
{
    // For "[Ovrin][DSI] (10) Bad value %1%." this yields "[Ovrin][DSI] (10)", enough to identify
    // the message in a log line.
    const int close = in_text.Find(ovrin_wstring(L")"));
    if (close < 0)
        return "<Unknown>";
    return in_text.Substr(0, close + 1).GetAsUTF8();
}

/// The parameters quoted as in the fallback text, without the brackets.
std::string QuotedParameterList(const std::vector<ovrin_wstring>& in_params)
{
    const std::string list = DSIMessageManager::FormatMessageParameters(in_params).GetAsUTF8();
    // Cuts off the two brackets, which FormatMessageParameters writes even for an empty list, so
    // the size is at least 2 and the subtraction cannot wrap.
    return list.substr(1, list.size() - 2);
}
} // namespace

DSIMessageSource::DSIMessageSource(bool in_prefix) : m_manager(in_prefix)
{
    m_manager.SetVendorName(ovrin_wstring(L"Ovrin"));
    // Comes last, when m_manager is complete, because a setting change may call OnSettingChanged
    // from here on.
    OvrinSettingReader::RegisterListener(*this, SETTING_ERRORMESSAGESPATH);
}

DSIMessageSource::~DSIMessageSource()
{
    // Unregistering happens in the body, while m_manager still exists. An exception must not leave
    // a destructor, as that would end the process, so it is only traced.
    try
    {
        OvrinSettingReader::UnregisterListener(*this, SETTING_ERRORMESSAGESPATH);
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
}

void DSIMessageSource::OnSettingChanged(const std::string& in_name, const std::string& in_oldValue,
                                        const std::string& in_newValue)
{
    OVRIN_ASSERT_MSG(SETTING_ERRORMESSAGESPATH == in_name, "%s", "SETTING_ERRORMESSAGESPATH == in_setting");
    OVRIN_ASSERT_MSG(in_oldValue != in_newValue, "%s", "in_oldValue != in_newValue");
    // Called under the settings lock, which lookups take inside the manager's lock: the files are looked for
    // again from the next lookup on.
    m_manager.RequestInvalidation();
}

void DSIMessageSource::RegisterMessages(const std::string& in_fileName, int in_componentId)
{
    m_manager.RegisterMessages(ovrin_wstring::CreateFromUTF8(in_fileName), std::vector<int>(1, in_componentId));
}

void DSIMessageSource::SetComponentName(int in_componentId, const ovrin_wstring& in_name)
{
    m_manager.SetComponentName(in_componentId, in_name);
}

void DSIMessageSource::SetVendorName(const ovrin_wstring& in_vendorName)
{
    m_manager.SetVendorName(in_vendorName);
}

int DSIMessageSource::GetNativeErrorCode(const ovrin_wstring& in_key, int in_componentId)
{
    ovrin_wstring text;
    // The manager overwrites this with the message's code, or with -1 again when it has only a
    // fallback text.
    int nativeCode = -1;
    LoadMessage(DEFAULT_MESSAGE_LOCALE, in_key, in_componentId, text, nativeCode);
    return nativeCode;
}

void DSIMessageSource::LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                                   ovrin_wstring& out_message)
{
    int nativeCode = -1;
    LoadMessage(in_locale, in_key, in_componentId, out_message, nativeCode);
}

void DSIMessageSource::LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                                   ovrin_wstring& out_message, int& out_nativeErrorCode)
{
    // The null pointer means that no parameters were given: the text keeps its placeholders, and a
    // fallback text mentions none.
    LoadAndLog(in_locale, in_key, in_componentId, nullptr, out_message, out_nativeErrorCode);
}

void DSIMessageSource::LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                                   const std::vector<ovrin_wstring>& in_params, ovrin_wstring& out_message)
{
    int nativeCode = -1;
    LoadMessage(in_locale, in_key, in_componentId, in_params, out_message, nativeCode);
}

void DSIMessageSource::LoadMessage(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                                   const std::vector<ovrin_wstring>& in_params, ovrin_wstring& out_message,
                                   int& out_nativeErrorCode)
{
    // Passing the address makes even an empty vector count as given, so the substitution pass
    // still runs and warns about placeholders it cannot fill.
    LoadAndLog(in_locale, in_key, in_componentId, &in_params, out_message, out_nativeErrorCode);
}

void DSIMessageSource::LoadAndLog(const std::string& in_locale, const ovrin_wstring& in_key, int in_componentId,
                                  const std::vector<ovrin_wstring>* in_params, ovrin_wstring& out_message,
                                  int& out_nativeErrorCode)
{
    try
    {
        m_manager.GetErrorMessage(in_locale, in_key, in_componentId, out_message, out_nativeErrorCode, in_params);
        // Substitution works on the caller's copy after the lookup, so the cache keeps the text
        // with its placeholders. A fallback text is left alone: it already lists the parameters,
        // and percent signs inside them must not be read as placeholders.
        if (in_params && -1 != out_nativeErrorCode)
            out_message = GetParameterizedMessage(out_message, *in_params);
    }
    catch (...)
    {
        ErrorException::LogCurrentException(ILogger::GetGlobalLogger(), __FILE__, Internal::LOG_NAMESPACE,
                                            "DSIMessageSource", "LoadMessage", __LINE__);
        const std::string key = in_key.GetAsUTF8();
        if (in_params)
        {
            const std::string params = QuotedParameterList(*in_params);
            OVRIN_DSI_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                               "DSIMessageSource", "LoadMessage",
                               "Error occurred while attempting to load message with key '%s' and arguments [%s] for "
                               "locale '%s' in component %d.",
                               key.c_str(), params.c_str(), in_locale.c_str(), in_componentId);
        }
        else
        {
            OVRIN_DSI_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                               "DSIMessageSource", "LoadMessage",
                               "Error occurred while attempting to load message with key '%s' for locale '%s' in "
                               "component %d.",
                               key.c_str(), in_locale.c_str(), in_componentId);
        }
        // Rethrows the original exception; the logging above only adds the key, locale and
        // component to the trail.
        throw;
    }
}

// Returns the zero-based index, so "%1%" gives 0. The caller tells the -1 results apart by the
// positions: a negative out_open or out_close means that no pair is left, while two valid
// positions mean that the text between them is no usable number. "%0%" also gives -1 and so is
// treated as ordinary text.
int DSIMessageSource::GetParameterIndex(const ovrin_wstring& in_text, int in_start, int& out_open, int& out_close)
{
    const ovrin_wstring percent(s_searchPattern);
    out_open = in_text.Find(percent, in_start);
    out_close = -1;
    if (out_open < 0)
        return -1;
    out_close = in_text.Find(percent, out_open + 1);
    if (out_close < 0)
        return -1;
    try
    {
        const long long number =
            NumberConverter::ConvertWStringToInt32(in_text.Substr(out_open + 1, out_close - out_open - 1), true);
        // The subtraction is done in long long, so the smallest int cannot overflow; it is clamped
        // to INT_MIN instead.
        return number - 1 < INT_MIN ? INT_MIN : static_cast<int>(number - 1);
    }
    catch (...)
    {
        OVRIN_DSI_SAFE_LOG("DEBUG_LOG", OVRIN_LOG_DEBUG, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                           "DSIMessageSource", "GetParameterIndex",
                           "No parameter number between the percent signs at %d and %d.", out_open, out_close);
        return -1;
    }
}

// With "50% of %1%" and {"x"}, the first pair encloses " of ", which is no number, so "50% of " is
// copied and the search resumes at the second percent sign. That one now opens "%1%", which
// becomes "x", giving "50% of x". Only in_text is searched, so percent signs inside a parameter
// value are never expanded.
ovrin_wstring DSIMessageSource::GetParameterizedMessage(const ovrin_wstring& in_text,
                                                        const std::vector<ovrin_wstring>& in_params)
{
    std::vector<bool> used(in_params.size(), false);
    ovrin_wstring result(ovrin_wstring::Empty());
    int position = 0;
    for (;;)
    {
        int open = -1;
        int close = -1;
        const int index = GetParameterIndex(in_text, position, open, close);
        if (open < 0 || close < 0)
        {
            // Copies the rest, including a last percent sign that has no partner.
            result += in_text.Substr(position);
            break;
        }
        if (-1 == index)
        {
            result += in_text.Substr(position, close - position);
            // Resumes at the closing sign, not after it, because it may open the next placeholder.
            // It still lies beyond the old position, so the loop always advances.
            position = close;
        }
        else if (index >= 0 && static_cast<std::size_t>(index) < in_params.size())
        {
            result += in_text.Substr(position, open - position);
            result += in_params[index];
            // Repeated use is allowed and the value is inserted each time; the warning gives the
            // zero-based index, so "%1%" is logged as 0.
            if (used[index])
            {
                OVRIN_DSI_SAFE_LOG("WARNING_LOG", OVRIN_LOG_WARNING, ILogger::GetGlobalLogger(),
                                   Internal::LOG_NAMESPACE, "DSIMessageSource", "GetParameterizedMessage",
                                   "The parameter with index = %lu has been used multiple times in error message %s.",
                                   static_cast<unsigned long>(index), MessageHead(in_text).c_str());
            }
            used[index] = true;
            position = close + 1;
        }
        else
        {
            // A placeholder without a parameter stays in the text as written: "%2%" with a single
            // parameter is copied unchanged, signs included.
            result += in_text.Substr(position, close + 1 - position);
            OVRIN_DSI_SAFE_LOG("WARNING_LOG", OVRIN_LOG_WARNING, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                               "DSIMessageSource", "GetParameterizedMessage",
                               "The parameter with index = %lu is out of range in error message %s.",
                               static_cast<unsigned long>(index), MessageHead(in_text).c_str());
            position = close + 1;
        }
    }
    // Parameters that no placeholder asked for are only logged; the finished text is not changed.
    for (std::size_t index = 0; index < used.size(); ++index)
    {
        if (!used[index])
        {
            OVRIN_DSI_SAFE_LOG("WARNING_LOG", OVRIN_LOG_WARNING, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                               "DSIMessageSource", "GetParameterizedMessage",
                               "The parameter with index = %zx has not been used in error message %s.", index,
                               MessageHead(in_text).c_str());
        }
    }
    return result;
}
} // namespace DSI
} // namespace Ovrin
