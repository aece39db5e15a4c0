// DSIDataEngine: construction from the statement's environment, the catalog path of MakeNewMetadataResult and the
// catalog-function helper.
#include "DSI/DSIDataEngine.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIEmptyMetadataSource.h"
#include "DSI/Client/DSIMetadataFilter.h"
#include "DSI/Client/DSIMetadataFilterFactory.h"
#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "DSI/Client/DSIOutputMetadataColumn.h"
#include "DSI/Client/DSIOutputMetadataColumnFactory.h"
#include "DSI/Client/FilteredMetadataResult.h"
#include "DSI/Client/OLEDB/ColumnPrivilegesResultAdapter.h"
#include "DSI/Client/OLEDB/ColumnsSchemaResultAdapter.h"
#include "DSI/Client/OLEDB/ForeignKeysResultAdapter.h"
#include "DSI/Client/OLEDB/PrimaryKeysResultAdapter.h"
#include "DSI/Client/OLEDB/ProcedureColumnsResultAdapter.h"
#include "DSI/Client/OLEDB/ProceduresResultAdapter.h"
#include "DSI/Client/OLEDB/ProviderTypesResultAdapter.h"
#include "DSI/Client/OLEDB/TablePrivilegesResultAdapter.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/ICollation.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/IStatement.h"
#include "DSI/Internal/MetadataColumnRoles.h"
#include "Support/AttributeData.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"

#include <memory>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr std::int32_t OLE_DB_API = 3;

/// Deletes whatever the vector still holds when the scope ends.
template <typename T> class OwnedPointers
{
public:
    ~OwnedPointers()
    {
        for (T* item : items)
            delete item;
    }
    std::vector<T*> items;
};

/// The 16-bit connection limit, 0 meaning 1024.
std::uint16_t ConnectionLimit(IConnection& in_connection, DSIConnPropertyKey in_key)
{
    const std::uint16_t limit = in_connection.GetProperty(in_key)->GetUInt16Value();
    return 0 == limit ? 1024 : limit;
}
} // namespace

IDataEngine::~IDataEngine() = default;

IDataEngine::CatalogFunctionHelper::~CatalogFunctionHelper() = default;

std::uint16_t IDataEngine::CatalogFunctionHelper::GetColumnSize(DSIOutputMetadataColumnTag in_tag,
                                                                DSIMetadataTableID) const
{
    using Internal::ColumnSizeClass;
    const Internal::ColumnRole* const role = Internal::FindColumnRole(in_tag);
    switch (role ? role->sizeClass : ColumnSizeClass::Invalid)
    {
    case ColumnSizeClass::Fixed:
        return role->fixedSize;
    case ColumnSizeClass::Catalog:
        return ConnectionLimit(*m_connection, DSI_CONN_MAX_CATALOG_NAME_LEN);
    case ColumnSizeClass::Schema:
        return ConnectionLimit(*m_connection, DSI_CONN_MAX_SCHEMA_NAME_LEN);
    case ColumnSizeClass::Table:
        return ConnectionLimit(*m_connection, DSI_CONN_MAX_TABLE_NAME_LEN);
    case ColumnSizeClass::Procedure:
        return ConnectionLimit(*m_connection, DSI_CONN_MAX_PROCEDURE_NAME_LEN);
    case ColumnSizeClass::Column:
        return ConnectionLimit(*m_connection, DSI_CONN_MAX_COLUMN_NAME_LEN);
    case ColumnSizeClass::User:
        return ConnectionLimit(*m_connection, DSI_CONN_MAX_USER_NAME_LEN);
    case ColumnSizeClass::Identifier:
        return ConnectionLimit(*m_connection, DSI_CONN_MAX_IDENTIFIER_LEN);
    case ColumnSizeClass::Invalid:
        break;
    }
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR,
                             MakeDiagnostic(Msg::DSI::InvalidColumnTag, std::to_string(static_cast<int>(in_tag)))));
}

SharedPtr<ICollation> IDataEngine::CatalogFunctionHelper::GetStringCollation(DSIOutputMetadataColumnTag,
                                                                             DSIMetadataTableID) const
{
    return DSIColumnMetadata::GetDefaultCollation();
}

DSIDataEngine::DSIDataEngine(IStatement* in_statement)
    : m_statement(in_statement), m_isDirectExecute(false), m_dataAccessApi(0), m_isODBC3(true),
      m_catalogFunctionHelper(in_statement->GetParentConnection())
{
    IEnvironment* const environment = m_statement->GetParentConnection()->GetParentEnvironment();
    m_dataAccessApi = environment->GetProperty(DSI_ENV_DATA_ACCESS_API)->GetInt32Value();
    m_isODBC3 = 2 != environment->GetProperty(DSI_ENV_ODBC_VERSION)->GetInt32Value();
}

DSIDataEngine::~DSIDataEngine() = default;

