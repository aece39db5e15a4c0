// IQueryExecutorResultsToIResults: each step through the driver's results under the descriptor locks.
#include "ODBC/QueryManager/IQueryExecutorResultsToIResults.h"

#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "ODBC/QueryManager/OutputParamSetIter.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Exceptions/SupportError.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_throw.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
// Starts from the result the caller has already stepped to. While the current pointer is not null,
// Next binds the output iterator and the status array to the statement's present descriptors and
// then steps the driver, which can deliver values and statuses through them. Once the pointer is
// null, Next leaves the driver alone and just stores the processed count, again on a repeated
// call. The listener, statuses, iterator, statement and count are held by reference or pointer and
// must outlive this object.
IQueryExecutorResultsToIResults::IQueryExecutorResultsToIResults(
    Support::AutoPtr<DSI::IQueryExecutor::Results> in_results, Support::IWarningListener& in_listener,
    ParameterSetStatusSet& in_statuses, OutputParamSetIter& in_output, IQueryStatement& in_statement,
    DSI::IResult* in_current, std::uint64_t* io_processedCount)
    : m_results(std::move(in_results)), m_listener(in_listener), m_statuses(in_statuses), m_output(in_output),
      m_statement(in_statement), m_current(in_current), m_processedCount(io_processedCount)
{
}

IQueryExecutorResultsToIResults::~IQueryExecutorResultsToIResults() = default;

bool IQueryExecutorResultsToIResults::GetSourceParameterSet(std::uint64_t& out_parameterSet)
{
    // The driver's interface fills an unsigned long, and a reference to that cannot bind to a
    // std::uint64_t where the two types differ, hence the local.
    unsigned long parameterSet = 0;
    const bool known = m_results->GetSourceParameterSet(parameterSet);
    out_parameterSet = parameterSet;
    return known;
}

std::uint64_t IQueryExecutorResultsToIResults::GetResultsCount()
{
    std::uint64_t count = 0;
    return m_results->GetResultsCount(count) ? count : 1;
}

bool IQueryExecutorResultsToIResults::Next()
{
    if (m_current)
    {
        AppDescriptor& apd = *m_statement.GetAPD();
        ImplParamDescriptor& ipd = *m_statement.GetIPD();
        /// Unbinds the output iterator when the step ends, also by an exception (after the locks are released).
        struct Unbind
        {
            OutputParamSetIter& output;
            ~Unbind() { output.UpdateAPD(nullptr); }
        } unbind{m_output};
        Support::CriticalSectionLock apdLock(apd.GetCriticalSection());
        Support::CriticalSectionLock ipdLock(ipd.GetCriticalSection());
        // Both bindings must come before the driver's step: the output iterator asserts that it
        // has an APD when it is advanced, and an earlier step left it with none.
        m_output.UpdateAPD(&apd);
        m_statuses.UpdateStatusArrayPtr(ipd);
        m_current = m_results->Next(m_listener, m_output, m_statuses);
    }
    if (m_current)
        return true;
    *m_processedCount = m_statuses.GetParamsProcessed();
    return false;
}

void IQueryExecutorResultsToIResults::Reset()
{
    OVRIN_THROW(
        Support::InvalidOperationException(Support::SupportError(Support::SI_ERR_INVALID_OPR),
                                           std::vector<Support::ovrin_wstring>{Support::ovrin_wstring(L"Reset")}));
}
} // namespace ODBC
} // namespace Ovrin
