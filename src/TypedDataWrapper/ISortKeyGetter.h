// ISortKeyGetter: the sort-key interface of the data-store layer, and the null-free encoding of sort keys.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlData;

/// What a sort-key getter can be asked about (defined with the data-store layer).
enum SortKeyProperties : std::int32_t;

class ISortKeyGetter
{
public:
    virtual ~ISortKeyGetter();

    virtual unsigned long GetSortKey(const void* in_value, unsigned long in_length, void* out_key,
                                     unsigned long in_keyLength) = 0;
    virtual unsigned long GetSortKeyLength(const void* in_value, unsigned long in_length) = 0;
    virtual bool GetSortKeyProperty(SortKeyProperties in_property) = 0;
    virtual long RetrieveData(const void* in_key, unsigned long in_keyLength, SqlData& io_data, long in_offset,
                              long in_maxSize) = 0;

    /// ceil(8 * length / 7): the bytes of the null-free encoding.
    static unsigned long GetEncodeNullsBufferLength(const void* in_variableSortKeyBuffer, unsigned long in_length);

    /// Writes the input's bits in groups of seven, each in a byte with bit 7 set (no byte is ever zero); returns
    /// the bytes written. Null pointers, empty buffers and a short output raise the assertion exception.
    static unsigned long EncodeNulls(const void* in_variableSortKeyBuffer, unsigned long in_length,
                                     void* out_nonNullSortKeyBuffer, unsigned long in_nonNullSortKeyBufferLength);

    /// floor(7 * length / 8): the bytes of the decoded value.
    static unsigned long GetDecodeNullsBufferLength(const void* in_nonNullSortKeyBuffer, unsigned long in_length);

    /// Reverses EncodeNulls (bit 7 of the input ignored); returns the bytes written. Padding bits that are not zero
    /// throw ErrorException (InvalidArgument); a short output or a lone byte of a group raise the assertion
    /// exception.
    static unsigned long DecodeNulls(const void* in_nonNullSortKeyBuffer, unsigned long in_nonNullSortKeyBufferLength,
                                     void* out_variableSortKeyBuffer, unsigned long in_length);
};
} // namespace Support
} // namespace Ovrin
