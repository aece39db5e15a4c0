// Reading the result of AssumeRoleWithWebIdentity.
#include "kiv-vrel/model/AssumeRoleWithWebIdentityResult.h"

#include "kiv-vrel/model/VrelResultReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
AssumeRoleWithWebIdentityResult&
AssumeRoleWithWebIdentityResult::operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result)
{
    ReadVrelResult(result.GetPayload(), "AssumeRoleWithWebIdentityResult",
                   "Kiv::Vrel::Model::AssumeRoleWithWebIdentityResult", *this, m_responseMetadata);
    return *this;
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
