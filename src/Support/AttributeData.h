// AttributeData: a typed attribute value (one integer, pointer or owned wide string) with its type tag.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;

/// The type tag of an attribute value. 1 and values above 8 are not valid tags.
enum AttributeType : std::int32_t
{
    ATTR_POINTER = 0,    // an opaque pointer-sized value
    ATTR_WSTRING = 2,    // an owned heap ovrin_wstring (may be null)
    ATTR_INT32 = 3,      // signed 32-bit
    ATTR_UINT32 = 4,     // unsigned 32-bit
    ATTR_INT16 = 5,      // signed 16-bit
    ATTR_UINT16 = 6,     // unsigned 16-bit
    ATTR_INT_NATIVE = 7, // signed 64-bit
    ATTR_UINT_NATIVE = 8 // unsigned 64-bit
};

/// The stores of properties and attributes own these values on the heap; the factory functions make them.
/// Typed getters accept their own tag and the narrower tags they widen; any other valid tag raises
/// InvalidOperationException (SI_ERR_INVALID_OPR), an invalid tag the assertion exception.
class AttributeData
{
public:
    /// Selects the in-place constructor of a tag.
    template <int TAG> struct TypeTag
    {
    };

    AttributeData(unsigned long in_value, TypeTag<ATTR_UINT_NATIVE>);

    /// Frees an owned string.
    ~AttributeData();

    /// A copy in place, as Clone makes one on the heap: the same tag and payload, a string copied. Lets a store
    /// keep its values inline (a table of defaults copied without an allocation per value).
    AttributeData(const AttributeData& in_other);
    AttributeData& operator=(const AttributeData&) = delete;

    static AttributeData* MakeNewInt16AttributeData(short in_value);
    static AttributeData* MakeNewUInt16AttributeData(unsigned short in_value);
    static AttributeData* MakeNewInt32AttributeData(int in_value);
    static AttributeData* MakeNewUInt32AttributeData(unsigned int in_value);
    static AttributeData* MakeNewIntNativeAttributeData(long in_value);
    static AttributeData* MakeNewUIntNativeAttributeData(unsigned long in_value);
    static AttributeData* MakeNewPointerAttributeData(unsigned long in_value);

    /// Takes ownership of the string (null allowed).
    static AttributeData* MakeNewWStringAttributeData(ovrin_wstring* in_value);
    /// A new heap copy.
    static AttributeData* MakeNewWStringAttributeData(const ovrin_wstring& in_value);
    /// A new heap string that takes the text over.
    static AttributeData* MakeNewWStringAttributeData(ovrin_wstring&& in_value);

    AttributeType GetType() const { return m_type; }

    /// A new heap value with the same tag and payload; a string is copied.
    AttributeData* Clone() const;

    unsigned long GetPointerValue() const;
    /// The owned string (may be null); the attribute keeps it.
    ovrin_wstring* GetWStringValue() const;
    short GetInt16Value() const;
    unsigned short GetUInt16Value() const;
    int GetInt32Value() const;
    unsigned int GetUInt32Value() const;
    long GetIntNativeValue() const;
    unsigned long GetUIntNativeValue() const;

    /// For logs: "0x" and the pointer's 8 bytes in memory order as upper-case hex, the string, or the decimal text.
    ovrin_wstring ToString() const;

    /// Equal tags and equal payloads in the tag's width (strings by content).
    bool operator==(const AttributeData& in_other) const;
    bool operator!=(const AttributeData& in_other) const { return !(*this == in_other); }

private:
    AttributeData(AttributeType in_type, std::uint64_t in_payload) : m_type(in_type), m_payload(in_payload) {}

    /// Raises InvalidOperationException for a valid tag, the assertion exception for an invalid one.
    [[noreturn]] void ThrowWrongType(const char* in_getter) const;

    AttributeType m_type;
    std::uint64_t m_payload;
};
} // namespace Support
} // namespace Ovrin
