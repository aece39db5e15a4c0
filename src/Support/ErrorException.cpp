// ErrorException: construction, accessors and the late, cached texts.
#include "Support/ErrorException.h"

#include "Support/IMessageSource.h"
#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
// Holds a failure as a diagnostic with row, column and optional SQLSTATE, and makes its texts only
// when they are asked for. The texts sit in a state object that copies of an exception share, so
// the const accessors never alter a published one: they build a replacement and then swap the
// mutable m_state pointer. GetMessageText and GetNativeErrorCode fill it through
// CacheLocalizedMessage, what() stores the text of ToString(), and GetMessageParams adds the
// parameters. Once a localized message is cached, it takes precedence in GetMessageKeyOrText,
// ToString and what().
struct ErrorException::CopyOnWriteState
{
    // Stays 0 until CacheLocalizedMessage stores a code together with the message; a pre-formatted
    // diagnostic keeps its own code instead.
    int m_nativeErrorCode = 0;
    std::string m_what;                  // UTF-8, empty until first asked for
    ovrin_wstring m_message;             // NULL until localized
    std::vector<ovrin_wstring> m_params; // logging forms, empty until first asked for
};

namespace
{
// One empty state serves every newly constructed exception, so a constructor allocates none of its
// own after the first. It also keeps m_state non-null, which the accessors rely on when they
// dereference it untested.
const std::shared_ptr<const ErrorException::CopyOnWriteState>& InitialState()
{
    static const std::shared_ptr<const ErrorException::CopyOnWriteState> s_initial =
        std::make_shared<const ErrorException::CopyOnWriteState>();
    return s_initial;
}

const char* const NULL_SOURCE_MESSAGE = "Cannot create a message with a NULL message source.";
// A constant, so that what() can return it even when memory has run out.
const char* const WHAT_FAILED = "Failed to generate message for std::exception::what().";

/// The text in double quotes with a backslash before each double quote inside it.
ovrin_wstring Quoted(const ovrin_wstring& in_text)
{
    std::wstring out(L"\"");
    for (wchar_t c : in_text.GetAsPlatformWString())
    {
        if (L'"' == c)
            out.push_back(L'\\');
        out.push_back(c);
    }
    out.push_back(L'"');
    return ovrin_wstring(out);
}
} // namespace

// A row or column of -1 means unknown: SetRowNumber and SetColumnNumber may still fill it in, and
// ToString prints UNKNOWN.
ErrorException::ErrorException(DiagState in_diagState, int in_componentId, const ovrin_wstring& in_msgKey,
                               long in_rowNum, int in_colNum)
    : m_diagState(in_diagState), m_diagnostic(in_componentId, in_msgKey), m_rowNumber(in_rowNum),
      m_columnNumber(in_colNum), m_state(InitialState())
{
}

ErrorException::ErrorException(DiagState in_diagState, int in_componentId, const ovrin_wstring& in_msgKey,
                               const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum)
    : m_diagState(in_diagState), m_diagnostic(in_componentId, in_msgKey, in_msgParams), m_rowNumber(in_rowNum),
      m_columnNumber(in_colNum), m_state(InitialState())
{
}

ErrorException::ErrorException(bool, DiagState in_diagState, int in_nativeErrorCode, const ovrin_wstring& in_message,
                               long in_rowNum, int in_colNum)
    : m_diagState(in_diagState), m_diagnostic(in_message, in_nativeErrorCode), m_rowNumber(in_rowNum),
      m_columnNumber(in_colNum), m_state(InitialState())
{
}

ErrorException::ErrorException(const SQLState& in_sqlState, int in_componentId, const ovrin_wstring& in_msgKey,
                               long in_rowNum, int in_colNum)
    : m_diagState(DIAG_GENERAL_ERROR), m_customState(in_sqlState), m_diagnostic(in_componentId, in_msgKey),
      m_rowNumber(in_rowNum), m_columnNumber(in_colNum), m_state(InitialState())
{
}

ErrorException::ErrorException(const SQLState& in_sqlState, int in_componentId, const ovrin_wstring& in_msgKey,
                               const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum)
    : m_diagState(DIAG_GENERAL_ERROR), m_customState(in_sqlState),
      m_diagnostic(in_componentId, in_msgKey, in_msgParams), m_rowNumber(in_rowNum), m_columnNumber(in_colNum),
      m_state(InitialState())
{
}

