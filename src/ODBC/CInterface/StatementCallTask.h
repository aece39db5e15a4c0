// StatementCallTask: the task template of the statement functions that carry no string: each class is its
// parameter pack and the statement (or connection) call it makes, given as data in StatementCalls.h.
#pragma once

#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/Driver/HandleLookup.h"
#include "ODBC/Task/ODBCTask.h"

#include <sql.h>

namespace Ovrin
{
namespace ODBC
{
/// CallT gives TaskParameters, FUNCTION_ID, CLASS_NAME, ASYNC_INDEX and Call(Statement&, const TaskParameters&).
/// A posted task keeps a copy of the parameters; its output pointers point into the application's memory, which
/// the application keeps valid until the call completes.
template <typename CallT> class StatementCallTask : public StatementTask<StatementCallTask<CallT>>
{
public:
    using TaskParameters = typename CallT::TaskParameters;
    static constexpr SQLUSMALLINT FUNCTION_ID = CallT::FUNCTION_ID;
    static constexpr const char* CLASS_NAME = CallT::CLASS_NAME;
    static constexpr TaskIndex ASYNC_INDEX = CallT::ASYNC_INDEX;
    static constexpr bool ALWAYS_SYNCHRONOUS = false;
    static constexpr bool HAS_GET_RESULTS = false;

    StatementCallTask(Statement& in_statement, const TaskParameters& in_parameters)
        : StatementTask<StatementCallTask<CallT>>(in_statement), m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(Statement& in_statement, const TaskParameters& in_parameters)
    {
        return CallT::Call(in_statement, in_parameters);
    }
    SQLRETURN RunBody() { return DoSynchronously(this->GetHandle(), m_parameters); }

private:
    TaskParameters m_parameters;
};
} // namespace ODBC
} // namespace Ovrin
