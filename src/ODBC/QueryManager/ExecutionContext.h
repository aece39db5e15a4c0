// ExecutionContext: what one execution hands to the driver's Execute: the status set and the input and output
// parameter-set iterators over the execution's parameter sets.
#pragma once

#include "ODBC/QueryManager/InputParamSetIter.h"
#include "ODBC/QueryManager/OutputParamSetIter.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
/// Made once per execution by its context factory, which owns it; the sets and the pre-converted values outlive it.
struct ExecutionContext
{
    /// The input iterator takes the value converter's cached converters over.
    ExecutionContext(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor, const ParameterSets& in_sets,
                     std::uint16_t in_numParams, ParamValueConverter& io_converter,
                     PreConvertedPushedParameterData* in_preConverted)
        : StatusSet(in_statement, in_executor, in_sets),
          InputIter(in_statement, in_numParams, in_sets, io_converter, in_preConverted, &StatusSet),
          OutputIter(in_statement, StatusSet, in_numParams)
    {
    }

    ParameterSetStatusSet StatusSet;
    InputParamSetIter InputIter;
    OutputParamSetIter OutputIter;
};
} // namespace ODBC
} // namespace Ovrin