ErrorException::ErrorException(bool, const SQLState& in_sqlState, int in_nativeErrorCode,
                               const ovrin_wstring& in_message, long in_rowNum, int in_colNum)
    : m_diagState(DIAG_GENERAL_ERROR), m_customState(in_sqlState), m_diagnostic(in_message, in_nativeErrorCode),
      m_rowNumber(in_rowNum), m_columnNumber(in_colNum), m_state(InitialState())
{
}

ErrorException::ErrorException(DiagState in_diagState, const LocalizableDiagnostic& in_diagnostic, long in_rowNum,
                               int in_colNum)
    : m_diagState(in_diagState), m_diagnostic(in_diagnostic), m_rowNumber(in_rowNum), m_columnNumber(in_colNum),
      m_state(InitialState())
{
}

// Copies the pointer to the state, so texts already cached come along without being made again. A
// later swap in either exception leaves the other's state alone. Declaring the copy operations
// also suppresses implicit moves, so no exception is left with a null m_state.
ErrorException::ErrorException(const ErrorException& in_other)
    : std::exception(in_other), m_diagState(in_other.m_diagState), m_customState(in_other.m_customState),
      m_diagnostic(in_other.m_diagnostic), m_rowNumber(in_other.m_rowNumber),
      m_columnNumber(in_other.m_columnNumber), m_state(in_other.m_state)
{
}

ErrorException& ErrorException::operator=(const ErrorException& in_other)
{
    if (this != &in_other)
    {
        m_diagState = in_other.m_diagState;
        m_customState = in_other.m_customState;
        m_diagnostic = in_other.m_diagnostic;
        m_rowNumber = in_other.m_rowNumber;
        m_columnNumber = in_other.m_columnNumber;
        m_state = in_other.m_state;
    }
    return *this;
}

ErrorException::~ErrorException() = default;

void ErrorException::SetRowNumber(long in_rowNumber, bool in_overwrite)
{
    // The first known number stays: with 5 stored, SetRowNumber(9) changes nothing, while
    // SetRowNumber(9, true) stores 9.
    if (-1 == m_rowNumber || in_overwrite)
        m_rowNumber = in_rowNumber;
}

void ErrorException::SetColumnNumber(int in_columnNumber, bool in_overwrite)
{
    if (-1 == m_columnNumber || in_overwrite)
        m_columnNumber = in_columnNumber;
}

int ErrorException::GetComponentId() const
{
    return m_diagnostic.GetComponentID();
}

const ovrin_wstring& ErrorException::GetMessageKeyOrText() const
{
    // The reference points into the current state or the diagnostic. Assignment, destruction or a
    // call that swaps m_state can end its life; the overload with an out parameter copies the text
    // instead.
    if (!m_state->m_message.IsNull())
        return m_state->m_message;
    return m_diagnostic.GetMessageKey();
}

void ErrorException::GetMessageKeyOrText(ovrin_wstring& out_keyOrText) const
{
    out_keyOrText = GetMessageKeyOrText();
}

bool ErrorException::HasPreformattedMessage() const
{
    return !m_state->m_message.IsNull() || m_diagnostic.IsPreFormatted();
}

bool ErrorException::HasMessageParams() const
{
    return !m_diagnostic.GetMessageParameters().empty();
}

const std::vector<ovrin_wstring>& ErrorException::GetMessageParams() const
{
    if (!m_state->m_params.empty())
        return m_state->m_params;
    const std::vector<LocalizableString>& params = m_diagnostic.GetMessageParameters();
    // An empty cache can mean "not converted yet" or "no parameters". This test settles the second
    // case without building a new state on each call.
    if (params.empty())
        return m_state->m_params;

    // Starts from a copy so that a cached message, its UTF-8 text and the native error code
    // survive the swap.
    std::shared_ptr<CopyOnWriteState> state = std::make_shared<CopyOnWriteState>(*m_state);
    state->m_params.reserve(params.size());
    for (const LocalizableString& param : params)
        state->m_params.push_back(param.GetStringForLogging());
    // Published only after every parameter is converted; if a conversion throws, m_state is still
    // the old, complete one.
    m_state = std::move(state);
    return m_state->m_params;
}

