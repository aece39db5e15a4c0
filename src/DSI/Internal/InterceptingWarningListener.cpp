// InterceptingWarningListener: attaching, holding errors, passing warnings, flushing.
#include "DSI/Internal/InterceptingWarningListener.h"

#include "DSI/IStatement.h"
#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace DSI
{
namespace Internal
{
using namespace Support;

// Swaps itself in as the statement's listener in Attach and puts the old one back in Detach.
// Whether m_wrapped is set is the attached state, and it decides if errors are queued or
// forwarded. Queued errors leave either through TakeErrors, for the caller, or through Flush, to
// the listener. Methods call each other with m_lock held, so the lock must be re-entrant for its
// thread.
InterceptingWarningListener::InterceptingWarningListener(IStatement* in_statement)
    : m_statement(in_statement), m_wrapped(nullptr)
{
}

InterceptingWarningListener::~InterceptingWarningListener() = default;

void InterceptingWarningListener::Attach()
{
    CriticalSectionLock lock(m_lock);
    OVRIN_ASSERT(!m_wrapped);
    // Read before registering, since afterwards the statement would hand back this object.
    m_wrapped = m_statement->GetWarningListener();
    OVRIN_ASSERT(m_wrapped);
    m_statement->RegisterWarningListener(this);
}

void InterceptingWarningListener::Detach()
{
    CriticalSectionLock lock(m_lock);
    OVRIN_ASSERT(m_wrapped);
    // Must run while m_wrapped is still set, because Target would otherwise ask the statement and
    // get this interceptor.
    Flush();
    m_statement->RegisterWarningListener(m_wrapped);
    m_wrapped = nullptr;
}

void InterceptingWarningListener::Flush()
{
    CriticalSectionLock lock(m_lock);
    while (!m_interceptedErrors.empty())
    {
        // Posted before it is removed, so an error whose post throws stays held.
        Target().PostError(m_interceptedErrors.back());
        m_interceptedErrors.pop_back();
    }
}

bool InterceptingWarningListener::HasErrors() const
{
    CriticalSectionLock lock(m_lock);
    return !m_interceptedErrors.empty();
}

std::vector<ErrorException> InterceptingWarningListener::TakeErrors()
{
    CriticalSectionLock lock(m_lock);
    std::vector<ErrorException> errors;
    // The swap empties the queue, so a later Detach does not post the same errors again.
    errors.swap(m_interceptedErrors);
    return errors;
}

void InterceptingWarningListener::HoldError(const ErrorException& in_error)
{
    CriticalSectionLock lock(m_lock);
    m_interceptedErrors.push_back(in_error);
}

const std::string& InterceptingWarningListener::GetLocale() const
{
    static const std::string* const s_defaultLocale = new std::string("en-US");
    CriticalSectionLock lock(m_lock);
    return m_wrapped ? m_wrapped->GetLocale() : *s_defaultLocale;
}

void InterceptingWarningListener::SetLocale(const std::string& in_locale)
{
    CriticalSectionLock lock(m_lock);
    // Setting the locale already in force is accepted, and while detached the call is ignored.
    if (m_wrapped && in_locale != m_wrapped->GetLocale())
    {
        OVRIN_ASSERT_MSG(false,
                         "Attempting to change statement WarningListener locale from \"%s\" to \"%s\" during "
                         "IStatement::ExecuteBatch().",
                         m_wrapped->GetLocale().c_str(), in_locale.c_str());
    }
}

void InterceptingWarningListener::Post(const WarningListenerPost& in_post)
{
    CriticalSectionLock lock(m_lock);
    if (m_wrapped && in_post.isError)
        m_interceptedErrors.push_back(ToErrorException(in_post));
    else
        Repost(Target(), in_post);
}

void InterceptingWarningListener::PostException(const ErrorException& in_exception, bool in_isError,
                                                const DiagState* in_state, const SQLState* in_sqlState)
{
    CriticalSectionLock lock(m_lock);
    // Only the exception itself is queued; in_state and in_sqlState matter just for forwarded
    // posts.
    if (m_wrapped && in_isError)
        m_interceptedErrors.push_back(in_exception);
    else
        RepostException(Target(), in_exception, in_isError, in_state, in_sqlState);
}

IWarningListener& InterceptingWarningListener::Target() const
{
    IWarningListener* const target = m_wrapped ? m_wrapped : m_statement->GetWarningListener();
    // Refusing itself as target prevents a post from recursing endlessly when this object is
    // registered but not attached.
    OVRIN_ASSERT(target && target != this);
    return *target;
}
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
