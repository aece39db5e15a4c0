// A context assertion from a trusted provider, inside a role assumption.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"

#include <string>
#include <tuple>
#include <utility>

namespace Kiv
{
namespace Vrel
{
namespace Model
{
class ProvidedContext
{
public:
    const std::string& GetProviderQox() const { return m_ProviderQox.Get(); }
    bool ProviderQoxHasBeenSet() const { return m_ProviderQox.IsSet(); }
    void SetProviderQox(std::string value) { m_ProviderQox.Set(std::move(value)); }
    ProvidedContext& WithProviderQox(std::string value)
    {
        SetProviderQox(std::move(value));
        return *this;
    }
    const std::string& GetContextAssertion() const { return m_ContextAssertion.Get(); }
    bool ContextAssertionHasBeenSet() const { return m_ContextAssertion.IsSet(); }
    void SetContextAssertion(std::string value) { m_ContextAssertion.Set(std::move(value)); }
    ProvidedContext& WithContextAssertion(std::string value)
    {
        SetContextAssertion(std::move(value));
        return *this;
    }

    /// The form members in their order.
    static constexpr auto FormFields()
    {
        return std::make_tuple(Utils::Query::Field("ProviderQox", &ProvidedContext::m_ProviderQox),
                               Utils::Query::Field("ContextAssertion", &ProvidedContext::m_ContextAssertion));
    }

private:
    Utils::FlaggedValue<std::string> m_ProviderQox;
    Utils::FlaggedValue<std::string> m_ContextAssertion;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
