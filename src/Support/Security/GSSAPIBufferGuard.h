// GSSAPIWrapper::auto_gss_buffer_desc: releases a GSSAPI output buffer on every path. For the Kerberos sources
// only: it includes the GSSAPI header.
#pragma once

#include "Support/Security/GSSAPIWrapper.h"

#include <gssapi/gssapi.h>

namespace Ovrin
{
namespace Support
{
class GSSAPIWrapper::auto_gss_buffer_desc
{
public:
    explicit auto_gss_buffer_desc(GSSAPIWrapper& in_binding) : m_buffer{0, nullptr}, m_binding(&in_binding) {}

    /// Releases the buffer once the library has filled it; a failure ends the process.
    ~auto_gss_buffer_desc()
    {
        if (m_buffer.value)
        {
            OM_uint32 minorStatus = 0;
            m_binding->gss_release_buffer(&minorStatus, &m_buffer);
        }
    }

    auto_gss_buffer_desc(const auto_gss_buffer_desc&) = delete;
    auto_gss_buffer_desc& operator=(const auto_gss_buffer_desc&) = delete;

    gss_buffer_t Get() { return &m_buffer; }
    size_t GetLength() const { return m_buffer.length; }
    const void* GetValue() const { return m_buffer.value; }

private:
    gss_buffer_desc m_buffer;
    GSSAPIWrapper* m_binding;
};
} // namespace Support
} // namespace Ovrin
