// New property values from the typed defaults of the property tables (.def rows name the maker by its type).
#pragma once

#include "Support/AttributeData.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
namespace Internal
{
inline Support::AttributeData* MakeUInt16(unsigned short in_value)
{
    return Support::AttributeData::MakeNewUInt16AttributeData(in_value);
}
inline Support::AttributeData* MakeInt16(short in_value)
{
    return Support::AttributeData::MakeNewInt16AttributeData(in_value);
}
inline Support::AttributeData* MakeUInt32(unsigned int in_value)
{
    return Support::AttributeData::MakeNewUInt32AttributeData(in_value);
}
inline Support::AttributeData* MakeInt32(int in_value)
{
    return Support::AttributeData::MakeNewInt32AttributeData(in_value);
}
inline Support::AttributeData* MakeUIntNative(unsigned long in_value)
{
    return Support::AttributeData::MakeNewUIntNativeAttributeData(in_value);
}
/// Null gives the NULL string.
inline Support::AttributeData* MakeWString(const wchar_t* in_value)
{
    return Support::AttributeData::MakeNewWStringAttributeData(Support::ovrin_wstring(in_value));
}
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
