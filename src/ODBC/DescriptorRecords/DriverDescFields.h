// The driver's own descriptor record fields beside the ODBC ones.
#pragma once

namespace Ovrin
{
namespace ODBC
{
inline constexpr short SQL_DESC_DATA_SOURCE_TYPE = 16385;  // the data source's own type code (16-bit)
inline constexpr short SQL_DESC_ENCODING_TYPE = 16386;     // the character encoding of the record's data (32-bit)
inline constexpr short SQL_DESC_DATA_TYPE_VERSION = 16387; // the version of the record's type metadata (16-bit)
} // namespace ODBC
} // namespace Ovrin
