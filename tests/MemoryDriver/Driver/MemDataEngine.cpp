// MemDataEngine: prepares and catalog results.
#include "MemDataEngine.h"

#include "DSI/Client/DSIMetadataSource.h"
#include "MemCatalog.h"
#include "MemConnection.h"
#include "MemQueryExecutor.h"
#include "MemStatement.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace MemoryDriver
{
MemDataEngine::MemDataEngine(MemStatement* in_statement) : DSIDataEngine(in_statement), m_statement(in_statement) {}

MemDataEngine::~MemDataEngine() = default;

Support::AutoPtr<DSI::IQueryExecutor> MemDataEngine::Prepare(const Support::ovrin_wstring& in_sqlQuery, bool)
{
    m_statement->NoteCall("Prepare");
    return Support::AutoPtr<DSI::IQueryExecutor>(
        new MemQueryExecutor(*m_statement, MemScript::Parse(in_sqlQuery.GetAsUTF8())));
}

Support::AutoPtr<DSI::DSIMetadataSource> MemDataEngine::MakeNewMetadataTable(
    DSI::DSIMetadataTableID in_tableID, const DSI::DSIMetadataRestrictions& in_restrictions,
    const std::vector<DSI::DSIMetadataFilter*>&, const Support::ovrin_wstring&, const Support::ovrin_wstring&, bool)
{
    m_statement->NoteCall("MakeNewMetadataTable");
    const MemSettings& settings = m_statement->GetMemConnection().GetSettings();
    return MemCatalog::MakeSource(m_statement->GetMemConnection(), in_tableID, in_restrictions, settings.catalogSupport,
                                  settings.schemaSupport, IsODBCVersion3());
}
} // namespace MemoryDriver
} // namespace Ovrin
