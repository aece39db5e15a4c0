// The parameter values of one endpoint resolution, filled by the endpoint provider and handed to RuleEngine::Resolve.
#pragma once

#include "kiv-crt/Types.h"

struct kiv_endpoints_request_context;

namespace Kiv
{
namespace Crt
{
namespace Endpoints
{
class RequestContext final
{
public:
    /// An empty context made with the allocator.
    explicit RequestContext(kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~RequestContext();
    RequestContext(const RequestContext&) = delete;
    RequestContext& operator=(const RequestContext&) = delete;

    // Each stores own copies, replacing an earlier value of the same name. Unlike the other wrappers, these return
    // TRUE WHEN THE RUNTIME OPERATION FAILED and false when the value was stored; callers that test the result must
    // read it that way round.
    bool AddString(const ByteCursor& name, const ByteCursor& value) noexcept;
    bool AddBoolean(const ByteCursor& name, bool value) noexcept;
    bool AddStringArray(const ByteCursor& name, const Vector<ByteCursor>& value) noexcept;

    /// The runtime context, for the rule engine.
    kiv_endpoints_request_context* GetNativeHandle() const noexcept { return m_requestContext; }

private:
    kiv_allocator* m_allocator;
    kiv_endpoints_request_context* m_requestContext;
};
} // namespace Endpoints
} // namespace Crt
} // namespace Kiv
