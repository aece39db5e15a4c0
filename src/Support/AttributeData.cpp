// AttributeData: factories, typed getters with their widening rules, cloning, comparison and the text for logs.
#include "Support/AttributeData.h"

#include "Support/Assertions.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/TypeConverter.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <cstring>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace AttributeDataTags
{
bool IsValid(AttributeType in_type)
{
    return ATTR_POINTER == in_type || (ATTR_WSTRING <= in_type && in_type <= ATTR_UINT_NATIVE);
}

std::uint64_t PayloadOf(const ovrin_wstring* in_string)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(in_string));
}

ovrin_wstring* StringOf(std::uint64_t in_payload)
{
    return reinterpret_cast<ovrin_wstring*>(static_cast<std::uintptr_t>(in_payload));
}
} // namespace AttributeDataTags

AttributeData::AttributeData(unsigned long in_value, TypeTag<ATTR_UINT_NATIVE>)
    : m_type(ATTR_UINT_NATIVE), m_payload(in_value)
{
}

AttributeData::~AttributeData()
{
    if (ATTR_WSTRING == m_type)
        delete AttributeDataTags::StringOf(m_payload);
}

AttributeData* AttributeData::MakeNewInt16AttributeData(short in_value)
{
    return new AttributeData(ATTR_INT16, static_cast<std::uint16_t>(in_value));
}

AttributeData* AttributeData::MakeNewUInt16AttributeData(unsigned short in_value)
{
    return new AttributeData(ATTR_UINT16, in_value);
}

AttributeData* AttributeData::MakeNewInt32AttributeData(int in_value)
{
    return new AttributeData(ATTR_INT32, static_cast<std::uint32_t>(in_value));
}

AttributeData* AttributeData::MakeNewUInt32AttributeData(unsigned int in_value)
{
    return new AttributeData(ATTR_UINT32, in_value);
}

AttributeData* AttributeData::MakeNewIntNativeAttributeData(long in_value)
{
    return new AttributeData(ATTR_INT_NATIVE, static_cast<std::uint64_t>(in_value));
}

AttributeData* AttributeData::MakeNewUIntNativeAttributeData(unsigned long in_value)
{
    return new AttributeData(in_value, TypeTag<ATTR_UINT_NATIVE>());
}

AttributeData* AttributeData::MakeNewPointerAttributeData(unsigned long in_value)
{
    return new AttributeData(ATTR_POINTER, in_value);
}

AttributeData* AttributeData::MakeNewWStringAttributeData(ovrin_wstring* in_value)
{
    try
    {
        return new AttributeData(ATTR_WSTRING, AttributeDataTags::PayloadOf(in_value));
    }
    catch (...)
    {
        delete in_value; // ownership passed in, even when the holder cannot be made
        throw;
    }
}

AttributeData* AttributeData::MakeNewWStringAttributeData(const ovrin_wstring& in_value)
{
    return MakeNewWStringAttributeData(new ovrin_wstring(in_value));
}

AttributeData* AttributeData::MakeNewWStringAttributeData(ovrin_wstring&& in_value)
{
    return MakeNewWStringAttributeData(new ovrin_wstring(std::move(in_value)));
}

AttributeData::AttributeData(const AttributeData& in_other) : m_type(in_other.m_type), m_payload(in_other.m_payload)
{
    OVRIN_ASSERT_MSG(AttributeDataTags::IsValid(m_type), "Invalid attribute type %d", static_cast<int>(m_type));
    if (ATTR_WSTRING == m_type)
    {
        const ovrin_wstring* text = AttributeDataTags::StringOf(m_payload);
        m_payload = AttributeDataTags::PayloadOf(text ? new ovrin_wstring(*text) : nullptr);
    }
}

AttributeData* AttributeData::Clone() const
{
    return new AttributeData(*this);
}

void AttributeData::ThrowWrongType(const char* in_getter) const
{
    OVRIN_ASSERT_MSG(AttributeDataTags::IsValid(m_type), "Invalid attribute type %d", static_cast<int>(m_type));
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR), QEL_LOCALIZABLE_STRING_VEC1(in_getter)));
}

unsigned long AttributeData::GetPointerValue() const
{
    if (ATTR_POINTER != m_type)
        ThrowWrongType("GetPointerValue");
    return m_payload;
}

ovrin_wstring* AttributeData::GetWStringValue() const
{
    if (ATTR_WSTRING != m_type)
        ThrowWrongType("GetWStringValue");
    return AttributeDataTags::StringOf(m_payload);
}

