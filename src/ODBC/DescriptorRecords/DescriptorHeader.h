// DescriptorHeader: the header fields every descriptor has; the pointers belong to the application.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
struct DescriptorHeader
{
    /// The starting values; the array size is left to the descriptor kinds that use it (1 until then).
    DescriptorHeader();

    /// The three pointer fields take in_value itself; SQL_DESC_COUNT reads a signed 16-bit value at in_value,
    /// SQL_DESC_ARRAY_SIZE and SQL_DESC_BIND_TYPE an unsigned 64-bit one. A negative count throws 07009
    /// "IllegalArgument" (Support component) and keeps the old count; SQL_DESC_ALLOC_TYPE throws
    /// ODBCInternalException "CannotSetDescAllocType"; any other field "InvalidDescFieldIdent".
    void SetField(short in_fieldId, void* in_value);

    /// Writes the field to out_value when it is not null (8 bytes for pointers, array size and bind type, 2 for
    /// count and alloc type) and its width to out_length when that is not null. Any other field throws
    /// ODBCInternalException "InvalidDescFieldIdent".
    void GetField(short in_fieldId, void* out_value, int* out_length) const;

    std::int16_t m_allocType;          // SQL_DESC_ALLOC_TYPE
    std::uint16_t* m_arrayStatusPtr;   // SQL_DESC_ARRAY_STATUS_PTR
    std::uint16_t m_count;             // SQL_DESC_COUNT, unsigned inside: parameter numbers run to 65535
    std::uint64_t m_arraySize;         // SQL_DESC_ARRAY_SIZE
    std::int64_t* m_bindOffsetPtr;     // SQL_DESC_BIND_OFFSET_PTR
    std::uint64_t m_bindType;          // SQL_DESC_BIND_TYPE (0 is SQL_BIND_BY_COLUMN)
    std::uint64_t* m_rowsProcessedPtr; // SQL_DESC_ROWS_PROCESSED_PTR
};
} // namespace ODBC
} // namespace Ovrin
