// IQueryExecutor: the default operations and the results wrapper of the default GetResults.
#include "DSI/IQueryExecutor.h"

#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
/// IResults seen as the results of one execution; the first Next stays on the current result.
class ResultsWrapper : public IQueryExecutor::Results
{
public:
    ResultsWrapper(IResults* in_results, bool in_ownsResults)
        : m_results(in_results), m_ownsResults(in_ownsResults), m_isStarted(false)
    {
    }

    ~ResultsWrapper() override
    {
        if (m_ownsResults)
            delete m_results;
    }

    bool GetResultsCount(std::uint64_t& out_count) override
    {
        if (!m_results)
            return false;
        out_count = m_results->GetResultsCount();
        return true;
    }

    bool GetSourceParameterSet(unsigned long& out_parameterSet) const override
    {
        if (!m_results)
            return false;
        std::uint64_t parameterSet = 0;
        if (!m_results->GetSourceParameterSet(parameterSet))
            return false;
        out_parameterSet = parameterSet;
        return true;
    }

    IResult* Next(IWarningListener&, IParameterSetIter&, IParameterSetStatusSet&) override
    {
        if (!m_results)
            return nullptr;
        if (m_isStarted && !m_results->Next())
            return nullptr;
        m_isStarted = true;
        return m_results->GetCurrentResult();
    }

private:
    IResults* m_results;
    bool m_ownsResults;
    bool m_isStarted;
};
} // namespace

IQueryExecutor::Results::~Results() = default;

IQueryExecutor::~IQueryExecutor() = default;

IColumns* IQueryExecutor::GetPrepareMetadata()
{
    IResults* const results = GetResults();
    if (!results)
    {
        OVRIN_TRACE(4, "%s", "GetResults() returned NULL!");
        return nullptr;
    }
    IResult* const current = results->GetCurrentResult();
    if (!current)
    {
        OVRIN_TRACE(4, "%s", "GetResults()->GetCurrentResult() returned NULL!");
        return nullptr;
    }
    return DSI_RESULTSET == current->GetResultType() ? current->GetSelectColumns() : nullptr;
}

void IQueryExecutor::UpdateParameters(IParameterModifier&) {}

AutoPtr<IQueryExecutor::Results> IQueryExecutor::GetResults(Result& out_result)
{
    out_result = RESULT_STATUSES_FINAL;
    return AutoPtr<Results>(new ResultsWrapper(GetResults(), false));
}

std::int32_t IQueryExecutor::GetPushedParamMode()
{
    return 0;
}

bool IQueryExecutor::GetNextPushedParamRequested(std::uint64_t&, std::uint16_t&)
{
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR),
                                          std::vector<ovrin_wstring>{ovrin_wstring(L"GetNextPushedParamRequested")}));
}

void IQueryExecutor::Reset() {}
} // namespace DSI
} // namespace Ovrin
