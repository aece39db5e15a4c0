// TypeDescriptor: the memory layout of one value of a SQL type (fields, total size, validator), and the standard
// descriptors of the typed data model's value types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
}

namespace DSI
{
/// The kind of a field.
enum FieldType : std::uint32_t
{
    FIELD_INT8 = 0,
    FIELD_UINT8 = 1,
    FIELD_INT16 = 2,
    FIELD_UINT16 = 3,
    FIELD_INT32 = 4,
    FIELD_UINT32 = 5,
    FIELD_INT64 = 6,
    FIELD_UINT64 = 7,
    FIELD_DOUBLE = 8,
    FIELD_FLOAT = 9,
    FIELD_BYTES = 10,    // a fixed-length run of bytes
    FIELD_VAR_BYTES = 11 // a variable-length run of bytes; only the highest-offset field may have this kind
};

/// One field of a value: kind, byte offset and byte width (the largest width for FIELD_VAR_BYTES).
struct Field
{
    std::uint32_t m_type;
    std::uint32_t m_offset;
    std::uint32_t m_size;
};

/// Orders fields by offset.
struct OffsetOrder
{
    bool operator()(const Field& in_left, const Field& in_right) const { return in_left.m_offset < in_right.m_offset; }
};

/// Copied by value. Construction failures raise std::runtime_error with the texts of the checks.
class TypeDescriptor
{
public:
    /// Validates one value (context, bytes, length); raises an exception when the value is invalid.
    typedef void (*Validator)(const void* in_context, const void* in_data, std::uint32_t in_length);

    /// One field; with a non-zero size the field must fit in it.
    TypeDescriptor(const Field& in_field, std::size_t in_typeSize, Validator in_validator = nullptr,
                   const void* in_validatorContext = nullptr);

    /// The fields in the caller's order (checked in offset order): not empty, no overlaps, FIELD_VAR_BYTES only as
    /// the highest-offset field, and within a non-zero size.
    TypeDescriptor(std::vector<Field> in_fields, std::size_t in_typeSize, Validator in_validator = nullptr,
                   const void* in_validatorContext = nullptr);

    /// A copy of the standard descriptor of the metadata's type. A user data type other than 0 or a data type
    /// version other than 1: "Non-standard type given."; a type without a descriptor: "Invalid TDWType.".
    static TypeDescriptor GetDescriptorForStandardType(const Support::SqlTypeMetadata& in_metadata);

    /// The descriptor of TDWExactNumericType (its 68-byte layout and its validator).
    static TypeDescriptor InitExactNumericDesc();

    /// Built when the library loads, never destroyed.
    static const TypeDescriptor& s_exactNumericTypeDesc;

    std::vector<Field> m_fields;
    std::uint64_t m_typeSize;
    Validator m_validator;
    const void* m_validatorContext;
};
} // namespace DSI
} // namespace Ovrin
