// Reading the result of GetCallerIdentity.
#include "kiv-vrel/model/GetCallerIdentityResult.h"

#include "kiv-vrel/model/VrelResultReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
GetCallerIdentityResult&
GetCallerIdentityResult::operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result)
{
    ReadVrelResult(result.GetPayload(), "GetCallerIdentityResult", "Kiv::Vrel::Model::GetCallerIdentityResult", *this,
                   m_responseMetadata);
    return *this;
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
