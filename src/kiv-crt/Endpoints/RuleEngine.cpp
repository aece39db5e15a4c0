// The rule engine wrapper: parsing both texts (or taking them parsed), building the runtime engine and resolving.
#include "kiv-crt/Endpoints/RuleEngine.h"

#include "kiv-c-common/error.h"
#include "kiv-c-sdkutils/endpoints_rule_engine.h"
#include "kiv-c-sdkutils/partitions.h"

namespace Kiv
{
namespace Crt
{
namespace Endpoints
{
ParsedPartitions::ParsedPartitions(const ByteCursor& partitionsCursor, kiv_allocator* allocator) noexcept
    : m_partitions(kiv_partitions_config_new_from_string(allocator, partitionsCursor)), m_lastError(0)
{
    if (m_partitions == nullptr)
        m_lastError = kiv_last_error();
}

ParsedPartitions::~ParsedPartitions()
{
    m_partitions = kiv_partitions_config_release(m_partitions);
}

RuleEngine::RuleEngine(const ByteCursor& rulesetCursor, const ByteCursor& partitionsCursor,
                       kiv_allocator* allocator) noexcept
    : m_ruleEngine(nullptr), m_lastError(0)
{
    kiv_endpoints_ruleset* ruleset = kiv_endpoints_ruleset_new_from_string(allocator, rulesetCursor);
    if (ruleset == nullptr)
        m_lastError = kiv_last_error();
    kiv_partitions_config* partitions =
        ruleset != nullptr ? kiv_partitions_config_new_from_string(allocator, partitionsCursor) : nullptr;
    if (ruleset != nullptr && partitions == nullptr)
        m_lastError = kiv_last_error();
    Build(ruleset, partitions, allocator);
    kiv_endpoints_ruleset_release(ruleset);
    kiv_partitions_config_release(partitions);
}

RuleEngine::RuleEngine(const ByteCursor& rulesetCursor, const ParsedPartitions& partitions,
                       kiv_allocator* allocator) noexcept
    : m_ruleEngine(nullptr), m_lastError(0)
{
    kiv_endpoints_ruleset* ruleset =
        partitions.m_partitions != nullptr ? kiv_endpoints_ruleset_new_from_string(allocator, rulesetCursor) : nullptr;
    if (partitions.m_partitions == nullptr)
        m_lastError = KIV_ERROR_INVALID_ARGUMENT;
    else if (ruleset == nullptr)
        m_lastError = kiv_last_error();
    Build(ruleset, partitions.m_partitions, allocator);
    kiv_endpoints_ruleset_release(ruleset);
}

ParsedRuleSet::ParsedRuleSet(const ByteCursor& rulesetCursor, kiv_allocator* allocator) noexcept
    : m_ruleset(kiv_endpoints_ruleset_new_from_string(allocator, rulesetCursor)), m_lastError(0)
{
    if (m_ruleset == nullptr)
        m_lastError = kiv_last_error();
}

ParsedRuleSet::~ParsedRuleSet()
{
    m_ruleset = kiv_endpoints_ruleset_release(m_ruleset);
}

RuleEngine::RuleEngine(const ParsedRuleSet& ruleset, const ParsedPartitions& partitions,
                       kiv_allocator* allocator) noexcept
    : m_ruleEngine(nullptr), m_lastError(0)
{
    if (ruleset.m_ruleset == nullptr || partitions.m_partitions == nullptr)
        m_lastError = KIV_ERROR_INVALID_ARGUMENT;
    Build(ruleset.m_ruleset, partitions.m_partitions, allocator);
}

void RuleEngine::Build(kiv_endpoints_ruleset* ruleset, kiv_partitions_config* partitions,
                       kiv_allocator* allocator) noexcept
{
    if (ruleset != nullptr && partitions != nullptr)
        m_ruleEngine = kiv_endpoints_rule_engine_new(allocator, ruleset, partitions);
}

RuleEngine::~RuleEngine()
{
    m_ruleEngine = kiv_endpoints_rule_engine_release(m_ruleEngine);
}

Optional<ResolutionOutcome> RuleEngine::Resolve(const RequestContext& context) const
{
    kiv_endpoints_resolved_endpoint* resolved = nullptr;
    if (m_ruleEngine == nullptr ||
        kiv_endpoints_rule_engine_resolve(m_ruleEngine, context.GetNativeHandle(), &resolved) != KIV_OP_SUCCESS)
        return std::nullopt;
    return ResolutionOutcome(resolved);
}
} // namespace Endpoints
} // namespace Crt
} // namespace Kiv
