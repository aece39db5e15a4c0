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

InterceptingWarningListener::InterceptingWarningListener(IStatement* in_statement)
    : m_statement(in_statement), m_wrapped(nullptr)
{
}

InterceptingWarningListener::~InterceptingWarningListener() = default;

void InterceptingWarningListener::Attach()
{
    CriticalSectionLock lock(m_lock);
    OVRIN_ASSERT(!m_wrapped);
    m_wrapped = m_statement->GetWarningListener();
    OVRIN_ASSERT(m_wrapped);
    m_statement->RegisterWarningListener(this);
}

void InterceptingWarningListener::Detach()
{
    CriticalSectionLock lock(m_lock);
    OVRIN_ASSERT(m_wrapped);
    Flush();
    m_statement->RegisterWarningListener(m_wrapped);
    m_wrapped = nullptr;
}

void InterceptingWarningListener::Flush()
{
    CriticalSectionLock lock(m_lock);
    while (!m_interceptedErrors.empty())
    {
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
    if (m_wrapped && in_locale != m_wrapped->GetLocale())
    {
        OVRIN_ASSERT_MSG(false,
                         "Attempting to change statement WarningListener locale from \"%s\" to \"%s\" during "
                         "IStatement::ExecuteBatch().",
                         m_wrapped->GetLocale().c_str(), in_locale.c_str());
    }
}

// While attached each error form holds the error it describes; while detached it is passed on unchanged.
#define OVRIN_HOLD_OR_FORWARD(HELD, FORWARD)                                                                           \
    CriticalSectionLock lock(m_lock);                                                                                  \
    if (m_wrapped)                                                                                                     \
        m_interceptedErrors.push_back(HELD);                                                                           \
    else                                                                                                               \
        Target().FORWARD

void InterceptingWarningListener::PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                            const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum,
                                            int in_colNum)
{
    OVRIN_HOLD_OR_FORWARD(ErrorException(in_state, in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum),
                          PostError(in_state, in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum));
}

void InterceptingWarningListener::PostError(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                            long in_rowNum, int in_colNum)
{
    OVRIN_HOLD_OR_FORWARD(ErrorException(in_state, in_componentId, in_msgKey, in_rowNum, in_colNum),
                          PostError(in_state, in_componentId, in_msgKey, in_rowNum, in_colNum));
}

void InterceptingWarningListener::PostError(const SQLState& in_state, int in_componentId,
                                            const ovrin_wstring& in_msgKey,
                                            const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum,
                                            int in_colNum)
{
    OVRIN_HOLD_OR_FORWARD(ErrorException(in_state, in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum),
                          PostError(in_state, in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum));
}

void InterceptingWarningListener::PostError(const SQLState& in_state, int in_componentId,
                                            const ovrin_wstring& in_msgKey, long in_rowNum, int in_colNum)
{
    OVRIN_HOLD_OR_FORWARD(ErrorException(in_state, in_componentId, in_msgKey, in_rowNum, in_colNum),
                          PostError(in_state, in_componentId, in_msgKey, in_rowNum, in_colNum));
}

void InterceptingWarningListener::PostError(const ErrorException& in_exception)
{
    OVRIN_HOLD_OR_FORWARD(in_exception, PostError(in_exception));
}

void InterceptingWarningListener::PostPreformattedError(DiagState in_state, int in_nativeErrorCode,
                                                        const ovrin_wstring& in_text, long in_rowNum, int in_colNum)
{
    OVRIN_HOLD_OR_FORWARD(ErrorException(true, in_state, in_nativeErrorCode, in_text, in_rowNum, in_colNum),
                          PostPreformattedError(in_state, in_nativeErrorCode, in_text, in_rowNum, in_colNum));
}

void InterceptingWarningListener::PostPreformattedError(const SQLState& in_state, int in_nativeErrorCode,
                                                        const ovrin_wstring& in_text, long in_rowNum, int in_colNum)
{
    OVRIN_HOLD_OR_FORWARD(ErrorException(true, in_state, in_nativeErrorCode, in_text, in_rowNum, in_colNum),
                          PostPreformattedError(in_state, in_nativeErrorCode, in_text, in_rowNum, in_colNum));
}
#undef OVRIN_HOLD_OR_FORWARD

void InterceptingWarningListener::PostPreformattedWarning(DiagState in_state, int in_nativeErrorCode,
                                                          const ovrin_wstring& in_text, long in_rowNum, int in_colNum)
{
    CriticalSectionLock lock(m_lock);
    Target().PostPreformattedWarning(in_state, in_nativeErrorCode, in_text, in_rowNum, in_colNum);
}

void InterceptingWarningListener::PostPreformattedWarning(const SQLState& in_state, int in_nativeErrorCode,
                                                          const ovrin_wstring& in_text, long in_rowNum, int in_colNum)
{
    CriticalSectionLock lock(m_lock);
    Target().PostPreformattedWarning(in_state, in_nativeErrorCode, in_text, in_rowNum, in_colNum);
}

void InterceptingWarningListener::PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                              long in_rowNum, int in_colNum)
{
    CriticalSectionLock lock(m_lock);
    Target().PostWarning(in_state, in_componentId, in_msgKey, in_rowNum, in_colNum);
}

void InterceptingWarningListener::PostWarning(const SQLState& in_state, int in_componentId,
                                              const ovrin_wstring& in_msgKey, long in_rowNum, int in_colNum)
{
    CriticalSectionLock lock(m_lock);
    Target().PostWarning(in_state, in_componentId, in_msgKey, in_rowNum, in_colNum);
}

void InterceptingWarningListener::PostWarning(DiagState in_state, int in_componentId, const ovrin_wstring& in_msgKey,
                                              const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum,
                                              int in_colNum)
{
    CriticalSectionLock lock(m_lock);
    Target().PostWarning(in_state, in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum);
}

void InterceptingWarningListener::PostWarning(const SQLState& in_state, int in_componentId,
                                              const ovrin_wstring& in_msgKey,
                                              const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum,
                                              int in_colNum)
{
    CriticalSectionLock lock(m_lock);
    Target().PostWarning(in_state, in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum);
}

void InterceptingWarningListener::PostWarning(const ErrorException& in_exception, DiagState in_state)
{
    CriticalSectionLock lock(m_lock);
    Target().PostWarning(in_exception, in_state);
}

void InterceptingWarningListener::PostWarning(const ErrorException& in_exception, const SQLState& in_state)
{
    CriticalSectionLock lock(m_lock);
    Target().PostWarning(in_exception, in_state);
}

IWarningListener& InterceptingWarningListener::Target() const
{
    IWarningListener* const target = m_wrapped ? m_wrapped : m_statement->GetWarningListener();
    OVRIN_ASSERT(target && target != this);
    return *target;
}
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