AutoPtr<IResult> DSIDataEngine::MakeNewMetadataResult(DSIMetadataTableID in_tableID,
                                                      const std::vector<Variant>& in_arguments,
                                                      const ovrin_wstring& in_escapeChar,
                                                      const ovrin_wstring& in_identifierQuoteChar, bool in_isMetadataID)
{
    const std::int32_t api = in_isMetadataID ? m_dataAccessApi : 0;
    const std::vector<Variant> arguments =
        DSI_METADATA_TYPE_INFO == in_tableID ? MapTypeValuesIfNecessary(in_arguments, api) : in_arguments;
    IConnection* const connection = m_statement->GetParentConnection();

    OwnedPointers<DSIMetadataFilter> filters;
    DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(arguments, in_tableID, in_escapeChar,
                                                            in_identifierQuoteChar, in_isMetadataID, IsODBCVersion3(),
                                                            filters.items, connection);
    DSIMetadataRestrictions restrictions;
    DSIMetadataRestrictionGenerator generator(restrictions, IsMetadataRestrictionFlagSet());
    generator.PopulateDSIInputFilterMap(in_tableID, arguments, filters.items);

    AutoPtr<DSIMetadataSource> source = MakeNewMetadataTable(in_tableID, restrictions, filters.items, in_escapeChar,
                                                             in_identifierQuoteChar, in_isMetadataID);
    OwnedPointers<DSIOutputMetadataColumn> columns;
    DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(
        m_statement, in_tableID, OLE_DB_API == m_dataAccessApi, IsODBCVersion3(), columns.items,
        m_catalogFunctionHelper, source.Get());
    AutoPtr<IResult> result =
        GetMetadataResultImplementation(in_tableID, restrictions, std::move(source), columns.items, filters.items);
    return AdaptResultForAPI(api, in_tableID, in_arguments, std::move(result));
}

AutoPtr<IResult> DSIDataEngine::GetMetadataResultImplementation(DSIMetadataTableID,
                                                                const DSIMetadataRestrictions& in_restrictions,
                                                                AutoPtr<DSIMetadataSource> in_source,
                                                                std::vector<DSIOutputMetadataColumn*>& io_columns,
                                                                std::vector<DSIMetadataFilter*>& io_filters)
{
    const bool applyFilters = !in_source.IsNull() && IsMetadataRestrictionFlagSet();
    if (!in_source)
        in_source.Attach(new DSIEmptyMetadataSource(in_restrictions));
    return AutoPtr<IResult>(
        new FilteredMetadataResult(std::move(in_source), io_columns, io_filters, GetLog(), applyFilters));
}

ILogger* DSIDataEngine::GetLog()
{
    return m_statement->GetLog();
}

std::vector<Variant> DSIDataEngine::MapTypeValuesIfNecessary(const std::vector<Variant>& in_arguments,
                                                             std::int32_t in_dataAccessApi)
{
    if (OLE_DB_API == in_dataAccessApi)
        return std::vector<Variant>{Variant(static_cast<short>(0))};
    std::vector<Variant> mapped;
    mapped.reserve(in_arguments.size());
    for (const Variant& argument : in_arguments)
    {
        OVRIN_ASSERT(Variant::TYPE_INT16 == argument.GetValueType());
        short type = argument.GetInt16Value();
        if (IsODBCVersion3() && type >= SQL_DATE && type <= SQL_TIMESTAMP)
            type = static_cast<short>(type + (SQL_TYPE_DATE - SQL_DATE));
        else if (!IsODBCVersion3() && type >= SQL_TYPE_DATE && type <= SQL_TYPE_TIMESTAMP)
            type = static_cast<short>(type - (SQL_TYPE_DATE - SQL_DATE));
        mapped.emplace_back(type);
    }
    return mapped;
}

AutoPtr<IResult> DSIDataEngine::AdaptResultForAPI(std::int32_t in_dataAccessApi, DSIMetadataTableID in_tableID,
                                                  const std::vector<Variant>& in_arguments, AutoPtr<IResult> in_result)
{
    if (OLE_DB_API != in_dataAccessApi)
        return in_result;
    IConnection& connection = *m_statement->GetParentConnection();
    AutoPtr<SchemaResultAdapter> adapter;
    switch (in_tableID)
    {
    case DSI_METADATA_TABLE_PRIVILEGES:
        adapter.Attach(new TablePrivilegesResultAdapter(connection));
        break;
    case DSI_METADATA_COLUMNS:
        adapter.Attach(new ColumnsSchemaResultAdapter(connection));
        break;
    case DSI_METADATA_COLUMN_PRIVILEGES:
        adapter.Attach(new ColumnPrivilegesResultAdapter(connection));
        break;
    case DSI_METADATA_FOREIGN_KEYS:
        adapter.Attach(new ForeignKeysResultAdapter(connection));
        break;
    case DSI_METADATA_PRIMARY_KEYS:
        adapter.Attach(new PrimaryKeysResultAdapter(connection));
        break;
    case DSI_METADATA_PROCEDURES:
        adapter.Attach(new ProceduresResultAdapter(connection));
        break;
    case DSI_METADATA_PROCEDURE_COLUMNS:
        adapter.Attach(new ProcedureColumnsResultAdapter(connection));
        break;
    case DSI_METADATA_TYPE_INFO:
    {
        // A missing argument counts as a NULL one.
        const bool hasDataType = !in_arguments.empty() && !in_arguments[0].GetWStringValue().IsNull();
        const bool hasBestMatch = in_arguments.size() > 1 && !in_arguments[1].GetWStringValue().IsNull();
        adapter.Attach(new ProviderTypesResultAdapter(connection, hasDataType,
                                                      hasDataType ? in_arguments[0].GetUInt16Value() : 0, hasBestMatch,
                                                      hasBestMatch && in_arguments[1].GetBoolValue()));
        break;
    }
    default:
        return in_result;
    }
    adapter->TakeResult(std::move(in_result));
    return AutoPtr<IResult>(adapter.Detach());
}

bool DSIDataEngine::IsMetadataRestrictionFlagSet() const
{
    IDriver* const driver = m_statement->GetParentConnection()->GetParentEnvironment()->GetParentDriver();
    return 1 == driver->GetProperty(DSI_DRIVER_METADATA_RESTRICTION_FLAG)->GetUInt32Value();
}
} // namespace DSI
} // namespace Ovrin
