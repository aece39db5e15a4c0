// The resolution outcome wrapper: readers over the runtime's resolved endpoint.
#include "kiv-crt/Endpoints/ResolutionOutcome.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/endpoints_rule_engine.h"

namespace Kiv
{
namespace Crt
{
namespace Endpoints
{
namespace
{
StringView ViewOf(const kiv_byte_cursor& cursor)
{
    return StringView(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

// The cursor a getter gives, or nothing when the getter refuses this kind of result.
Optional<StringView> ViewFrom(int (*getter)(const kiv_endpoints_resolved_endpoint*, kiv_byte_cursor*),
                              const kiv_endpoints_resolved_endpoint* resolved)
{
    kiv_byte_cursor cursor;
    if (getter(resolved, &cursor) != KIV_OP_SUCCESS)
        return std::nullopt;
    return ViewOf(cursor);
}
} // namespace

StringView CrtStringToStringView(const kiv_string* string) noexcept
{
    return ViewOf(kiv_byte_cursor_from_string(string));
}

ResolutionOutcome::ResolutionOutcome(kiv_endpoints_resolved_endpoint* resolved) noexcept : m_resolvedEndpoint(resolved)
{
}

ResolutionOutcome::ResolutionOutcome(ResolutionOutcome&& other) noexcept : m_resolvedEndpoint(other.m_resolvedEndpoint)
{
    other.m_resolvedEndpoint = nullptr;
}

ResolutionOutcome& ResolutionOutcome::operator=(ResolutionOutcome&& other) noexcept
{
    if (this != &other)
    {
        kiv_endpoints_resolved_endpoint_release(m_resolvedEndpoint);
        m_resolvedEndpoint = other.m_resolvedEndpoint;
        other.m_resolvedEndpoint = nullptr;
    }
    return *this;
}

ResolutionOutcome::~ResolutionOutcome()
{
    m_resolvedEndpoint = kiv_endpoints_resolved_endpoint_release(m_resolvedEndpoint);
}

bool ResolutionOutcome::IsEndpoint() const noexcept
{
    return kiv_endpoints_resolved_endpoint_get_type(m_resolvedEndpoint) == KIV_ENDPOINTS_RESOLVED_ENDPOINT;
}

bool ResolutionOutcome::IsError() const noexcept
{
    return kiv_endpoints_resolved_endpoint_get_type(m_resolvedEndpoint) == KIV_ENDPOINTS_RESOLVED_ERROR;
}

Optional<StringView> ResolutionOutcome::GetUrl() const noexcept
{
    return ViewFrom(kiv_endpoints_resolved_endpoint_get_url, m_resolvedEndpoint);
}

Optional<StringView> ResolutionOutcome::GetProperties() const noexcept
{
    return ViewFrom(kiv_endpoints_resolved_endpoint_get_properties, m_resolvedEndpoint);
}

Optional<StringView> ResolutionOutcome::GetError() const noexcept
{
    return ViewFrom(kiv_endpoints_resolved_endpoint_get_error, m_resolvedEndpoint);
}

Optional<UnorderedMap<StringView, Vector<StringView>>> ResolutionOutcome::GetHeaders() const
{
    const kiv_hash_table* headers = nullptr;
    if (kiv_endpoints_resolved_endpoint_get_headers(m_resolvedEndpoint, &headers) != KIV_OP_SUCCESS)
        return std::nullopt;
    UnorderedMap<StringView, Vector<StringView>> result;
    for (kiv_hash_iter iter = kiv_hash_iter_begin(headers); !kiv_hash_iter_done(&iter); kiv_hash_iter_next(&iter))
    {
        result.emplace(CrtStringToStringView(static_cast<const kiv_string*>(iter.element.key)),
                       ArrayListToVector<kiv_string*>(static_cast<const kiv_array_list*>(iter.element.value),
                                                      CrtStringToStringView));
    }
    return result;
}
} // namespace Endpoints
} // namespace Crt
} // namespace Kiv
