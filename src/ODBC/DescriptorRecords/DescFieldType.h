// DescFieldType: the value kind of a descriptor field, which decides how its value travels through the descriptor
// functions and how wide the value they write is.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
enum DescFieldType : std::int16_t
{
    DESC_FIELD_TYPE_POINTER = 0,     // a pointer, passed as the argument itself
    DESC_FIELD_TYPE_WSTRING = 1,     // a wide string, passed as the argument itself
    DESC_FIELD_TYPE_INT16 = 2,       // SQLSMALLINT
    DESC_FIELD_TYPE_UINT16 = 3,      // SQLUSMALLINT
    DESC_FIELD_TYPE_INT32 = 4,       // SQLINTEGER
    DESC_FIELD_TYPE_UINT32 = 5,      // SQLUINTEGER
    DESC_FIELD_TYPE_LEN = 6,         // SQLLEN
    DESC_FIELD_TYPE_ULEN = 7,        // SQLULEN
    DESC_FIELD_TYPE_NOT_STANDARD = 8 // not a standard field: the data store's type utilities decide
};
} // namespace ODBC
} // namespace Ovrin
