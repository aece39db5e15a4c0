// VUDClient: one statement carrying several parameter sets, and the statuses its result gives them.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "DSI/IParameterSet.h"
#include "DSI/IParameterSource.h"
#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
/// The value of a position no set filled.
const char UNFILLED_VALUE[] = "";

/// The declared type of a position no set filled: text.
constexpr Oid UNFILLED_TYPE = 25;
} // namespace

VUDResultSetPtr VUDClient::ExecuteDirect(const std::string& in_sql, std::uint16_t in_totalParams,
                                         std::uint16_t in_setCount, std::uint64_t in_firstSetIndex,
                                         DSI::IParameterSetIter* in_sets, DSI::IParameterSetStatusSet* in_statuses,
                                         std::int32_t in_executionNumber, const std::vector<Oid>& in_describedTypes)
{
    CheckForValidExecutionNumber(in_executionNumber);
    Support::CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    ForgetResults();
    m_reusePreparedResults = false;
    TakeProcedureTypes();

    const std::size_t total = in_totalParams;
    // Every position starts empty, so that none a set leaves unfilled points at an earlier statement's storage.
    ResetParamArrays(total, UNFILLED_VALUE, UNFILLED_TYPE);

    // Every set is converted, whatever the declare-and-fetch switch says: the values are the statement's rows.
    std::vector<DSI::IParameterSource*> sources;
    std::size_t offset = 0;
    for (std::uint16_t i = 0; i < in_setCount; ++i)
    {
        in_sets->Next();
        in_sets->GetParameterSet()->GetParamSources(sources);
        if (sources.empty())
            continue;
        OVRIN_ASSERT(offset + sources.size() <= total);
        try
        {
            ConvertParamSourcesToPostgreSQLParams(sources, static_cast<std::uint16_t>(offset), {}, in_executionNumber,
                                                  in_sets->GetParameterSetIndex());
        }
        catch (...)
        {
            // A value the statement cannot carry: its set is the one in error, as when its conversion refused it;
            // nothing is sent.
            in_statuses->SetStatus(in_firstSetIndex + i + 1, DSI::DSI_PARAMSET_ERROR);
            throw;
        }
        ConvertSQLTypesToOIDs(sources, static_cast<std::uint16_t>(offset), {}, in_describedTypes);
        offset += sources.size();
    }

    const int sent = PQsendQueryParams(m_conn, in_sql.c_str(), static_cast<int>(total), m_paramTypes.data(),
                                       m_paramValues.data(), m_paramLengths.data(), m_paramFormats.data(), 0);
    if (sent == 0)
        ThrowExecuteError();

    // The sets succeeded only when the server completed the command.
    pg_result* result = TakeNextResult();
    const DSI::DSIParamSetStatus status = nullptr != result && RESULT_COMMAND_OK == PQresultStatus(result)
                                              ? DSI::DSI_PARAMSET_SUCCESS
                                              : DSI::DSI_PARAMSET_ERROR;
    for (std::uint64_t set = 1; set <= in_setCount; ++set)
        in_statuses->SetStatus(in_firstSetIndex + set, status);
    if (nullptr == result)
        return VUDResultSetPtr();
    CheckForErrorResult();
    return VUDResultSetSeam::Create(*this, result, m_log, false, IsODBC3(), in_executionNumber, m_maxRows);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
