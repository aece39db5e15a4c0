// Reading the result of GetSessionToken.
#include "kiv-vrel/model/GetSessionTokenResult.h"

#include "kiv-vrel/model/VrelResultReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
GetSessionTokenResult& GetSessionTokenResult::operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result)
{
    ReadVrelResult(result.GetPayload(), "GetSessionTokenResult", "Kiv::Vrel::Model::GetSessionTokenResult", *this,
                   m_responseMetadata);
    return *this;
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
