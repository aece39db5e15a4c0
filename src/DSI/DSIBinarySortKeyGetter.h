// DSIBinarySortKeyGetter: sort keys made of a value's own bytes, re-packed so that no byte is zero, and a
// terminating zero byte.
#pragma once

#include "TypedDataWrapper/ISortKeyGetter.h"

namespace Ovrin
{
namespace Support
{
/// What a sort-key getter can be asked about.
enum SortKeyProperties : std::int32_t
{
    SORT_KEY_PROPERTY_0 = 0,
    SORT_KEY_PROPERTY_1 = 1
};
} // namespace Support

namespace DSI
{
class DSIBinarySortKeyGetter : public Support::ISortKeyGetter
{
public:
    ~DSIBinarySortKeyGetter() override;

    /// The encoded bytes and a zero byte in the destination's last place; the key's length with that byte.
    unsigned long GetSortKey(const void* in_value, unsigned long in_length, void* out_key,
                             unsigned long in_keyLength) override;
    unsigned long GetSortKeyLength(const void* in_value, unsigned long in_length) override;

    /// Property 0: false; property 1: true; any other fails an assertion.
    bool GetSortKeyProperty(Support::SortKeyProperties in_property) override;

    /// The decoded value from the offset, at most in_maxSize bytes, into the cell; whether more data remains.
    long RetrieveData(const void* in_key, unsigned long in_keyLength, Support::SqlData& io_data, long in_offset,
                      long in_maxSize) override;
};
} // namespace DSI
} // namespace Ovrin
