// ForwardingWarningListener: each operation makes its record and posts it; Repost, RepostException and
// ToErrorException go back to the operation and the exception constructor of the form.
#include "Support/ForwardingWarningListener.h"

#include "Support/ErrorException.h"

namespace Ovrin
{
namespace Support
{
// Folds the overloaded post operations into two virtual calls and can unfold them again. The keyed
// and pre-formatted operations fill a WarningListenerPost in place and pass it to Post, while the
// exception operations pass their arguments to PostException. The form that was used is kept in
// the two flags and in which pointers are null, and the static functions read it back from there,
// so a change to how a record is filled needs the matching change in Repost and ToErrorException.
// Nothing is stored here: a record refers to the caller's arguments, so a Post that keeps one must
// copy what it points to.
ForwardingWarningListener::~ForwardingWarningListener() = default;

void ForwardingWarningListener::PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                          const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum)
{
    // The initialiser is positional: isError, then isPreformatted, then the rest in member order,
    // with notice left at its null default. Swapping the two leading flags would still compile.
    // The address of in_msgParams is non-null even for an empty vector, so Repost picks the
    // overload with parameters for it too.
    Post({true, false, in_state, nullptr, in_componentId, in_msgKey, &in_msgParams, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                          long in_rowNum, int in_colNum)
{
    // Null parameters mark the form without a vector, which is a different record from one with an
    // empty vector.
    Post({true, false, in_state, nullptr, in_componentId, in_msgKey, nullptr, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostError(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                          const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum)
{
    // The general state only fills the slot here; Repost and ToErrorException look at the SQLState
    // pointer first and use the general state when that pointer is null.
    Post({true, false, DIAG_GENERAL_ERROR, &in_state, in_componentId, in_msgKey, &in_msgParams, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostError(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                          long in_rowNum, int in_colNum)
{
    Post({true, false, DIAG_GENERAL_ERROR, &in_state, in_componentId, in_msgKey, nullptr, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostError(const ErrorException& in_exception)
{
    // An error carries neither state, and RepostException reads neither pointer when its error
    // flag is true.
    PostException(in_exception, true, nullptr, nullptr);
}

void ForwardingWarningListener::PostPreformattedError(DiagState in_state, int in_nativeErrorCode,
                                                      const ovrin_wstring& in_text, long in_rowNum, int in_colNum)
{
    // The native error code shares the slot that holds the component id in keyed posts, so a
    // reader must test isPreformatted before giving that number a meaning.
    Post({true, true, in_state, nullptr, in_nativeErrorCode, in_text, nullptr, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostPreformattedError(const SQLState& in_state, int in_nativeErrorCode,
                                                      const ovrin_wstring& in_text, long in_rowNum, int in_colNum)
{
    Post({true, true, DIAG_GENERAL_ERROR, &in_state, in_nativeErrorCode, in_text, nullptr, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostPreformattedWarning(DiagState in_state, int in_nativeErrorCode,
                                                        const ovrin_wstring& in_text, long in_rowNum, int in_colNum)
{
    Post({false, true, in_state, nullptr, in_nativeErrorCode, in_text, nullptr, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostPreformattedWarning(const SQLState& in_state, int in_nativeErrorCode,
                                                        const ovrin_wstring& in_text, long in_rowNum, int in_colNum)
{
    // The SQLState forms of a warning differ from those of an error in the first flag and in the
    // general state, here DIAG_GENERAL_WARNING.
    Post({false, true, DIAG_GENERAL_WARNING, &in_state, in_nativeErrorCode, in_text, nullptr, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                            long in_rowNum, int in_colNum)
{
    Post({false, false, in_state, nullptr, in_componentId, in_msgKey, nullptr, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostWarning(const SQLState& in_state, int in_componentId,
                                            const ovrin_wstring& in_msgKey, long in_rowNum, int in_colNum)
{
    Post({false, false, DIAG_GENERAL_WARNING, &in_state, in_componentId, in_msgKey, nullptr, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                            const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum,
                                            int in_colNum)
{
    Post({false, false, in_state, nullptr, in_componentId, in_msgKey, &in_msgParams, in_rowNum, in_colNum});
}

void ForwardingWarningListener::PostWarning(const SQLState& in_state, int in_componentId,
                                            const ovrin_wstring& in_msgKey,
                                            const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum,
                                            int in_colNum)
{
    Post({false, false, DIAG_GENERAL_WARNING, &in_state, in_componentId, in_msgKey, &in_msgParams, in_rowNum,
          in_colNum});
}

void ForwardingWarningListener::PostWarning(const ErrorException& in_exception, DiagState in_state)
{
    // The address is that of a by-value parameter, so PostException must not keep it after it
    // returns.
    PostException(in_exception, false, &in_state, nullptr);
}

void ForwardingWarningListener::PostWarning(const ErrorException& in_exception, const SQLState& in_state)
{
    PostException(in_exception, false, nullptr, &in_state);
}

void ForwardingWarningListener::PostNotice(const ovrin_wstring& in_text, const NoticeLogging& in_logging)
{
    // Apart from its last member, this record equals a pre-formatted warning with native code 0
    // and no position. A Post that ignores the notice pointer therefore handles it as such a
    // warning.
    Post({false, true, DIAG_GENERAL_WARNING, nullptr, 0, in_text, nullptr, -1, -1, &in_logging});
}

void ForwardingWarningListener::Repost(IWarningListener& io_target, const WarningListenerPost& in_post)
{
    const WarningListenerPost& p = in_post;
    // This test has to come first. A notice also has isPreformatted set and isError clear, so
    // further down it would go out through PostPreformattedWarning and lose its logging details.
    if (p.notice)
    {
        io_target.PostNotice(p.keyOrText, *p.notice);
        return;
    }
    if (p.isPreformatted)
    {
        // The SQLState pointer decides before the plain state. A post made with an SQLState holds
        // DIAG_GENERAL_ERROR as well, and testing the pointer first sends on the specific state
        // instead of the general one.
        if (p.isError && p.sqlState)
            io_target.PostPreformattedError(*p.sqlState, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
        else if (p.isError)
            io_target.PostPreformattedError(p.state, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
        else if (p.sqlState)
            io_target.PostPreformattedWarning(*p.sqlState, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
        else
            io_target.PostPreformattedWarning(p.state, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
        return;
    }
    if (p.isError)
    {
        // Two optional pointers give four overloads. The pair is tested first because either
        // single test would also match it and drop the other value.
        if (p.sqlState && p.params)
            io_target.PostError(*p.sqlState, p.componentOrNativeCode, p.keyOrText, *p.params, p.rowNum, p.colNum);
        else if (p.sqlState)
            io_target.PostError(*p.sqlState, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
        else if (p.params)
            io_target.PostError(p.state, p.componentOrNativeCode, p.keyOrText, *p.params, p.rowNum, p.colNum);
        else
            io_target.PostError(p.state, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
        return;
    }
    // The returns above leave just keyed warnings here, chosen by the same four cases as the
    // errors.
    if (p.sqlState && p.params)
        io_target.PostWarning(*p.sqlState, p.componentOrNativeCode, p.keyOrText, *p.params, p.rowNum, p.colNum);
    else if (p.sqlState)
        io_target.PostWarning(*p.sqlState, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
    else if (p.params)
        io_target.PostWarning(p.state, p.componentOrNativeCode, p.keyOrText, *p.params, p.rowNum, p.colNum);
    else
        io_target.PostWarning(p.state, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
}

// For a warning, one of the two state pointers must be set, because the last branch dereferences
// in_sqlState without a test. If both are set, in_state wins.
void ForwardingWarningListener::RepostException(IWarningListener& io_target, const ErrorException& in_exception,
                                                bool in_isError, const DiagState* in_state, const SQLState* in_sqlState)
{
    if (in_isError)
        io_target.PostError(in_exception);
    else if (in_state)
        io_target.PostWarning(in_exception, *in_state);
    else
        io_target.PostWarning(in_exception, *in_sqlState);
}

// Neither isError nor notice is read, so a warning record gives an exception as well. A notice
// becomes a pre-formatted one with DIAG_GENERAL_WARNING and code 0.
ErrorException ForwardingWarningListener::ToErrorException(const WarningListenerPost& in_post)
{
    const WarningListenerPost& p = in_post;
    if (p.isPreformatted)
    {
        // The leading true selects the pre-formatted constructor. The remaining arguments have the
        // same types as in the keyed form without parameters, so without the flag the text would
        // be taken as a message key.
        return p.sqlState ? ErrorException(true, *p.sqlState, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum)
                          : ErrorException(true, p.state, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
    }
    if (p.sqlState)
    {
        return p.params
                   ? ErrorException(*p.sqlState, p.componentOrNativeCode, p.keyOrText, *p.params, p.rowNum, p.colNum)
                   : ErrorException(*p.sqlState, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
    }
    return p.params ? ErrorException(p.state, p.componentOrNativeCode, p.keyOrText, *p.params, p.rowNum, p.colNum)
                    : ErrorException(p.state, p.componentOrNativeCode, p.keyOrText, p.rowNum, p.colNum);
}
} // namespace Support
} // namespace Ovrin
