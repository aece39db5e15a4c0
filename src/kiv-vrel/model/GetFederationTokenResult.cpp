// Reading the result of GetFederationToken.
#include "kiv-vrel/model/GetFederationTokenResult.h"

#include "kiv-vrel/model/VrelResultReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
GetFederationTokenResult&
GetFederationTokenResult::operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result)
{
    ReadVrelResult(result.GetPayload(), "GetFederationTokenResult", "Kiv::Vrel::Model::GetFederationTokenResult", *this,
                   m_responseMetadata);
    return *this;
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
