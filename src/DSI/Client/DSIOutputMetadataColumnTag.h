// DSIOutputMetadataColumnTag: the roles of catalog result columns (the tag under which a metadata source answers a
// column's value, and the key of a catalog argument's filter and restriction); and whether a column is derived.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
/// Values 0 to 129 without 51, 52 and 74, in the order of DSIOutputMetadataColumnTags.def.
enum DSIOutputMetadataColumnTag : std::int32_t
{
#define DSI_TAG_OUTPUT(NAME, VALUE, COLUMN_NAME, SQL_TYPE, IS_UNSIGNED, IS_NULLABLE, SIZE, FETCH_TAG) NAME = VALUE,
#define DSI_TAG_ARGUMENT(NAME, VALUE) NAME = VALUE,
#include "DSI/Client/DSIOutputMetadataColumnTags.def"
    DSI_TAG_LAST = DSI_TAG_SOURCE_DATA_TYPE
};

/// The number of tag values, the unused ones included.
constexpr int DSI_TAG_VALUE_COUNT = 0
#define DSI_TAG_OUTPUT(NAME, VALUE, COLUMN_NAME, SQL_TYPE, IS_UNSIGNED, IS_NULLABLE, SIZE, FETCH_TAG) +1
#define DSI_TAG_ARGUMENT(NAME, VALUE) +1
#define DSI_TAG_UNUSED(VALUE) +1
#include "DSI/Client/DSIOutputMetadataColumnTags.def"
    ;
static_assert(130 == DSI_TAG_VALUE_COUNT && 129 == DSI_TAG_LAST, "tags 0 to 129");

/// Whether an output column's cells come from the metadata source.
enum DSIDerivedMetadataColumnID : std::int32_t
{
    DSI_NOT_DERIVED = 200, // fetched from the source under the column's tag
    DSI_DERIVED_NULL = 201 // always NULL; the source is never asked
};
} // namespace DSI
} // namespace Ovrin
