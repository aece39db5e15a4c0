// InterceptingWarningListener: stands in for a statement's warning listener while the statement runs a batch: errors
// are held back for the batch's result, warnings pass through at once.
#pragma once

#include "Support/ErrorException.h"
#include "Support/ForwardingWarningListener.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <vector>

namespace Ovrin
{
namespace DSI
{
class IStatement;

namespace Internal
{
/// Detached (after construction and after Detach) it forwards everything to the statement's current listener;
/// attached it holds errors and forwards warnings to the listener it replaced. Every operation holds the lock, so
/// posts from any thread of the driver are serialised with the batch's reads.
class InterceptingWarningListener : public Support::ForwardingWarningListener
{
public:
    /// Not owned; the statement owns the interceptor.
    explicit InterceptingWarningListener(IStatement* in_statement);
    ~InterceptingWarningListener() override;

    /// Takes the statement's listener (which must exist) and registers the interceptor in its place. Attaching an
    /// attached interceptor raises the assertion exception "!m_wrapped".
    void Attach();

    /// Flushes, then registers the replaced listener again. Detaching a detached interceptor raises the assertion
    /// exception "m_wrapped".
    void Detach();

    /// Posts the held errors to the replaced listener, newest first, and forgets them.
    void Flush();
    bool HasErrors() const;

    /// The held errors in posting order; none are held afterwards.
    std::vector<Support::ErrorException> TakeErrors();

    /// Holds an error as the Post operations do (for failures the batch catches itself).
    void HoldError(const Support::ErrorException& in_error);

    /// The replaced listener's locale; "en-US" while detached.
    const std::string& GetLocale() const override;

    /// While attached a locale other than the replaced listener's raises the assertion exception; otherwise nothing.
    void SetLocale(const std::string& in_locale) override;

    InterceptingWarningListener(const InterceptingWarningListener&) = delete;
    InterceptingWarningListener& operator=(const InterceptingWarningListener&) = delete;

private:
    /// Attached, an error is held as the exception it describes; otherwise the post goes to the target unchanged.
    void Post(const Support::WarningListenerPost& in_post) override;
    void PostException(const Support::ErrorException& in_exception, bool in_isError, const Support::DiagState* in_state,
                       const Support::SQLState* in_sqlState) override;

    /// Attached: the replaced listener; detached: the statement's current one (which must exist).
    Support::IWarningListener& Target() const;

    IStatement* m_statement;
    Support::IWarningListener* m_wrapped;
    std::vector<Support::ErrorException> m_interceptedErrors;
    Support::CriticalSection m_lock;
};
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
