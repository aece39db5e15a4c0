// DSCharIntType: parsing and formatting of the eight integer members.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"
#include "Support/PlatformAbstraction/NumberConverter.h"

#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// The longest 64-bit value with its sign and a NUL.
constexpr std::size_t INTEGER_TEXT_BYTES = 22;
} // namespace

template <typename T>
DSCharIntType<T>::DSCharIntType(const Support::SqlTypeMetadata& in_metadata) : DSCharBaseDataType(in_metadata)
{
    m_length = sizeof(T);
}

template <typename T> DSCharIntType<T>::~DSCharIntType() = default;

template <typename T> unsigned char* DSCharIntType<T>::GetBuffer()
{
    return AccessValue(&m_value,
                       [this]
                       {
                           m_value =
                               m_isParameterText
                                   ? VUDParameterText::ReadInteger<T>(m_charBuffer, m_charBufferLength)
                                   : Support::NumberConverter::Integer_Only_Impl<T>::ConvertStringToIntegerTypeUnsafe(
                                         m_charBuffer, m_charBufferLength);
                       });
}

template <typename T> void DSCharIntType<T>::InitializeCharBuffer()
{
    char* text = OwnedCharBuffer(INTEGER_TEXT_BYTES);
    // Written right-aligned before a NUL in the last byte, then moved to the front with its NUL.
    const char* first =
        Support::NumberConverter::Int_And_Float_Impl<T>::ConvertToString(m_value, INTEGER_TEXT_BYTES, text, true);
    const std::size_t length = static_cast<std::size_t>(text + INTEGER_TEXT_BYTES - 1 - first);
    std::memmove(text, first, length + 1);
    m_charBufferLength = static_cast<std::uint32_t>(length);
}

template class DSCharIntType<signed char>;
template class DSCharIntType<unsigned char>;
template class DSCharIntType<short>;
template class DSCharIntType<unsigned short>;
template class DSCharIntType<int>;
template class DSCharIntType<unsigned int>;
template class DSCharIntType<long long>;
template class DSCharIntType<unsigned long long>;
} // namespace PostgreSQLODBC
} // namespace Ovrin
