// The endpoint rule engine built from a service's rule-set text and the partitions text; it resolves request
// contexts into resolution outcomes.
#pragma once

#include "kiv-crt/Endpoints/RequestContext.h"
#include "kiv-crt/Endpoints/ResolutionOutcome.h"
#include "kiv-crt/Types.h"

struct kiv_endpoints_rule_engine;

namespace Kiv
{
namespace Crt
{
namespace Endpoints
{
class RuleEngine final
{
public:
    /// Parses both texts and builds the engine over them. When either does not parse the engine is null (false) and
    /// LastError holds the runtime's code; whatever did parse is released again.
    RuleEngine(const ByteCursor& rulesetCursor, const ByteCursor& partitionsCursor,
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
    kiv_endpoints_rule_engine* m_ruleEngine;
    int m_lastError;
};
} // namespace Endpoints
} // namespace Crt
} // namespace Kiv
