// InputParamSetIter: walks the parameter sets for the driver and, at each, converts the application's input values
// of the set's row into the parameter sources the driver reads.
#pragma once

#include "DSI/IParameterSet.h"
#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/QueryManager/InputParameterSet.h"
#include "ODBC/QueryManager/ParamValueConverter.h"

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
class AppDescriptor;
class AppDescriptorRecord;
class DiagManager;
class ExecuteParamSource;
class PreConvertedPushedParameterData;
class IQueryStatement;
class ParameterSetStatusSet;

/// Runs on the executing thread, inside the driver's Execute, under the statement's lock.
class InputParamSetIter : public DSI::IParameterSetIter
{
public:
    /// Over the statement's IPD and current APD; the value converter's cached converters are taken over (the given
    /// one is left with none). The sets, the pre-converted values and the statuses (either may be null) must outlive
    /// the iterator.
    InputParamSetIter(IQueryStatement& in_statement, std::uint16_t in_numParams, const ParameterSets& in_sets,
                      ParamValueConverter& io_converter, PreConvertedPushedParameterData* in_preConverted,
                      ParameterSetStatusSet* io_statuses = nullptr);
    ~InputParamSetIter() override;

    /// Moves to the next set and converts its values: whether there is one. A conversion warning posted for the set
    /// is noted in the statuses (its success is one with information). A failing value propagates after the cached
    /// data-at-execution values of this set's remaining parameters were dropped and the set was marked in error
    /// (nothing of it reached the driver).
    bool Next() override;
    DSI::IParameterSet* GetParameterSet() override { return &m_inputSet; }
    std::uint64_t GetParameterSetIndex() override { return m_inputSet.GetParameterSetIndex(); }
    std::uint64_t GetParameterSetCount() override { return m_setIterator.GetNumParameterSets(); }
    bool IsEmpty() override { return m_inputSet.IsEmpty(); }

private:
    /// Converts every input of the application row (from 1) into its source.
    void PullInput(std::uint64_t in_applicationRow);

    /// One value of the current set: true when the source holds it, false when the driver receives it in pieces
    /// (the source marked pushed) or a cached data-at-execution value stands for the default.
    bool ConvertOne(ExecuteParamSource& io_source, AppDescriptorRecord& in_record, std::uint16_t in_param);

    AppDescriptor* m_apd; // not owned
    InputParameterSet m_inputSet;
    ParameterSets::Iterator m_setIterator;
    PreConvertedPushedParameterData* m_preConverted; // not owned; may be null
    ParameterSetStatusSet* m_statuses;               // not owned; may be null
    DiagManager& m_diagnostics;                      // the statement's, where the conversions post
    ParamValueConverter m_converter;
};
} // namespace ODBC
} // namespace Ovrin
