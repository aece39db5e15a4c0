// The endpoint rule engine built from a service's rule set and the partitions (texts, or either parsed once and shared
// by several engines); it resolves request contexts into resolution outcomes.
#pragma once

#include "kiv-crt/Endpoints/RequestContext.h"
#include "kiv-crt/Endpoints/ResolutionOutcome.h"
#include "kiv-crt/Types.h"

struct kiv_endpoints_rule_engine;
struct kiv_endpoints_ruleset;
struct kiv_partitions_config;

namespace Kiv
{
namespace Crt
{
namespace Endpoints
{
/// A partitions text parsed once; every engine built over it holds its own reference, so the parsed data lives as
/// long as the last of them.
class ParsedPartitions final
{
public:
    /// Null (false) when the text does not parse, with the runtime's code in LastError.
    explicit ParsedPartitions(const ByteCursor& partitionsCursor, kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~ParsedPartitions();
    ParsedPartitions(const ParsedPartitions&) = delete;
    ParsedPartitions& operator=(const ParsedPartitions&) = delete;

    explicit operator bool() const noexcept { return m_partitions != nullptr; }
    int LastError() const noexcept { return m_lastError; }

private:
    friend class RuleEngine;
    kiv_partitions_config* m_partitions;
    int m_lastError;
};

/// A rule-set text parsed once; every engine built over it holds its own reference, so the parsed rules live as long
/// as the last of them. The engines only read them.
class ParsedRuleSet final
{
public:
    /// Null (false) when the text does not parse, with the runtime's code in LastError.
    explicit ParsedRuleSet(const ByteCursor& rulesetCursor, kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~ParsedRuleSet();
    ParsedRuleSet(const ParsedRuleSet&) = delete;
    ParsedRuleSet& operator=(const ParsedRuleSet&) = delete;
    explicit operator bool() const noexcept { return m_ruleset != nullptr; }
    int LastError() const noexcept { return m_lastError; }

private:
    friend class RuleEngine;
    kiv_endpoints_ruleset* m_ruleset;
    int m_lastError;
};

class RuleEngine final
{
public:
    /// Parses both texts and builds the engine over them. When either does not parse the engine is null (false) and
    /// LastError holds the runtime's code; whatever did parse is released again.
    RuleEngine(const ByteCursor& rulesetCursor, const ByteCursor& partitionsCursor,
               kiv_allocator* allocator = ApiAllocator()) noexcept;
    /// The same over partitions parsed before; null partitions give a null engine (KIV_ERROR_INVALID_ARGUMENT).
    RuleEngine(const ByteCursor& rulesetCursor, const ParsedPartitions& partitions,
               kiv_allocator* allocator = ApiAllocator()) noexcept;
    /// The same over a rule set and partitions both parsed before, which costs no parse at all; null rules or null
    /// partitions give a null engine (KIV_ERROR_INVALID_ARGUMENT).
    RuleEngine(const ParsedRuleSet& ruleset, const ParsedPartitions& partitions,
               kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~RuleEngine();
    RuleEngine(const RuleEngine&) = delete;
    RuleEngine& operator=(const RuleEngine&) = delete;

    explicit operator bool() const noexcept { return m_ruleEngine != nullptr; }
    /// The runtime error that left the engine null; 0 otherwise.
    int LastError() const noexcept { return m_lastError; }

    /// The outcome (an endpoint or the rule set's error), or empty when the resolution failed, with the reason in
    /// the runtime's last error. Several threads may resolve at once with their own contexts.
    Optional<ResolutionOutcome> Resolve(const RequestContext& context) const;

private:
    /// The engine over both, when both parsed; the engine takes its own references.
    void Build(kiv_endpoints_ruleset* ruleset, kiv_partitions_config* partitions, kiv_allocator* allocator) noexcept;

    kiv_endpoints_rule_engine* m_ruleEngine;
    int m_lastError;
};
} // namespace Endpoints
} // namespace Crt
} // namespace Kiv
