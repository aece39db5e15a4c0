// MemQueryExecutor: one prepared text of the in-memory test driver: the columns it will yield, its parameters read
// set by set (values pushed in pieces gathered in classic mode, asked for in streaming mode), the statuses of the
// sets, and the results of its commands.
#pragma once

#include "DSI/Client/DSIResults.h"
#include "DSI/IParameterSet.h"
#include "DSI/IQueryExecutor.h"
#include "MemCommand.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSIResultSetColumns;
class IParameterSource;
} // namespace DSI

namespace MemoryDriver
{
class MemStatement;

class MemQueryExecutor : public DSI::IQueryExecutor
{
public:
    /// An unknown fixture throws ErrorException (42S02) "MemUnknownFixture" here already.
    MemQueryExecutor(MemStatement& in_statement, MemScript in_script);
    ~MemQueryExecutor() override;

    /// Raises and lowers the statement's cancel flag, which SLEEP watches.
    void CancelExecute() override;
    void ClearCancel() override;

    /// The current result's columns after an execution; before one, the columns the first command will yield (null
    /// for a command without rows).
    DSI::IColumns* GetPrepareMetadata() override;

    /// Registers every parameter marker, as input (as input and output for OUT).
    void PopulateParameters(DSI::IParameterManager* in_parameterManager) override;

    /// Gathers the pieces of a pushed value (parameter sets from 1).
    void PushParamData(std::uint64_t in_parameterSet, DSI::IParameterSource* in_source) override;

    /// In streaming mode the results are made here, once every requested value has arrived.
    void FinalizePushedParamData() override;

    /// Reads the parameter sets (when the text has markers) and runs the commands in order; in streaming mode with
    /// pushed values the commands wait for FinalizePushedParamData. A command's ERROR throws; SLEEP cancelled
    /// throws ErrorException (HY008) "MemExecutionCanceled".
    void Execute(Support::IWarningListener* in_listener, DSI::IParameterSetIter* in_inputParameters,
                 DSI::IParameterSetIter* in_outputParameters, DSI::IParameterSetStatusSet* io_statuses) override;
    DSI::IResults* GetResults() override { return &m_results; }
    using IQueryExecutor::GetResults;

    /// The results as the default wraps them, reported with the connection's "ResultStatuses" switch.
    Support::AutoPtr<Results> GetResults(Result& out_result) override;
    std::uint16_t GetNumParams() override { return m_script.markerCount; }

    /// The connection's "PushedParamMode" switch.
    std::int32_t GetPushedParamMode() override;

    /// The pushed values of the execution, in parameter-set order.
    bool GetNextPushedParamRequested(std::uint64_t& out_parameterSet, std::uint16_t& out_parameter) override;

private:
    /// One parameter's value in one set.
    struct ParamValue
    {
        std::optional<std::string> bytes; // nullopt: NULL
        bool isPushed = false;            // arrives later (streaming)
    };

    /// One parameter set as read.
    struct ParamSet
    {
        std::uint64_t index = 0;
        std::vector<ParamValue> values; // by parameter number - 1; empty when values need not be kept
    };

    void ReadInputSets(DSI::IParameterSetIter& in_iterator);
    void RunCommands();
    void RunCommand(const MemCommand& in_command);

    /// The status of a set for the command: its SET event posted (error or warning) or success; false for an error.
    bool SetStatus(const MemCommand& in_command, std::uint64_t in_set);
    void AddRowCount(std::uint64_t in_count);
    void AddResultSet(const std::vector<MemColumnSpec>& in_columns, std::shared_ptr<const MemRows> in_rows,
                      const MemEvent& in_event);
    void RunEcho(const MemCommand& in_command);
    void RunOut(const MemCommand& in_command);

    /// The columns of a command that yields rows; none for the others.
    std::vector<MemColumnSpec> ColumnsOf(const MemCommand& in_command) const;

    MemStatement& m_statement;
    MemScript m_script;
    bool m_keepsValues; // ECHO or OUT needs the values
    std::unique_ptr<DSI::DSIResultSetColumns> m_preparedColumns;
    DSI::DSIResults m_results;
    std::vector<MemColumnSpec> m_parameterColumns; // the parameters as result columns, by number - 1
    std::vector<ParamSet> m_sets;
    std::map<std::pair<std::uint64_t, std::uint16_t>, std::optional<std::string>> m_pushed;
    std::deque<std::pair<std::uint64_t, std::uint16_t>> m_requests;
    bool m_isDeferred; // streaming: the commands run at FinalizePushedParamData
    Support::IWarningListener* m_listener;
    DSI::IParameterSetIter* m_outputParameters;
    DSI::IParameterSetStatusSet* m_statuses;
};
} // namespace MemoryDriver
} // namespace Ovrin
