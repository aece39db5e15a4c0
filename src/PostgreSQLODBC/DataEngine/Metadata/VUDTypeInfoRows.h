// VUDTypeInfoRows: the service's data types as SQLGetTypeInfo lists them, shaped by the connection's settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
struct CatalogQuerySettings;

/// One row of the type list. A string without a value is NULL; an empty LOCAL_TYPE_NAME is derived at output.
struct VUDTypeInfoRow
{
    std::string typeName;
    std::int16_t dataType = 0;
    std::uint32_t columnSize = 0;             // 4294967295 stands for NULL
    std::optional<std::string> literalPrefix; // equal to the suffix
    std::optional<std::string> literalSuffix;
    std::optional<std::string> createParams;
    std::string localTypeName;
    std::uint16_t nullable = 1;
    std::uint16_t caseSensitive = 0;
    std::uint16_t searchable = 0;
    std::uint16_t unsignedAttribute = 0;
    std::uint16_t fixedPrecScale = 0;
    std::uint16_t autoUniqueValue = 0;
    std::uint16_t minimumScale = 0;
    std::uint16_t maximumScale = 0;
    std::uint16_t intervalPrecision = 0; // 65535 stands for NULL
};

/// The list for the ODBC version and the settings (UseUnicode, TextAsLongVarchar, BoolsAsChar, MaxVarchar,
/// MaxLongVarchar), sorted by DATA_TYPE and then by TYPE_NAME code unit by code unit: 41 rows with BoolsAsChar, 40
/// without.
std::vector<VUDTypeInfoRow> BuildTypeInfoRows(bool in_isODBC3, const CatalogQuerySettings& in_settings);
} // namespace PostgreSQLODBC
} // namespace Ovrin
