// The result of one endpoint resolution: an endpoint (URL, properties, headers) or the rule set's error text.
#pragma once

#include "kiv-crt/Types.h"

struct kiv_endpoints_resolved_endpoint;
struct kiv_string;

namespace Kiv
{
namespace Crt
{
namespace Endpoints
{
/// The bytes of a runtime string.
StringView CrtStringToStringView(const kiv_string* string) noexcept;

class ResolutionOutcome final
{
public:
    ResolutionOutcome(ResolutionOutcome&& other) noexcept;
    ResolutionOutcome& operator=(ResolutionOutcome&& other) noexcept;
    ResolutionOutcome(const ResolutionOutcome&) = delete;
    ResolutionOutcome& operator=(const ResolutionOutcome&) = delete;
    ~ResolutionOutcome();

    bool IsEndpoint() const noexcept;
    bool IsError() const noexcept;

    // Every view points into the outcome and is valid while it lives. Each getter is empty when the outcome is of
    // the other kind; the headers of an endpoint without any are an empty map.
    Optional<StringView> GetUrl() const noexcept;
    Optional<StringView> GetProperties() const noexcept;
    /// Header name to its values in their stored order, made with the wrappers' allocator.
    Optional<UnorderedMap<StringView, Vector<StringView>>> GetHeaders() const;
    Optional<StringView> GetError() const noexcept;

private:
    friend class RuleEngine;
    /// Takes over the result's reference.
    explicit ResolutionOutcome(kiv_endpoints_resolved_endpoint* resolved) noexcept;

    kiv_endpoints_resolved_endpoint* m_resolvedEndpoint;
};
} // namespace Endpoints
} // namespace Crt
} // namespace Kiv
