// VUDDataEngine: the engine's execution number and the preparation of a statement text.
#include "PostgreSQLODBC/DataEngine/VUDDataEngine.h"

#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Core/VUDStatement.h"
#include "PostgreSQLODBC/DataEngine/AutoNotificationProcessor.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryParser.h"
#include "PostgreSQLODBC/DataEngine/VUDReplacer.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/StringUtilities.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
const char* const ENGINE_CLASS = "VUDDataEngine";

VUDConnection* ParentConnection(VUDStatement& in_statement)
{
    return dynamic_cast<VUDConnection*>(in_statement.GetParentConnection());
}

VUDClient& ConnectedClient(VUDStatement& in_statement)
{
    VUDConnection* connection = ParentConnection(in_statement);
    VUDClient* client = connection != nullptr ? connection->GetClient() : nullptr;
    if (client == nullptr)
        OVRIN_THROW(Support::ErrorException(
            Support::DIAG_CONN_DOES_NOT_EXIST, VUD_ERROR, Msg::PostgreSQLODBC::VUDConnectionDead,
            Support::MakeMessageParams(Msg::PostgreSQLODBC::VUDConnectionDead, "not connected")));
    return *client;
}
} // namespace

VUDDataEngine::VUDDataEngine(VUDStatement& in_statement)
    : DSIDataEngine(&in_statement), m_statement(in_statement),
      m_executionNumber(ConnectedClient(in_statement).NextExecutionNumber())
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, ENGINE_CLASS, ENGINE_CLASS);
    in_statement.SetExecutionNumber(m_executionNumber);
    Client().SetDeclareFetch(false, m_executionNumber);
}

VUDDataEngine::~VUDDataEngine()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, ENGINE_CLASS, "~VUDDataEngine");
    try
    {
        VUDConnection* connection = ParentConnection(m_statement);
        // Only what the engine's execution still holds is read away: a free waits for no exchange of another
        // statement's.
        VUDClient* client = connection != nullptr ? connection->GetClient() : nullptr;
        if (client != nullptr && client->HoldsExecution(m_executionNumber))
        {
            client->DiscardPendingResults(m_executionNumber);
            client->FinishExecution(m_executionNumber);
        }
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
}

VUDClient& VUDDataEngine::Client()
{
    return ConnectedClient(m_statement);
}

bool VUDDataEngine::IsCursorCandidate(const std::string& in_text, Support::PlainStringRule in_rule)
{
    std::string lower = in_text;
    Support::StrToLower(lower);
    if (lower.find("select") != 0)
        return false;
    int pieces = 0;
    std::size_t start = 0;
    while (start <= lower.size())
    {
        const std::size_t end = std::min(lower.find(';', start), lower.size());
        if (end > start)
            ++pieces;
        start = end + 1;
    }
    // The server holds no row-locking select in a cursor that outlives its transaction (0A000, which also aborts the
    // application's transaction): such a select is read as in the default mode, its locks the transaction's.
    return pieces == 1 &&
           !VUDQueryParser::HasRowLockingClause(Support::ovrin_wstring::CreateFromUTF8(in_text), in_rule);
}

Support::AutoPtr<DSI::IQueryExecutor> VUDDataEngine::Prepare(const Support::ovrin_wstring& in_sqlQuery, bool)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, ENGINE_CLASS, "Prepare");
    VUDClient& client = Client();
    // The executor routes its own notices from here on.
    m_catalogNotices.reset();
    VUDConnection& connection = *ParentConnection(m_statement);
    const VUDSettings& settings = client.GetSettings();
    VUDReplacer replacer;
    // A text without anything to rewrite goes out as it is; the replacer then counts nothing, as after a rewrite.
    // Its literals are read as the session reads them now.
    const Support::PlainStringRule rule = client.GetPlainStringRule();
    const bool unchanged = Support::ODBCEscaper::LeavesUnchanged(in_sqlQuery);
    if (!unchanged && !m_escaper)
        m_escaper.emplace();
    const Support::ovrin_wstring rewritten = unchanged ? in_sqlQuery : m_escaper->Apply(replacer, in_sqlQuery, rule);

    VUDExecutorSetup setup;
    setup.statement = in_sqlQuery;
    setup.plainStrings = rule;
    setup.text = rewritten.GetAsAnsiString(Support::ENC_UTF_8);
    setup.directExecute = IsDirectExecute();
    setup.paramCount = replacer.GetNumParams();
    setup.returnValueForm = replacer.GetOneOutputParamOnly();
    // The decision travels with the executor, which sets the client's mode at each of its executions: preparing
    // another statement of the connection meanwhile does not change how this one is read.
    if (settings.m_useDeclareFetch && IsCursorCandidate(setup.text, rule))
    {
        setup.readThroughCursor = true;
        setup.cursorName = m_statement.GetCursorName().GetAsAnsiString(Support::ENC_UTF_8);
        setup.rowsPerFetch =
            Support::NumberConverter::ConvertInt32ToString(settings.m_fetchSize < 1 ? 100 : settings.m_fetchSize);
    }
    m_preparedStatementName = "PGODBCStmt-" + Support::NumberConverter::ConvertInt32ToString(
                                                  static_cast<std::int32_t>(connection.GetStatementID()));
    setup.statementName = m_preparedStatementName;
    setup.executionNumber = m_executionNumber;
    return Support::AutoPtr<DSI::IQueryExecutor>(
        new VUDQueryExecutor(std::move(setup), client, &m_statement, GetLog()));
}

Support::AutoPtr<DSI::IDataEngine> MakeVUDDataEngine(VUDStatement& in_statement)
{
    return Support::AutoPtr<DSI::IDataEngine>(new VUDDataEngine(in_statement));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
