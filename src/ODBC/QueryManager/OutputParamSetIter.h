// OutputParamSetIter: walks the parameter sets for the driver and writes the output values it left for each set into
// the application's buffers bound in the APD.
#pragma once

#include "DSI/IParameterSet.h"
#include "ODBC/DataProcessing/ConverterOutput.h"
#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/QueryManager/OutputParameterSet.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IConnection;
}

namespace ODBC
{
class AppDescriptor;
class AppDescriptorRecord;
class DiagManager;
class ExecuteParamSource;
class OutputDataConverter;
class ParameterSetStatusSet;
class IQueryStatement;

/// A converted output's outcome: truncation posts 01004 for the cell; a NULL without an indicator throws
/// DataWarningOrError 22002 "NullIndPtrNotSupplied" as an error; any other value is an assertion.
void HandleConversionResult(ConverterOutput in_output, long in_row, unsigned short in_column,
                            DiagManager& in_diagnostics);

/// Runs on the executing thread while the execution holds the APD's and the IPD's locks.
class OutputParamSetIter : public DSI::IParameterSetIter
{
public:
    /// Bound to the statement's current APD.
    OutputParamSetIter(IQueryStatement& in_statement, ParameterSetStatusSet& in_statuses, std::uint16_t in_numParams);
    ~OutputParamSetIter() override;

    /// Writes the outputs of the set it stands on (if any), then moves to the next set: whether there is one. A
    /// warning posted while writing them is noted in the statuses (the set's success is one with information). When
    /// writing fails the set's status becomes DSI_PARAMSET_ERROR, the iterator moves on and the error propagates.
    /// Without an APD: assertion "APD not set!".
    bool Next() override;
    DSI::IParameterSet* GetParameterSet() override { return &m_outputSet; }
    std::uint64_t GetParameterSetIndex() override { return m_outputSet.GetParameterSetIndex(); }
    std::uint64_t GetParameterSetCount() override { return m_setIterator.GetNumParameterSets(); }
    bool IsEmpty() override { return m_outputSet.IsEmpty(); }

    /// Output values land in this APD (null: unbound) from now on; cached converters are dropped. Output parameters
    /// without an APD record are left out.
    void UpdateAPD(AppDescriptor* in_apd);

private:
    /// Converts every bound output of the current set into its application buffer.
    void PushOutput();

    AppDescriptor* m_apd; // not owned; null: not bound
    OutputParameterSet m_outputSet;
    DiagManager& m_diagnostics;
    ParameterSetStatusSet& m_statuses;
    ParameterSets::Iterator m_setIterator;
    DSI::IConnection& m_connection;
    std::vector<std::unique_ptr<OutputDataConverter>> m_converters; // by parameter number - 1
    std::vector<std::uint8_t> m_multipart;                          // the slot's converter is multipart
    bool m_positioned;                                              // the current set's outputs are pending
    std::vector<std::pair<ExecuteParamSource*, AppDescriptorRecord*>> m_bindings; // outputs with an APD record
};
} // namespace ODBC
} // namespace Ovrin
