// InputParameterSet: the input sources made from the IPD.
#include "ODBC/QueryManager/InputParameterSet.h"

namespace Ovrin
{
namespace ODBC
{
InputParameterSet::InputParameterSet(ImplParamDescriptor& in_ipd, std::uint16_t in_numParams)
    : ParameterSet(in_numParams)
{
    AddSources(in_ipd, true);
}

InputParameterSet::~InputParameterSet() = default;
InputParameterSet::InputParameterSet(InputParameterSet&&) noexcept = default;
} // namespace ODBC
} // namespace Ovrin
