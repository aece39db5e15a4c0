// VUDDataEngine: a statement's data engine: its execution number on the connection, Prepare, which turns SQL text
// into a query executor, and the catalog functions.
#pragma once

#include "DSI/DSIDataEngine.h"
#include "PostgreSQLODBC/API/VUDResultSetSeam.h"
#include "Support/ODBCEscaper.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class AutoNotificationProcessor;
class VUDClient;
class VUDStatement;
struct CatalogStatementPlan;
struct ExternalFindings;

/// One per statement; called from one thread at a time. Every call into the connection's client carries the
/// engine's execution number, by which the client lets one statement execute at a time.
class VUDDataEngine : public DSI::DSIDataEngine
{
public:
    /// Takes the next execution number of the connection and switches the client's declare-and-fetch mode off
    /// (which admits the number: a statement of the same thread holding the connection makes this fail with
    /// "VUDConcurrentStatementError"). The connection must be connected.
    explicit VUDDataEngine(VUDStatement& in_statement);

    /// Reads away what the statement left unread and releases the connection if this engine holds it.
    ~VUDDataEngine() override;

    /// Rewrites the ODBC escapes and markers, decides whether the text is read through a cursor, names the
    /// server statement and makes the executor (which describes a text prepared with SQLPrepare at once). The
    /// notices of the executor's runs are the executor's to route: a catalog call's routing ends here.
    Support::AutoPtr<DSI::IQueryExecutor> Prepare(const Support::ovrin_wstring& in_sqlQuery, bool in_flag) override;

    /// A catalog function. SQLTables and SQLColumns first ask the server whether the schema argument names an
    /// external schema (a NULL schema counts as one) and read its external tables; then the function's statement is
    /// prepared once per connection under its name and executed with the given arguments as text parameters, and
    /// its first result comes back with upper-case column names. Functions without a statement go to the base
    /// (MakeNewMetadataTable's rows). The statement's SQL_ATTR_MAX_ROWS caps the rows; the client's limit is 0
    /// again when this returns or throws. The server's notices are the statement's warnings, from the call's start
    /// until the statement's next text or its end (the rows a result reads later included), as a query's are. No first
    /// result: "VUDExecuteError"; the client's errors pass unchanged, and every failure gives the connection's lock
    /// back first.
    Support::AutoPtr<DSI::IResult> MakeNewMetadataResult(DSI::DSIMetadataTableID in_tableID,
                                                         const std::vector<Support::Variant>& in_filters,
                                                         const Support::ovrin_wstring& in_escapeChar,
                                                         const Support::ovrin_wstring& in_identifierQuoteChar,
                                                         bool in_isMetadataID) override;

    /// SQLGetTypeInfo's rows from the fixed type list: for all types capped by the client's row limit read now, for
    /// one type uncapped (the SDK filters the rows after the source, the cursor caps what passes); for every other
    /// table an empty source with the prescribed columns. The filters are not applied here.
    Support::AutoPtr<DSI::DSIMetadataSource>
    MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableID, const DSI::DSIMetadataRestrictions& in_restrictions,
                         const std::vector<DSI::DSIMetadataFilter*>& in_filters,
                         const Support::ovrin_wstring& in_escapeChar,
                         const Support::ovrin_wstring& in_identifierQuoteChar, bool in_isMetadataID) override;

    std::int32_t GetExecutionNumber() const { return m_executionNumber; }

    /// Whether a cursor reads the text: its first "select" (any letter case) at position 0, exactly one statement
    /// when it is cut at every ';' and the empty pieces are dropped, and no row-locking clause (FOR UPDATE, FOR
    /// SHARE and their KEY forms, VUDQueryParser::HasRowLockingClause).
    static bool IsCursorCandidate(const std::string& in_text, Support::PlainStringRule in_rule);

private:
    VUDClient& Client();

    /// MakeNewMetadataResult's work, under the number's admission.
    Support::AutoPtr<DSI::IResult> MakeCatalogResult(VUDClient& io_client, DSI::DSIMetadataTableID in_tableID,
                                                     const std::vector<Support::Variant>& in_filters,
                                                     const Support::ovrin_wstring& in_escapeChar,
                                                     const Support::ovrin_wstring& in_identifierQuoteChar,
                                                     bool in_isMetadataID);

    /// The external-schema check of SQLTables and SQLColumns; nothing found for every other request.
    ExternalFindings CheckExternalSchema(VUDClient& in_client, DSI::DSIMetadataTableID in_tableID,
                                         const std::vector<Support::Variant>& in_filters);

    /// Executes the plan's statement with its parameters and returns the first result (null when none came; an error
    /// result throws, as GetNextResult's). A statement the connection does not have prepared yet is prepared under
    /// the plan's name in the same message group as that execution: one round trip either way.
    VUDResultSetPtr RunCatalogStatement(VUDClient& in_client, const std::string& in_sql, CatalogStatementPlan& in_plan);

    /// A check statement's first result when it holds rows (at most the first row in single-row mode), each row's
    /// text columns; the execution's other results are read away.
    std::vector<std::vector<Support::ovrin_wstring>> ReadCheckRows(VUDClient& in_client, VUDResultSetPtr in_first,
                                                                   int in_columns);

    VUDStatement& m_statement;
    std::optional<Support::ODBCEscaper> m_escaper; // made with the first text that needs rewriting
    std::string m_preparedStatementName;
    std::int32_t m_executionNumber;
    std::unique_ptr<AutoNotificationProcessor> m_catalogNotices; // the last catalog call's, until the next text
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
