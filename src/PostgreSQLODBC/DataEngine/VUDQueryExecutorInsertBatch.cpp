// VUDQueryExecutor: the parameter sets of a single-row INSERT sent as multi-row INSERTs, one exchange per batch.
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"

#include "DSI/IParameterSet.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
const char* const BATCH_LOG_CLASS = "VUDQueryExecutor";

/// Where the statuses go when the caller keeps none.
class UnkeptStatuses : public DSI::IParameterSetStatusSet
{
public:
    DSI::DSIParamSetStatus GetStatus(std::uint64_t) override { return DSI::DSI_PARAMSET_UNUSED; }
    void SetStatus(std::uint64_t, DSI::DSIParamSetStatus) override {}
    std::uint64_t GetStatusSetCount() const override { return 0; }
    bool IsEmpty() override { return true; }
};
} // namespace

bool VUDQueryExecutor::ExecuteWithMultipleParamSetInsert(DSI::IParameterSetIter* in_inputParameters,
                                                         DSI::IParameterSetStatusSet* io_statuses)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, BATCH_LOG_CLASS, "ExecuteWithMultipleParamSetInsert");
    const std::uint64_t sets = in_inputParameters->GetParameterSetCount();
    OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, BATCH_LOG_CLASS, "ExecuteWithMultipleParamSetInsert",
                   "Number of parameter sets: %llu", static_cast<unsigned long long>(sets));
    if (!m_batcher.Plan(m_statement, m_paramCount, sets, m_plainStrings))
        return false;

    m_results.SetClient(&m_client);
    m_results.Clear();
    const std::uint64_t batches = m_batcher.GetBatchCount();
    OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, BATCH_LOG_CLASS, "ExecuteWithMultipleParamSetInsert",
                   "Number of insert queries required: %llu", static_cast<unsigned long long>(batches));

    UnkeptStatuses unkept;
    DSI::IParameterSetStatusSet* statuses = io_statuses != nullptr ? io_statuses : &unkept;
    // One row-count result carries the total: the first batch's result, borrowed only for its count.
    VUDResultSetPtr total;
    for (std::uint64_t i = 0; i < batches; ++i)
    {
        const VUDInsertBatcher::Batch batch = m_batcher.MakeBatch(i);
        VUDResultSetPtr answer = m_client.ExecuteDirect(
            batch.text, static_cast<std::uint16_t>(batch.markers), static_cast<std::uint16_t>(batch.rows),
            batch.firstSet, in_inputParameters, statuses, m_executionNumber, m_describedTypes);
        if (!total)
            total = std::move(answer);
        else if (answer)
        {
            std::uint64_t count = ~std::uint64_t(0);
            if (answer->GetRowCount(count))
                total->AddRowCount(count);
        }
        m_client.DiscardPendingResults(m_executionNumber);
    }
    if (total)
    {
        std::uint64_t count = ~std::uint64_t(0);
        (void)total->GetRowCount(count);
        OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, BATCH_LOG_CLASS, "ExecuteWithMultipleParamSetInsert", "Rowcount: %llu",
                       static_cast<unsigned long long>(count));
        File(total.release());
    }
    // Every result is read: Execute gives the connection back once the time limit has ended.
    m_results.MarkAllRead();
    return true;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
