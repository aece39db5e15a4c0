// VUDDelegatedWarningListener: loads the messages of the posts it receives and keeps none of them.
#include "PostgreSQLODBC/Core/VUDDelegatedWarningListener.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/SharedPtr.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::DiagState;
using Support::ErrorException;
using Support::ovrin_wstring;
using Support::SQLState;

namespace
{
// Turns a keyed post into a load whose text is thrown away: Post passes key, component and
// parameters to LoadAndDrop, which asks the process driver's message source for the message in
// m_locale. Exceptions take a shorter path through TouchSource, which loads nothing. The locale is
// the only state held here, so SetLocale changes just the loads that come after it.
Support::SharedPtr<Support::IMessageSource> ProcessMessageSource()
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    // With no driver the result is an empty pointer, which LoadAndDrop tests before it loads.
    return driver != nullptr ? driver->GetMessageSource() : Support::SharedPtr<Support::IMessageSource>();
}
} // namespace

VUDDelegatedWarningListener::VUDDelegatedWarningListener(const std::string& in_locale) : m_locale(in_locale) {}

VUDDelegatedWarningListener::~VUDDelegatedWarningListener() = default;

const std::string& VUDDelegatedWarningListener::GetLocale() const
{
    return m_locale;
}

void VUDDelegatedWarningListener::SetLocale(const std::string& in_locale)
{
    m_locale = in_locale;
}

void VUDDelegatedWarningListener::LoadAndDrop(int in_componentId, const ovrin_wstring& in_msgKey,
                                              const std::vector<ovrin_wstring>* in_msgParams) const
{
    Support::SharedPtr<Support::IMessageSource> source = ProcessMessageSource();
    if (source.Get() == nullptr)
        return;
    ovrin_wstring dropped;
    // A null pointer means no parameters were given; an empty vector is not null and still takes
    // the overload with parameters.
    if (in_msgParams != nullptr)
        source->LoadMessage(m_locale, in_msgKey, in_componentId, *in_msgParams, dropped);
    else
        source->LoadMessage(m_locale, in_msgKey, in_componentId, dropped);
}

void VUDDelegatedWarningListener::TouchSource(const ErrorException& in_exception) const
{
    if (!in_exception.HasPreformattedMessage())
        (void)ProcessMessageSource();
}

void VUDDelegatedWarningListener::Post(const Support::WarningListenerPost& in_post)
{
    if (!in_post.isPreformatted)
        LoadAndDrop(in_post.componentOrNativeCode, in_post.keyOrText, in_post.params);
}

// Errors and warnings are treated alike: the flag and both states are unnamed and unused.
void VUDDelegatedWarningListener::PostException(const ErrorException& in_exception, bool, const DiagState*,
                                                const SQLState*)
{
    TouchSource(in_exception);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
