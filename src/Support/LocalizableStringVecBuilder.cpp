// LocalizableStringVecBuilder: parameters appended in order.
#include "Support/LocalizableStringVecBuilder.h"

#include "Support/ovrin_wstring.h"

#include <utility>

namespace Ovrin
{
namespace Support
{
LocalizableStringVecBuilder::LocalizableStringVecBuilder(std::size_t in_reserve)
{
    // Only capacity is set aside; the vector stays empty and may grow past in_reserve.
    if (in_reserve)
        m_parameters.reserve(in_reserve);
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(LocalizableString in_parameter)
{
    // Moving passes on the reference the argument already holds. The move constructor is noexcept,
    // so the vector also moves its elements when it has to grow.
    m_parameters.push_back(std::move(in_parameter));
    return *this;
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(const ovrin_wstring& in_parameter)
{
    // Builds the element in place through the explicit text constructor, which push_back could not
    // use with an ovrin_wstring.
    m_parameters.emplace_back(in_parameter);
    return *this;
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(const std::string& in_parameter)
{
    // The conversion to ovrin_wstring runs before the vector is touched, so if it throws, the
    // parameters collected so far are unchanged.
    m_parameters.emplace_back(ovrin_wstring(in_parameter));
    return *this;
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(const char* in_parameter)
{
    m_parameters.emplace_back(ovrin_wstring(in_parameter));
    return *this;
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(const void* in_bytes, int in_length,
                                                                       EncodingType in_encoding)
{
    // Length and encoding are used up here; what is stored is a plain text like that of the other
    // text overloads.
    m_parameters.emplace_back(ovrin_wstring(in_bytes, in_length, in_encoding));
    return *this;
}

LocalizableStringVecBuilder& LocalizableStringVecBuilder::AddParameter(const wchar_t* in_text, int in_length)
{
    m_parameters.emplace_back(ovrin_wstring(in_text, in_length));
    return *this;
}
} // namespace Support
} // namespace Ovrin
