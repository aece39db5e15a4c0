// MemDataEngine: the in-memory test driver's data engine: statement texts become query executors, catalog calls
// are answered from the driver's catalog.
#pragma once

#include "DSI/DSIDataEngine.h"

namespace Ovrin
{
namespace MemoryDriver
{
class MemStatement;

class MemDataEngine : public DSI::DSIDataEngine
{
public:
    explicit MemDataEngine(MemStatement* in_statement);
    ~MemDataEngine() override;

    /// The text read as commands (MemCommand); a text that is not one throws as MemScript::Parse does.
    Support::AutoPtr<DSI::IQueryExecutor> Prepare(const Support::ovrin_wstring& in_sqlQuery, bool in_flag) override;

    /// The catalog's rows of the table (MemCatalog).
    Support::AutoPtr<DSI::DSIMetadataSource>
    MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableID, const DSI::DSIMetadataRestrictions& in_restrictions,
                         const std::vector<DSI::DSIMetadataFilter*>& in_filters,
                         const Support::ovrin_wstring& in_escapeChar,
                         const Support::ovrin_wstring& in_identifierQuoteChar, bool in_isMetadataID) override;

private:
    MemStatement* m_statement;
};
} // namespace MemoryDriver
} // namespace Ovrin
