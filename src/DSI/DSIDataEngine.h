// DSIDataEngine: the base data engine a driver's engine derives from: the whole catalog path around the driver's
// MakeNewMetadataTable (filters, restrictions, the standard columns, the filtered result, the OLE DB adapters), and
// the catalog-function helper that gives catalog columns their lengths and collations.
#pragma once

#include "DSI/Client/DSIOutputMetadataColumnTag.h"
#include "DSI/IDataEngine.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DSI
{
class ICollation;
class IConnection;
class IStatement;

/// The lengths and collations of catalog columns, for the connection of a statement.
class IDataEngine::CatalogFunctionHelper
{
public:
    explicit CatalogFunctionHelper(IConnection* in_connection) : m_connection(in_connection) {}
    virtual ~CatalogFunctionHelper();

    /// The character length of a catalog column of the role: a fixed size, or a connection limit (a 16-bit
    /// property, 0 meaning 1024). A tag that is not an output role throws DSIException "InvalidColumnTag" with the
    /// tag in decimal. The table id is not used.
    virtual std::uint16_t GetColumnSize(DSIOutputMetadataColumnTag in_tag, DSIMetadataTableID in_tableID) const;

    /// The process default collation.
    virtual Support::SharedPtr<ICollation> GetStringCollation(DSIOutputMetadataColumnTag in_tag,
                                                              DSIMetadataTableID in_tableID) const;

private:
    IConnection* m_connection;
};

/// The data-access interface and the ODBC version are read from the environment once, at construction.
class DSIDataEngine : public IDataEngine
{
public:
    /// Reads DSI_ENV_DATA_ACCESS_API and DSI_ENV_ODBC_VERSION of the statement's environment (an absent one throws
    /// the environment's "DSIEnvPropNotFound").
    explicit DSIDataEngine(IStatement* in_statement);
    ~DSIDataEngine() override;

    /// Filters from the arguments (SQLGetTypeInfo's date-time codes mapped to the application's ODBC version first),
    /// restrictions from the filters, the driver's source (MakeNewMetadataTable), the standard columns, and the
    /// filtered result, wrapped in an OLE DB schema adapter for OLE DB callers with metadata-id on. Whatever is
    /// made is released when a step fails.
    Support::AutoPtr<IResult> MakeNewMetadataResult(DSIMetadataTableID in_tableID,
                                                    const std::vector<Support::Variant>& in_arguments,
                                                    const Support::ovrin_wstring& in_escapeChar,
                                                    const Support::ovrin_wstring& in_identifierQuoteChar,
                                                    bool in_isMetadataID) override;
    void SetDirectExecute() override { m_isDirectExecute = true; }
    const CatalogFunctionHelper& GetCatalogFunctionHelper() const override { return m_catalogFunctionHelper; }

    /// A FilteredMetadataResult over the source (an empty source when null) that applies the filters when a source
    /// was given and driver property DSI_DRIVER_METADATA_RESTRICTION_FLAG is 1.
    Support::AutoPtr<IResult> GetMetadataResultImplementation(DSIMetadataTableID in_tableID,
                                                              const DSIMetadataRestrictions& in_restrictions,
                                                              Support::AutoPtr<DSIMetadataSource> in_source,
                                                              std::vector<DSIOutputMetadataColumn*>& io_columns,
                                                              std::vector<DSIMetadataFilter*>& io_filters) override;
    bool IsODBCVersion3() override { return m_isODBC3; }

    /// The statement's log.
    Support::ILogger* GetLog();

protected:
    /// SQLGetTypeInfo's argument: for OLE DB (in_dataAccessApi 3) one 16-bit 0 (all types); otherwise each 16-bit
    /// argument with the ODBC 2 date-time codes 9, 10, 11 turned into 91, 92, 93 for an ODBC 3 engine and back for
    /// an ODBC 2 one. An argument that is not 16-bit raises the assertion exception.
    std::vector<Support::Variant> MapTypeValuesIfNecessary(const std::vector<Support::Variant>& in_arguments,
                                                           std::int32_t in_dataAccessApi);

    /// For OLE DB (3) the schema adapter of the table, which takes the result over; otherwise the result.
    Support::AutoPtr<IResult> AdaptResultForAPI(std::int32_t in_dataAccessApi, DSIMetadataTableID in_tableID,
                                                const std::vector<Support::Variant>& in_arguments,
                                                Support::AutoPtr<IResult> in_result);

    IStatement* GetStatement() const { return m_statement; }
    bool IsDirectExecute() const { return m_isDirectExecute; }

    /// 0 ODBC, 1 JDBC, 3 OLE DB.
    std::int32_t GetDataAccessApi() const { return m_dataAccessApi; }

private:
    /// Whether driver property DSI_DRIVER_METADATA_RESTRICTION_FLAG is 1.
    bool IsMetadataRestrictionFlagSet() const;

    IStatement* m_statement;
    bool m_isDirectExecute;
    std::int32_t m_dataAccessApi;
    bool m_isODBC3;
    CatalogFunctionHelper m_catalogFunctionHelper;
};
} // namespace DSI
} // namespace Ovrin
