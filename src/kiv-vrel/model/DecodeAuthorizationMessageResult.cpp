// Reading the result of DecodeAuthorizationMessage.
#include "kiv-vrel/model/DecodeAuthorizationMessageResult.h"

#include "kiv-vrel/model/VrelResultReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
DecodeAuthorizationMessageResult&
DecodeAuthorizationMessageResult::operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result)
{
    ReadVrelResult(result.GetPayload(), "DecodeAuthorizationMessageResult",
                   "Kiv::Vrel::Model::DecodeAuthorizationMessageResult", *this, m_responseMetadata);
    return *this;
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
