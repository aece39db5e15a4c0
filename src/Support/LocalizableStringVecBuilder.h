// LocalizableStringVecBuilder: collects message parameters in order.
#pragma once

#include "Support/EncodingType.h"
#include "Support/LocalizableString.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace Support
{
class LocalizableStringVecBuilder
{
public:
    /// An empty vector with in_reserve places reserved.
    explicit LocalizableStringVecBuilder(std::size_t in_reserve = 0);

    LocalizableStringVecBuilder& AddParameter(LocalizableString in_parameter);
    LocalizableStringVecBuilder& AddParameter(const ovrin_wstring& in_parameter);

    /// 8-bit text in the application encoding.
    LocalizableStringVecBuilder& AddParameter(const std::string& in_parameter);
    LocalizableStringVecBuilder& AddParameter(const char* in_parameter);

    /// Bytes in an encoding; a length of OVRIN_NTS measures to the terminator.
    LocalizableStringVecBuilder& AddParameter(const void* in_bytes, int in_length, EncodingType in_encoding);

    /// wchar_t text; a length of OVRIN_NTS measures to the terminator.
    LocalizableStringVecBuilder& AddParameter(const wchar_t* in_text, int in_length);

    const std::vector<LocalizableString>& GetParameters() const& { return m_parameters; }
    std::vector<LocalizableString> GetParameters() && { return std::move(m_parameters); }
    operator std::vector<LocalizableString>() const& { return m_parameters; }
    operator std::vector<LocalizableString>() && { return std::move(m_parameters); }

private:
    std::vector<LocalizableString> m_parameters;
};
} // namespace Support
} // namespace Ovrin

/// Parameter vectors of one to three parameters.
#define QEL_LOCALIZABLE_STRING_VEC1(p1)                                                                                \
    (std::move(::Ovrin::Support::LocalizableStringVecBuilder(1).AddParameter(p1)).GetParameters())
#define QEL_LOCALIZABLE_STRING_VEC2(p1, p2)                                                                            \
    (std::move(::Ovrin::Support::LocalizableStringVecBuilder(2).AddParameter(p1).AddParameter(p2)).GetParameters())
#define QEL_LOCALIZABLE_STRING_VEC3(p1, p2, p3)                                                                        \
    (std::move(::Ovrin::Support::LocalizableStringVecBuilder(3).AddParameter(p1).AddParameter(p2).AddParameter(p3))    \
         .GetParameters())