short AttributeData::GetInt16Value() const
{
    if (ATTR_INT16 != m_type)
        ThrowWrongType("GetInt16Value");
    return static_cast<short>(static_cast<std::uint16_t>(m_payload));
}

unsigned short AttributeData::GetUInt16Value() const
{
    if (ATTR_UINT16 != m_type)
        ThrowWrongType("GetUInt16Value");
    return static_cast<unsigned short>(m_payload);
}

int AttributeData::GetInt32Value() const
{
    switch (m_type)
    {
    case ATTR_INT32:
        return static_cast<int>(static_cast<std::uint32_t>(m_payload));
    case ATTR_INT16:
        return static_cast<short>(static_cast<std::uint16_t>(m_payload));
    case ATTR_UINT16:
        return static_cast<std::uint16_t>(m_payload);
    default:
        ThrowWrongType("GetInt32Value");
    }
}

unsigned int AttributeData::GetUInt32Value() const
{
    switch (m_type)
    {
    case ATTR_UINT32:
        return static_cast<std::uint32_t>(m_payload);
    case ATTR_UINT16:
        return static_cast<std::uint16_t>(m_payload);
    default:
        ThrowWrongType("GetUInt32Value");
    }
}

long AttributeData::GetIntNativeValue() const
{
    switch (m_type)
    {
    case ATTR_INT_NATIVE:
        return static_cast<long>(m_payload);
    case ATTR_INT32:
        return static_cast<int>(static_cast<std::uint32_t>(m_payload));
    default:
        ThrowWrongType("GetIntNativeValue");
    }
}

unsigned long AttributeData::GetUIntNativeValue() const
{
    switch (m_type)
    {
    case ATTR_UINT_NATIVE:
        return m_payload;
    case ATTR_UINT32:
        return static_cast<std::uint32_t>(m_payload);
    default:
        ThrowWrongType("GetUIntNativeValue");
    }
}

ovrin_wstring AttributeData::ToString() const
{
    switch (m_type)
    {
    case ATTR_POINTER:
    {
        unsigned char bytes[sizeof(m_payload)];
        std::memcpy(bytes, &m_payload, sizeof(bytes));
        char hex[2 + 2 * sizeof(bytes)] = {'0', 'x'};
        TypeConverter::ConvertToHexString(bytes, sizeof(bytes), hex + 2, false);
        return ovrin_wstring(hex, static_cast<int>(sizeof(hex)));
    }
    case ATTR_WSTRING:
    {
        const ovrin_wstring* text = AttributeDataTags::StringOf(m_payload);
        return text ? *text : ovrin_wstring();
    }
    case ATTR_INT32:
        return NumberConverter::ConvertInt32ToWString(GetInt32Value());
    case ATTR_UINT32:
        return NumberConverter::ConvertUInt32ToWString(GetUInt32Value());
    case ATTR_INT16:
        return NumberConverter::ConvertInt16ToWString(GetInt16Value());
    case ATTR_UINT16:
        return NumberConverter::ConvertUInt16ToWString(GetUInt16Value());
    case ATTR_INT_NATIVE:
        return NumberConverter::ConvertIntNativeToWString(GetIntNativeValue());
    case ATTR_UINT_NATIVE:
        return NumberConverter::ConvertUIntNativeToWString(GetUIntNativeValue());
    default:
        OVRIN_THROW_INVALID_ENUM(m_type);
    }
}

bool AttributeData::operator==(const AttributeData& in_other) const
{
    OVRIN_ASSERT_MSG(AttributeDataTags::IsValid(m_type), "Invalid attribute type %d", static_cast<int>(m_type));
    OVRIN_ASSERT_MSG(AttributeDataTags::IsValid(in_other.m_type), "Invalid attribute type %d",
                     static_cast<int>(in_other.m_type));
    if (m_type != in_other.m_type)
        return false;
    switch (m_type)
    {
    case ATTR_INT32:
    case ATTR_UINT32:
        return static_cast<std::uint32_t>(m_payload) == static_cast<std::uint32_t>(in_other.m_payload);
    case ATTR_INT16:
    case ATTR_UINT16:
        return static_cast<std::uint16_t>(m_payload) == static_cast<std::uint16_t>(in_other.m_payload);
    case ATTR_WSTRING:
    {
        const ovrin_wstring* left = AttributeDataTags::StringOf(m_payload);
        const ovrin_wstring* right = AttributeDataTags::StringOf(in_other.m_payload);
        if (!left || !right)
            return left == right;
        return *left == *right;
    }
    default:
        return m_payload == in_other.m_payload;
    }
}
} // namespace Support
} // namespace Ovrin
