// VUDDataEngine: a statement's data engine: its execution number on the connection, and Prepare, which turns SQL
// text into a query executor.
#pragma once

#include "DSI/DSIDataEngine.h"
#include "Support/ODBCEscaper.h"

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDClient;
class VUDStatement;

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
    /// server statement and makes the executor (which describes a text prepared with SQLPrepare at once).
    Support::AutoPtr<DSI::IQueryExecutor> Prepare(const Support::ovrin_wstring& in_sqlQuery, bool in_flag) override;

    /// Catalog functions are not answered yet: HYC00 "VUDCatalogFunctionsNotAvailable".
    Support::AutoPtr<DSI::DSIMetadataSource>
    MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableID, const DSI::DSIMetadataRestrictions& in_restrictions,
                         const std::vector<DSI::DSIMetadataFilter*>& in_filters,
                         const Support::ovrin_wstring& in_escapeChar,
                         const Support::ovrin_wstring& in_identifierQuoteChar, bool in_isMetadataID) override;

    std::int32_t GetExecutionNumber() const { return m_executionNumber; }

    /// Whether a cursor reads the text: its first "select" (any letter case) at position 0, and exactly one
    /// statement when it is cut at every ';' and the empty pieces are dropped.
    static bool IsCursorCandidate(const std::string& in_text);

private:
    VUDClient& Client();

    VUDStatement& m_statement;
    Support::ODBCEscaper m_escaper;
    std::string m_preparedStatementName;
    std::int32_t m_executionNumber;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
