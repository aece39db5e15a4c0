// ExecutionContextFactory: the parameter sets, the pre-converted data-at-execution values and the execution context
// of one execution, and the walk that asks the application for the values the ODBC layer converts itself.
#pragma once

#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/QueryManager/ExecutionContext.h"
#include "ODBC/QueryManager/PreConvertedPushedParameterData.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Ovrin
{
namespace DSI
{
class IQueryExecutor;
}

namespace ODBC
{
class PushedParamConverter;
class IQueryStatement;

/// One per execution, used under the statement's lock. The values the ODBC layer converts itself are asked for
/// first, parameter-major (parameter 1 in every set where it is data-at-execution, then parameter 2, ...); the
/// context exists only once none of them is pending.
class ExecutionContextFactory
{
public:
    ExecutionContextFactory(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor,
                            PushedParamConverter& io_converter);
    ~ExecutionContextFactory();

    ExecutionContextFactory(const ExecutionContextFactory&) = delete;
    ExecutionContextFactory& operator=(const ExecutionContextFactory&) = delete;

    /// The parameters sent to the driver, computed once: what the driver demands, or what is bound when the
    /// connection's DSI_CONN_ODBC_VALIDATE_PARAMETER_COUNT flags allow fewer (bit 0) or more (bit 1).
    std::uint16_t GetNumParams();

    /// Made on first use from the APD.
    ParameterSets& GetParameterSets();
    bool HasParameterSets() const { return m_parameterSets.has_value(); }

    /// Null while a value the ODBC layer converts itself is pending; else the context (built on first need).
    ExecutionContext* GetExecutionContext();
    /// The context when it was built, else null; builds nothing.
    ExecutionContext* GetBuiltExecutionContext() const { return m_context.get(); }

    /// Moves to the next value the ODBC layer converts itself (with in_advance past the current one): true when
    /// one is pending (the converter opened on it); false once none is left, with the context built.
    bool MoveToNextPushedParamToCache(bool in_advance);

    bool IsValuePending() const { return m_isValuePending; }
    /// The parameter of the pending value.
    std::uint16_t GetCurrentParam() const { return m_currentParam; }
    /// The application row (from 1) of the pending value; 0 without one.
    std::uint64_t GetCurrentApplicationRow() const { return m_cachePosition ? m_cachePosition->GetCurrentRow() : 0; }
    /// The pre-converted values; null before the context was first asked for.
    PreConvertedPushedParameterData* GetCache() { return m_cache ? &*m_cache : nullptr; }

private:
    void BuildContext();

    IQueryStatement& m_statement;
    DSI::IQueryExecutor& m_executor;
    PushedParamConverter& m_converter;
    std::optional<ParameterSets> m_parameterSets;
    std::optional<PreConvertedPushedParameterData> m_cache;
    std::optional<ParameterSets::Iterator> m_cachePosition; // the set of the pending value
    std::unique_ptr<ExecutionContext> m_context;
    std::uint32_t m_currentParam; // one past the last parameter (65,536 at most) once all are done
    bool m_isNumParamsKnown;
    std::uint16_t m_numParams;
    bool m_isValuePending;
};
} // namespace ODBC
} // namespace Ovrin
