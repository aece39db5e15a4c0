// Shared pieces of the catalog query tests: argument lists with NULLs, and settings changed one at a time.
#pragma once

#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"
#include "Support/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace CatalogQueryTest
{
using Arg = std::optional<std::string>;
inline const Arg NUL = std::nullopt; // an argument the application did not give

/// The arguments as the data engine receives them: absent ones are NULL strings.
inline std::vector<Ovrin::Support::Variant> Filters(const std::vector<Arg>& in_args)
{
    std::vector<Ovrin::Support::Variant> out;
    for (const Arg& a : in_args)
    {
        out.push_back(a ? Ovrin::Support::Variant(Ovrin::Support::ovrin_wstring(*a)) : Ovrin::Support::Variant());
    }
    return out;
}

/// The defaults of a connection without keys (UseUnicode, TextAsLongVarchar, BoolsAsChar, ByteaAsLongVarBinary on,
/// MaxVarchar 255, MaxLongVarchar 8190, ODBC 3), changed by the case.
using Change = void (*)(Ovrin::PostgreSQLODBC::CatalogQuerySettings&);
inline Ovrin::PostgreSQLODBC::CatalogQuerySettings Settings(Change in_change)
{
    Ovrin::PostgreSQLODBC::CatalogQuerySettings s;
    if (nullptr != in_change)
    {
        in_change(s);
    }
    return s;
}

// Changes used by several cases.
inline void Odbc2(Ovrin::PostgreSQLODBC::CatalogQuerySettings& s)
{
    s.isODBC3 = false;
}
inline void Datashare(Ovrin::PostgreSQLODBC::CatalogQuerySettings& s)
{
    s.databaseMetadataCurrentDbOnly = false;
    s.datashareEnabled = true;
}
inline void TableTypes(Ovrin::PostgreSQLODBC::CatalogQuerySettings& s)
{
    s.enableTableTypes = true;
}
} // namespace CatalogQueryTest
