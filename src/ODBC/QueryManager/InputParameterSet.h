// InputParameterSet: the input side of a parameter set: the sources of the parameters the driver reads values from.
#pragma once

#include "ODBC/QueryManager/ParameterSet.h"

namespace Ovrin
{
namespace ODBC
{
class ImplParamDescriptor;

class InputParameterSet : public ParameterSet
{
public:
    /// SQL_PARAM_INPUT and SQL_PARAM_INPUT_OUTPUT parameters among the first n of the IPD, through the IPD's input
    /// sources.
    InputParameterSet(ImplParamDescriptor& in_ipd, std::uint16_t in_numParams);
    ~InputParameterSet() override;
    InputParameterSet(InputParameterSet&&) noexcept;
};
} // namespace ODBC
} // namespace Ovrin
