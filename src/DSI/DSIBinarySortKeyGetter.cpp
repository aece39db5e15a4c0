// DSIBinarySortKeyGetter: encoding and decoding of the keys.
#include "DSI/DSIBinarySortKeyGetter.h"

#include "Support/Assertions.h"
#include "Support/qel-tools/crt.h"
#include "TypedDataWrapper/SqlData.h"

#include <algorithm>
#include <vector>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

DSIBinarySortKeyGetter::~DSIBinarySortKeyGetter() = default;

unsigned long DSIBinarySortKeyGetter::GetSortKey(const void* in_value, unsigned long in_length, void* out_key,
                                                 unsigned long in_keyLength)
{
    OVRIN_ASSERT(out_key && in_keyLength > 0);
    unsigned long encoded = 0;
    if (in_length > 0)
        encoded = EncodeNulls(in_value, in_length, out_key, in_keyLength - 1);
    static_cast<unsigned char*>(out_key)[encoded] = 0;
    return encoded + 1;
}

unsigned long DSIBinarySortKeyGetter::GetSortKeyLength(const void* in_value, unsigned long in_length)
{
    return GetEncodeNullsBufferLength(in_value, in_length) + 1;
}

bool DSIBinarySortKeyGetter::GetSortKeyProperty(SortKeyProperties in_property)
{
    OVRIN_ASSERT_MSG(SORT_KEY_PROPERTY_0 == in_property || SORT_KEY_PROPERTY_1 == in_property, "%s",
                     "Invalid Sort Key Property.");
    return SORT_KEY_PROPERTY_1 == in_property;
}

long DSIBinarySortKeyGetter::RetrieveData(const void* in_key, unsigned long in_keyLength, SqlData& io_data,
                                          long in_offset, long in_maxSize)
{
    const unsigned long encodedLength = in_keyLength > 0 ? in_keyLength - 1 : 0;
    const unsigned long decodedLength = GetDecodeNullsBufferLength(in_key, encodedLength);
    std::vector<unsigned char> decoded(decodedLength, 0);
    if (encodedLength > 0 && decodedLength > 0)
        DecodeNulls(in_key, encodedLength, decoded.data(), decodedLength);
    const unsigned long offset = static_cast<unsigned long>(std::max<long>(in_offset, 0));
    const unsigned long available = decodedLength > offset ? decodedLength - offset : 0;
    const unsigned long maxSize = static_cast<unsigned long>(std::max<long>(in_maxSize, 0));
    const unsigned long copied = std::min(available, maxSize);
    io_data.SetNull(false);
    io_data.SetLength(static_cast<unsigned int>(copied));
    if (copied)
        ovrin_memcpy(io_data.GetBuffer(), io_data.GetLength(), decoded.data() + offset, copied);
    return available > maxSize ? 1 : 0;
}
} // namespace DSI
} // namespace Ovrin