void ErrorException::CacheLocalizedMessage(IMessageSource* in_source, const std::string& in_locale) const
{
    // Only GetLocalizedString can change this value, so the text for a null source is stored with
    // -1.
    int nativeErrorCode = -1;
    ovrin_wstring message;
    // The text for a null source is cached like a real message, so a later call that does bring a
    // source gets it too.
    if (!in_source)
        message = ovrin_wstring::CreateFromUTF8(NULL_SOURCE_MESSAGE);
    else
        message = m_diagnostic.GetLocalizedString(*in_source, in_locale, nativeErrorCode);

    // A fresh state rather than a copy: m_what may hold the ToString() text of an earlier what()
    // call and has to give way to the localized one. Only the parameters are carried over, below.
    std::shared_ptr<CopyOnWriteState> state = std::make_shared<CopyOnWriteState>();
    state->m_nativeErrorCode = nativeErrorCode;
    // Must come before the move in the next step, which gives up the content of the local message.
    state->m_what = message.GetAsUTF8();
    state->m_message = std::move(message);
    state->m_params = m_state->m_params;
    m_state = std::move(state);
}

ovrin_wstring ErrorException::GetMessageText(IMessageSource* in_source, const std::string& in_locale) const
{
    // A pre-formatted text needs neither source nor cache, so in_source is not looked at here.
    if (m_diagnostic.IsPreFormatted())
        return m_diagnostic.GetMessageKey();
    if (m_state->m_message.IsNull())
        CacheLocalizedMessage(in_source, in_locale);
    return m_state->m_message;
}

ovrin_wstring ErrorException::GetMessageText(const SharedPtr<IMessageSource>& in_source,
                                             const std::string& in_locale) const
{
    return GetMessageText(in_source.Get(), in_locale);
}

int ErrorException::GetNativeErrorCode(IMessageSource* in_source, const std::string& in_locale) const
{
    // A diagnostic without an implementation object gives 0 instead of being asked for its code.
    if (m_diagnostic.IsPreFormatted())
        return m_diagnostic.GetImpl() ? m_diagnostic.GetNativeErrorCode() : 0;
    if (m_state->m_message.IsNull())
        CacheLocalizedMessage(in_source, in_locale);
    // Message and code are stored in the same state, so a message that is not NULL means this code
    // belongs to it.
    return m_state->m_nativeErrorCode;
}

ovrin_wstring ErrorException::ToString() const
{
    if (!m_state->m_message.IsNull())
        return m_state->m_message;
    if (m_diagnostic.IsPreFormatted())
        return m_diagnostic.GetMessageKey();

    // Reached only when there is no finished text, so the parts are listed instead. Component 2,
    // row 5, no column and state 40 end in: ComponentID=2 RowNumber=5 ColumnNumber=UNKNOWN
    // DiagState=40}
    ovrin_wstring text(L"Unformatted ErrorException: {Message=");
    text += Quoted(m_diagnostic.GetStringForLogging());
    text += ovrin_wstring(L" ComponentID=") + ovrin_wstring(std::to_wstring(GetComponentId()));
    text += ovrin_wstring(L" RowNumber=") +
            (-1 == m_rowNumber ? ovrin_wstring(L"UNKNOWN") : ovrin_wstring(std::to_wstring(m_rowNumber)));
    text += ovrin_wstring(L" ColumnNumber=") +
            (-1 == m_columnNumber ? ovrin_wstring(L"UNKNOWN") : ovrin_wstring(std::to_wstring(m_columnNumber)));
    if (HasCustomState())
        text += ovrin_wstring(L" CustomState=") + Quoted(ovrin_wstring::CreateFromUTF8(m_customState.c_str()));
    text += ovrin_wstring(L" DiagState=") + ovrin_wstring(std::to_wstring(static_cast<int>(m_diagState)));
    text += ovrin_wstring(L"}");
    return text;
}

const char* ErrorException::what() const noexcept
{
    // The second test covers a localized message that is empty. Without it the code below would
    // run on each call and swap in a state without m_message, losing the cached message.
    if (!m_state->m_what.empty() || !m_state->m_message.IsNull())
        return m_state->m_what.c_str();
    try
    {
        std::string what = ToString().GetAsUTF8();
        // m_message stays NULL here, so a later GetMessageText still localizes and replaces this
        // provisional text.
        std::shared_ptr<CopyOnWriteState> state = std::make_shared<CopyOnWriteState>();
        state->m_nativeErrorCode = m_state->m_nativeErrorCode;
        state->m_what = std::move(what);
        state->m_params = m_state->m_params;
        m_state = std::move(state);
        // The pointer belongs to the current state and is good only as long as some exception
        // holds that state.
        return m_state->m_what.c_str();
    }
    catch (...)
    {
        // Letting anything escape a noexcept function would end the process. m_state is untouched
        // at this point, so the next call tries again.
        return WHAT_FAILED;
    }
}
} // namespace Support
} // namespace Ovrin
