// OutputParameterSet: the output sources made from the IPD.
#include "ODBC/QueryManager/OutputParameterSet.h"

namespace Ovrin
{
namespace ODBC
{
OutputParameterSet::OutputParameterSet(ImplParamDescriptor& in_ipd, std::uint16_t in_numParams)
    : ParameterSet(in_numParams)
{
    AddSources(in_ipd, false);
}

OutputParameterSet::~OutputParameterSet() = default;
OutputParameterSet::OutputParameterSet(OutputParameterSet&&) noexcept = default;
} // namespace ODBC
} // namespace Ovrin
