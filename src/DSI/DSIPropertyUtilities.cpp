// DSIPropertyUtilities: the grouped property setters and tests.
#include "DSI/DSIPropertyUtilities.h"

#include "DSI/IConnection.h"
#include "DSI/Internal/AttributeMakers.h"
#include "Support/Assertions.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
void Store(IConnection* in_connection, DSIConnPropertyKey in_key, AttributeData* in_value)
{
    in_connection->SetProperty(in_key, AutoPtr<AttributeData>(in_value));
}

bool IsEmptyString(IConnection* in_connection, DSIConnPropertyKey in_key)
{
    const DSIConnPropertyValue value = in_connection->GetProperty(in_key);
    const ovrin_wstring* text = value->GetWStringValue();
    return !text || text->IsEmpty();
}
} // namespace

void DSIPropertyUtilities::SetCatalogSupport(IConnection* in_connection, bool in_hasCatalogSupport)
{
    OVRIN_ASSERT(NULL != in_connection);
    Store(in_connection, DSI_CONN_CATALOG_NAME, Internal::MakeWString(in_hasCatalogSupport ? L"Y" : L"N"));
    Store(in_connection, DSI_CONN_CATALOG_TERM, Internal::MakeWString(in_hasCatalogSupport ? L"catalog" : L""));
    Store(in_connection, DSI_CONN_CATALOG_USAGE, Internal::MakeUInt32(in_hasCatalogSupport ? 31 : 0));
}

void DSIPropertyUtilities::SetReadOnly(IConnection* in_connection, bool in_isReadOnly)
{
    OVRIN_ASSERT(NULL != in_connection);
    Store(in_connection, DSI_CONN_ACCESS_MODE, Internal::MakeUInt32(0));
    Store(in_connection, DSI_CONN_DATA_SOURCE_READ_ONLY, Internal::MakeWString(in_isReadOnly ? L"Y" : L"N"));
}

void DSIPropertyUtilities::SetSchemaSupport(IConnection* in_connection, bool in_hasSchemaSupport)
{
    OVRIN_ASSERT(NULL != in_connection);
    Store(in_connection, DSI_CONN_SCHEMA_TERM, Internal::MakeWString(in_hasSchemaSupport ? L"schema" : L""));
    Store(in_connection, DSI_CONN_SCHEMA_USAGE, Internal::MakeUInt32(in_hasSchemaSupport ? 31 : 0));
    Store(in_connection, DSI_CONN_MAX_SCHEMA_NAME_LEN, Internal::MakeUInt16(in_hasSchemaSupport ? 256 : 0));
}

void DSIPropertyUtilities::SetStoredProcedureSupport(IConnection* in_connection, bool in_hasProcedureSupport)
{
    OVRIN_ASSERT(NULL != in_connection);
    Store(in_connection, DSI_CONN_PROCEDURE_TERM, Internal::MakeWString(in_hasProcedureSupport ? L"procedure" : L""));
    Store(in_connection, DSI_CONN_PROCEDURES, Internal::MakeWString(in_hasProcedureSupport ? L"Y" : L"N"));
}

void DSIPropertyUtilities::SetTransactionSupport(IConnection* in_connection, std::uint32_t in_txnLevel)
{
    OVRIN_ASSERT(NULL != in_connection);
    OVRIN_ASSERT((DSI_TC_NONE == in_txnLevel) || (DSI_TC_DML == in_txnLevel) || (DSI_TC_DDL_COMMIT == in_txnLevel) ||
                 (DSI_TC_DDL_IGNORE == in_txnLevel) || (DSI_TC_ALL == in_txnLevel));
    Store(in_connection, DSI_CONN_TXN_CAPABLE, Internal::MakeUInt16(static_cast<unsigned short>(in_txnLevel)));
}

bool DSIPropertyUtilities::HasCatalogSupport(IConnection* in_connection)
{
    OVRIN_ASSERT(in_connection);
    const DSIConnPropertyValue name = in_connection->GetProperty(DSI_CONN_CATALOG_NAME);
    static const ovrin_wstring* const s_no = new ovrin_wstring(L"N");
    if (name->GetWStringValue() && *name->GetWStringValue() == *s_no)
        return false;
    if (IsEmptyString(in_connection, DSI_CONN_CATALOG_TERM))
        return false;
    return 0 != in_connection->GetProperty(DSI_CONN_CATALOG_USAGE)->GetUInt32Value();
}

bool DSIPropertyUtilities::HasSchemaSupport(IConnection* in_connection)
{
    OVRIN_ASSERT(in_connection);
    return !IsEmptyString(in_connection, DSI_CONN_SCHEMA_TERM) &&
           0 != in_connection->GetProperty(DSI_CONN_SCHEMA_USAGE)->GetUInt32Value();
}
} // namespace DSI
} // namespace Ovrin
