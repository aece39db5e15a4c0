// OutputParameterSet: the output side of a parameter set: the sources of the parameters the driver writes output values
// into.
#pragma once

#include "ODBC/QueryManager/ParameterSet.h"

namespace Ovrin
{
namespace ODBC
{
class ImplParamDescriptor;

class OutputParameterSet : public ParameterSet
{
public:
    /// SQL_PARAM_INPUT_OUTPUT and SQL_PARAM_OUTPUT parameters among the first n of the IPD, each source over a copy of
    /// its record.
    OutputParameterSet(ImplParamDescriptor& in_ipd, std::uint16_t in_numParams);
    ~OutputParameterSet() override;
    OutputParameterSet(OutputParameterSet&&) noexcept;
};
} // namespace ODBC
} // namespace Ovrin
