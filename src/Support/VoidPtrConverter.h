// VoidPtrConverter: 16-bit integers carried inside pointer-sized ODBC attribute values.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class VoidPtrConverter
{
public:
    /// The low 16 bits of the pointer value, signed.
    static std::int16_t GetInt16FromVoidPtr(void* in_value)
    {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(in_value)));
    }

    /// The low 16 bits of the pointer value, unsigned.
    static std::uint16_t GetUInt16FromVoidPtr(void* in_value)
    {
        return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(in_value));
    }
};
} // namespace Support
} // namespace Ovrin
