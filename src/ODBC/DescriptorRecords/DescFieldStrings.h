// DescFieldStrings: the names that log lines give descriptor field identifiers, and the lookup of one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
struct DescFieldString
{
    std::int16_t id;  // the field identifier
    const char* name; // its symbol
};

namespace Internal
{
constexpr std::size_t CountNamedDescFields()
{
    std::size_t count = 0;
#define DESC_FIELD(ID, NAME, KIND, NAMED) count += (NAMED);
#include "ODBC/DescriptorRecords/DescFields.def"
    return count;
}

inline constexpr std::size_t DESC_FIELD_STRING_COUNT = CountNamedDescFields();

constexpr std::array<DescFieldString, DESC_FIELD_STRING_COUNT> BuildDescFieldStrings()
{
    std::array<DescFieldString, DESC_FIELD_STRING_COUNT> names{};
    std::size_t next = 0;
#define DESC_FIELD(ID, NAME, KIND, NAMED)                                                                              \
    if (NAMED)                                                                                                         \
        names[next++] = DescFieldString{ID, NAME};
#include "ODBC/DescriptorRecords/DescFields.def"
    return names;
}
} // namespace Internal

/// The named fields in ascending identifier order.
inline constexpr std::array<DescFieldString, Internal::DESC_FIELD_STRING_COUNT> DescFieldStrings =
    Internal::BuildDescFieldStrings();
static_assert(57 == DescFieldStrings.size(), "the field-name table has 57 entries");

/// The name of an identifier (exact match); "Unknown FieldIdentifier" when it has none.
const char* GetDescFieldName(std::int16_t in_fieldId);
} // namespace ODBC
} // namespace Ovrin
