// Test support of the connection suites: ASCII text in the driver manager's wide encoding.
#pragma once

#include "Support/EncodingType.h"
#include "Support/ovrin_wstring.h"

#include <cstddef>
#include <string>
#include <vector>

namespace DmTextTestSupport
{
/// Text in the driver manager's wide encoding with a terminator, and reading such a buffer back.
class DmText
{
public:
    explicit DmText(const std::string& in_ascii)
    {
        const std::size_t unit = Unit();
        m_bytes.assign((in_ascii.size() + 1) * unit, 0);
        for (std::size_t i = 0; i < in_ascii.size(); ++i)
            m_bytes[i * unit] = static_cast<unsigned char>(in_ascii[i]);
    }
    wchar_t* Get() { return reinterpret_cast<wchar_t*>(m_bytes.data()); }

    /// 2 or 4 bytes.
    static std::size_t Unit()
    {
        return Ovrin::Support::ENC_UTF_16LE == Ovrin::Support::ovrin_wstring::s_driverManagerEncoding ? 2 : 4;
    }

    /// A wide buffer's text up to its terminator (ASCII only).
    static std::string Read(const std::vector<unsigned char>& in_bytes)
    {
        std::string text;
        for (std::size_t i = 0; i + Unit() <= in_bytes.size() && in_bytes[i]; i += Unit())
            text += static_cast<char>(in_bytes[i]);
        return text;
    }

private:
    std::vector<unsigned char> m_bytes;
};
} // namespace DmTextTestSupport
