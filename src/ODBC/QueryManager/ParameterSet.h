// ParameterSet: the parameter sources of one direction that the driver reads or fills for the current parameter set.
#pragma once

#include "DSI/IParameterSet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
class ExecuteParamSource;
class ImplParamDescriptor;

/// The sources stay for the whole execution; only the set they stand for moves.
class ParameterSet : public DSI::IParameterSet
{
public:
    ~ParameterSet() override;
    ParameterSet(ParameterSet&&) noexcept;
    ParameterSet& operator=(ParameterSet&&) noexcept;

    /// Every source in parameter-number order (the caller does not own them).
    void GetParamSources(std::vector<DSI::IParameterSource*>& out_sources) override;

    /// The statement's parameters of all directions, not the number of sources.
    std::uint16_t GetTotalNumParams() override { return m_numParams; }

    /// To the next set: the index counts the calls.
    void Next() { ++m_index; }
    bool IsEmpty() const { return m_sources.empty(); }

    /// The driver's number (from 1) of the set the iterator stands on; 0 before the first.
    std::uint64_t GetParameterSetIndex() const { return m_index; }

    const std::vector<std::unique_ptr<ExecuteParamSource>>& GetSources() const { return m_sources; }

protected:
    explicit ParameterSet(std::uint16_t in_numParams);

    /// For each IPD record 1 to n: an input set takes SQL_PARAM_INPUT and SQL_PARAM_INPUT_OUTPUT parameters (the
    /// IPD's input sources), an output set SQL_PARAM_INPUT_OUTPUT and SQL_PARAM_OUTPUT ones (sources over a copy of
    /// the record); other types get no source. A missing record is ODBCInternalException "DescRecNotFound".
    void AddSources(ImplParamDescriptor& in_ipd, bool in_input);

    std::vector<std::unique_ptr<ExecuteParamSource>> m_sources; // one per parameter of the direction
    std::uint64_t m_index;
    std::uint16_t m_numParams;
};
} // namespace ODBC
} // namespace Ovrin
