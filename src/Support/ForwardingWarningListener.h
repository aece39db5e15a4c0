// ForwardingWarningListener: the sixteen Post operations of IWarningListener handed to two functions, one for the
// keyed and pre-formatted posts (as one record of what was posted) and one for the posts of an exception, with the
// way back to the matching operation or exception.
#pragma once

#include "Support/IWarningListener.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
/// One keyed or pre-formatted post as its operation gave it. The references point into the operation's arguments
/// and live only as long as the call.
struct WarningListenerPost
{
    bool isError;                             // PostError or PostPreformattedError; otherwise a warning
    bool isPreformatted;                      // a text with its native error code instead of a message key
    DiagState state;                          // the DiagState forms' state; the SQLState forms' general one
    const SQLState* sqlState;                 // the state of the SQLState forms; null in the DiagState forms
    int componentOrNativeCode;                // the key's component, or the text's native error code
    const ovrin_wstring& keyOrText;           // the message key, or the pre-formatted text
    const std::vector<ovrin_wstring>* params; // the key's parameters in the forms that take them, else null
    long rowNum;                              // -1: none
    int colNum;                               // -1: none
    const NoticeLogging* notice = nullptr;    // PostNotice: what the log did with the notice; otherwise null
};

/// A listener implements Post, PostException and the locale; the Post operations are final here.
class ForwardingWarningListener : public IWarningListener
{
public:
    ~ForwardingWarningListener() override;

    void PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                   const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) final;
    void PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum,
                   int in_colNum) final;
    void PostError(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                   const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) final;
    void PostError(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum,
                   int in_colNum) final;
    void PostError(const ErrorException& in_exception) final;
    void PostPreformattedError(DiagState in_state, int in_nativeErrorCode, const ovrin_wstring& in_text, long in_rowNum,
                               int in_colNum) final;
    void PostPreformattedError(const SQLState& in_state, int in_nativeErrorCode, const ovrin_wstring& in_text,
                               long in_rowNum, int in_colNum) final;
    void PostPreformattedWarning(DiagState in_state, int in_nativeErrorCode, const ovrin_wstring& in_text,
                                 long in_rowNum, int in_colNum) final;
    void PostPreformattedWarning(const SQLState& in_state, int in_nativeErrorCode, const ovrin_wstring& in_text,
                                 long in_rowNum, int in_colNum) final;
    void PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum,
                     int in_colNum) final;
    void PostWarning(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum,
                     int in_colNum) final;
    void PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                     const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) final;
    void PostWarning(const SQLState& in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                     const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum) final;
    void PostWarning(const ErrorException& in_exception, DiagState in_state) final;
    void PostWarning(const ErrorException& in_exception, const SQLState& in_state) final;
    /// A pre-formatted warning as the base describes it, carrying the notice's logging.
    void PostNotice(const ovrin_wstring& in_text, const NoticeLogging& in_logging) final;

    /// Hands the post to the operation of the target that made it.
    static void Repost(IWarningListener& io_target, const WarningListenerPost& in_post);

    /// Hands an exception's post to the target's operation of the same form (the arguments of PostException).
    static void RepostException(IWarningListener& io_target, const ErrorException& in_exception, bool in_isError,
                                const DiagState* in_state, const SQLState* in_sqlState);

    /// The exception the post describes, made with the constructor of the operation's form.
    static ErrorException ToErrorException(const WarningListenerPost& in_post);

protected:
    /// Receives every keyed and pre-formatted post.
    virtual void Post(const WarningListenerPost& in_post) = 0;

    /// Receives the posts of an exception: PostError(exception) as an error without a state, PostWarning(exception,
    /// state) as a warning with the one state given (the other null).
    virtual void PostException(const ErrorException& in_exception, bool in_isError, const DiagState* in_state,
                               const SQLState* in_sqlState) = 0;
};
} // namespace Support
} // namespace Ovrin
