// Reading the result of GetAccessKeyInfo.
#include "kiv-vrel/model/GetAccessKeyInfoResult.h"

#include "kiv-vrel/model/VrelResultReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
GetAccessKeyInfoResult& GetAccessKeyInfoResult::operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result)
{
    ReadVrelResult(result.GetPayload(), "GetAccessKeyInfoResult", "Kiv::Vrel::Model::GetAccessKeyInfoResult", *this,
                   m_responseMetadata);
    return *this;
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
