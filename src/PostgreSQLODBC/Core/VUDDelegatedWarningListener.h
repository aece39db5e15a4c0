// VUDDelegatedWarningListener: the warning listener of a connection the ODBC layer gave none; it keeps nothing.
#pragma once

#include "Support/ForwardingWarningListener.h"

#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Every post that carries a message key loads that message from the process driver's message source and drops
/// it, so an unknown key or component still fails as the message files say; nothing is stored, logged or returned.
/// Pre-formatted posts do nothing.
class VUDDelegatedWarningListener : public Support::ForwardingWarningListener
{
public:
    explicit VUDDelegatedWarningListener(const std::string& in_locale = "en-US");
    ~VUDDelegatedWarningListener() override;

    const std::string& GetLocale() const override;
    void SetLocale(const std::string& in_locale) override;

private:
    /// A keyed post loads its message; a pre-formatted one does nothing.
    void Post(const Support::WarningListenerPost& in_post) override;
    /// The message source is obtained and released unless the exception carries its text.
    void PostException(const Support::ErrorException& in_exception, bool in_isError, const Support::DiagState* in_state,
                       const Support::SQLState* in_sqlState) override;

    /// Loads the message (with its parameters when given) and drops it.
    void LoadAndDrop(int in_componentId, const Support::ovrin_wstring& in_msgKey,
                     const std::vector<Support::ovrin_wstring>* in_msgParams) const;

    /// Obtains and releases the message source of an exception without a pre-formatted text.
    void TouchSource(const Support::ErrorException& in_exception) const;

    std::string m_locale;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
