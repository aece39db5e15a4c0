// The attribute value types that the custom-field hooks of the type descriptions pass through, declared opaquely:
// their definitions belong to the support runtime's Variant and attribute values, which these hooks only forward.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class AttributeData;

/// The type tag of an attribute value; 4 is the unsigned 32-bit integer.
enum AttributeType : std::int32_t;

namespace Internal
{
constexpr AttributeType ATTRIBUTE_TYPE_UINT32 = static_cast<AttributeType>(4);
} // namespace Internal
} // namespace Support
} // namespace Ovrin
