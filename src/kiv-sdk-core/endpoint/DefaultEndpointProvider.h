// The endpoint provider over a service's rule set and the project's partitions: the built-in, client-context and
// operation parameters, later ones replacing earlier ones of the same name, resolved by the runtime rule engine.
#pragma once

#include "kiv-crt/Endpoints/RuleEngine.h"
#include "kiv-sdk-core/endpoint/EndpointProviderBase.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Kiv
{
namespace Endpoint
{
/// The partitions text of the project's endpoint data, with its terminating zero (size counts the zero).
struct PartitionsText
{
    const char* text;
    size_t size;
};
PartitionsText PartitionsBlob() noexcept;

/// A service's rule set of the project's endpoint data (src/kiv-endpoints/rulesets/<name>.json), its terminating zero
/// counted in the size; a null text of size 0 when there is none.
struct RuleSetText
{
    const char* text;
    size_t size;
};
RuleSetText ProjectRuleSet(const char* name) noexcept;

/// Decodes the "%XX" escapes of a resolved URL; without any "%" the text is returned unchanged, otherwise "+"
/// outside an escape becomes a space, a broken escape is kept literally and one still open at the end is dropped.
std::string PercentDecode(std::string inputString);

/// The resolution of every provider. Never throws: a null engine gives INTERNAL_FAILURE, the rule set's error
/// INVALID_PARAMETER_COMBINATION with its text, anything else INVALID_QUERY_PARAMETER; none retryable.
ResolveEndpointOutcome ResolveEndpointDefaultImpl(const Crt::Endpoints::RuleEngine& ruleEngine,
                                                  const EndpointParameters& builtInParameters,
                                                  const EndpointParameters& clientContextParameters,
                                                  const EndpointParameters& endpointParameters);

/// The rule set's text as the engine reads it.
Crt::ByteCursor RuleSetCursor(const char* ruleSetText, size_t length) noexcept;
/// The partitions text, its zero included.
Crt::ByteCursor PartitionsCursor() noexcept;
/// The project's partitions, parsed once per process (again only after a parse that failed) and shared by every
/// provider's engine; the parsed data lives until the last engine over it and the process's own reference are gone.
std::shared_ptr<const Crt::Endpoints::ParsedPartitions> ProjectPartitions();
/// The rule set of that text, parsed once per process for each text (again only after a parse that failed) and
/// shared read-only by every provider's engine over it, as the partitions are; the parsed rules live until the last
/// engine over them and the process's own reference are gone.
std::shared_ptr<const Crt::Endpoints::ParsedRuleSet> ParsedRules(const char* ruleSetText, size_t length);
/// Logs "Invalid CRT Rule Engine state" at Fatal when the engine did not build.
void ReportRuleEngineState(const Crt::Endpoints::RuleEngine& ruleEngine);

template <typename ClientConfigurationT = Client::GenericClientConfiguration,
          typename BuiltInParametersT = BuiltInParameters, typename ClientContextParametersT = ClientContextParameters>
class DefaultEndpointProvider
    : public EndpointProviderBase<ClientConfigurationT, BuiltInParametersT, ClientContextParametersT>
{
public:
    /// length counts the text's bytes as the rule engine is to read them. A text that does not parse leaves a
    /// provider whose every resolution fails. The rules and the partitions are parsed once per process.
    DefaultEndpointProvider(const char* ruleSetText, size_t length)
        : m_crtRuleEngine(*ParsedRules(ruleSetText, length), *ProjectPartitions())
    {
        ReportRuleEngineState(m_crtRuleEngine);
    }
    explicit DefaultEndpointProvider(const RuleSetText& ruleSet) : DefaultEndpointProvider(ruleSet.text, ruleSet.size)
    {
    }

    void InitBuiltInParameters(const ClientConfigurationT& config) override
    {
        m_builtInParameters.SetFromClientConfiguration(config);
    }
    void OverrideEndpoint(const std::string& endpoint) override
    {
        m_builtInParameters.OverrideEndpoint(endpoint, Http::Scheme::HTTPS);
    }
    ClientContextParametersT& AccessClientContextParameters() override { return m_clientContextParameters; }
    const ClientContextParametersT& GetClientContextParameters() const override { return m_clientContextParameters; }
    ResolveEndpointOutcome ResolveEndpoint(const EndpointParameters& endpointParameters) const override
    {
        return ResolveEndpointDefaultImpl(m_crtRuleEngine, m_builtInParameters.GetAllParameters(),
                                          m_clientContextParameters.GetAllParameters(), endpointParameters);
    }

    const BuiltInParametersT& GetBuiltInParameters() const { return m_builtInParameters; }

protected:
    Crt::Endpoints::RuleEngine m_crtRuleEngine;
    ClientContextParametersT m_clientContextParameters;
    BuiltInParametersT m_builtInParameters;
};
} // namespace Endpoint
} // namespace Kiv
