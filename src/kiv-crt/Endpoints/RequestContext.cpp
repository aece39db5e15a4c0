// The request context wrapper: the runtime context and its three kinds of values.
#include "kiv-crt/Endpoints/RequestContext.h"

#include "kiv-c-common/error.h"
#include "kiv-c-sdkutils/endpoints_rule_engine.h"

namespace Kiv
{
namespace Crt
{
namespace Endpoints
{
RequestContext::RequestContext(kiv_allocator* allocator) noexcept
    : m_allocator(allocator), m_requestContext(kiv_endpoints_request_context_new(allocator))
{
}

RequestContext::~RequestContext()
{
    m_requestContext = kiv_endpoints_request_context_release(m_requestContext);
}

bool RequestContext::AddString(const ByteCursor& name, const ByteCursor& value) noexcept
{
    return m_requestContext == nullptr ||
           kiv_endpoints_request_context_add_string(m_allocator, m_requestContext, name, value) != KIV_OP_SUCCESS;
}

bool RequestContext::AddBoolean(const ByteCursor& name, bool value) noexcept
{
    return m_requestContext == nullptr ||
           kiv_endpoints_request_context_add_boolean(m_allocator, m_requestContext, name, value) != KIV_OP_SUCCESS;
}

bool RequestContext::AddStringArray(const ByteCursor& name, const Vector<ByteCursor>& value) noexcept
{
    return m_requestContext == nullptr ||
           kiv_endpoints_request_context_add_string_array(m_allocator, m_requestContext, name, value.data(),
                                                          value.size()) != KIV_OP_SUCCESS;
}
} // namespace Endpoints
} // namespace Crt
} // namespace Kiv
