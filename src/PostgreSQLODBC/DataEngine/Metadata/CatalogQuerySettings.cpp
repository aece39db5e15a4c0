// CatalogQuerySettings: copied from the connection's settings record.
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"

#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Copies the connection settings that affect the catalog queries into an independent value, so
// later changes to the settings do not reach a copy already made. The overload for a client starts
// from this one and then overrides the ODBC version. A field added to the struct must also be
// copied here, or it keeps its default.
CatalogQuerySettings CatalogQuerySettings::From(const VUDSettings& in_settings)
{
    CatalogQuerySettings s;
    s.isODBC3 = in_settings.m_isODBC3;
    s.useUnicode = in_settings.m_useUnicode;
    s.textAsLongVarchar = in_settings.m_textAsLongVarchar;
    s.boolsAsChar = in_settings.m_boolsAsChar;
    s.byteaAsLongVarBinary = in_settings.m_byteaAsLongVarBinary;
    s.maxVarchar = in_settings.m_maxVarchar;
    s.maxLongVarchar = in_settings.m_maxLongVarchar;
    s.maxBytea = in_settings.m_maxBytea;
    s.enableTableTypes = in_settings.m_enableTableTypes;
    s.databaseMetadataCurrentDbOnly = in_settings.m_databaseMetadataCurrentDbOnly;
    s.datashareEnabled = in_settings.m_datashareEnabled;
    s.externalTablesEnabled = in_settings.m_externalTablesEnabled;
    return s;
}

CatalogQuerySettings CatalogQuerySettings::From(const VUDClient& in_client)
{
    CatalogQuerySettings s = From(in_client.GetSettings());
    // Must follow the copy above, which filled this field from the settings record; the client's
    // own answer wins.
    s.isODBC3 = in_client.IsODBC3();
    return s;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
