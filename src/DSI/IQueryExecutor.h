// IQueryExecutor: a prepared query that the ODBC layer drives through its parameters, its execution and its results.
#pragma once

#include "Support/AutoPtr.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IWarningListener;
}

namespace DSI
{
class IColumns;
class IParameterManager;
class IParameterModifier;
class IParameterSetIter;
class IParameterSetStatusSet;
class IParameterSource;
class IResult;
class IResults;

/// A driver's executor overriding one GetResults form brings the other into scope with a using-declaration.
class IQueryExecutor
{
public:
    /// When the parameter statuses of an execution are final.
    enum Result : std::int32_t
    {
        RESULT_STATUSES_FINAL = 0,                   // at once
        RESULT_STATUSES_FINAL_AFTER_RESULTS = 1,     // once the results are consumed
        RESULT_STATUSES_FINAL_AFTER_RESULTS_INFO = 2 // the same, with success with information
    };

    /// The results of one execution, walked from the first.
    class Results
    {
    public:
        virtual ~Results();

        /// False when there are no results.
        virtual bool GetResultsCount(std::uint64_t& out_count) = 0;
        virtual bool GetSourceParameterSet(unsigned long& out_parameterSet) const = 0;

        /// The first result on the first call, the next one on every later call; null when there is none (not
        /// owned by the caller).
        virtual IResult* Next(Support::IWarningListener& in_listener, IParameterSetIter& in_output,
                              IParameterSetStatusSet& io_statuses) = 0;
    };

    virtual ~IQueryExecutor();

    /// Must not throw.
    virtual void CancelExecute() = 0;
    virtual void ClearCancel() = 0;

    /// The columns of the current result when it is a result set; otherwise null (also without results).
    virtual IColumns* GetPrepareMetadata();

    /// The driver registers and describes its parameters.
    virtual void PopulateParameters(IParameterManager* in_parameterManager) = 0;

    /// The driver may inspect or change parameters before an execution; the default does nothing.
    virtual void UpdateParameters(IParameterModifier& in_parameterModifier);

    /// One chunk of a pushed parameter value, in order (parameter sets count from 1).
    virtual void PushParamData(std::uint64_t in_parameterSet, IParameterSource* in_source) = 0;

    /// Once after the last pushed chunk of an execution.
    virtual void FinalizePushedParamData() = 0;
    virtual void Execute(Support::IWarningListener* in_listener, IParameterSetIter* in_inputParameters,
                         IParameterSetIter* in_outputParameters, IParameterSetStatusSet* io_statuses) = 0;

    /// Still the executor's.
    virtual IResults* GetResults() = 0;

    /// The default wraps the plain GetResults (which stays the executor's) and reports RESULT_STATUSES_FINAL.
    virtual Support::AutoPtr<Results> GetResults(Result& out_result);
    virtual std::uint16_t GetNumParams() = 0;

    /// 0 (the default): pushed data is gathered before Execute; 1: the executor asks for it during execution.
    virtual std::int32_t GetPushedParamMode();

    /// The parameter set (from 1) and parameter the executor wants next; false when it wants nothing. The default
    /// throws InvalidOperationException: executors of mode 1 implement it.
    virtual bool GetNextPushedParamRequested(std::uint64_t& out_parameterSet, std::uint16_t& out_parameter);

    /// The statement is done with the results; the default does nothing.
    virtual void Reset();
};
} // namespace DSI
} // namespace Ovrin
