// Reading the result of AssumeRoot.
#include "kiv-vrel/model/AssumeRootResult.h"

#include "kiv-vrel/model/VrelResultReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
AssumeRootResult& AssumeRootResult::operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result)
{
    ReadVrelResult(result.GetPayload(), "AssumeRootResult", "Kiv::Vrel::Model::AssumeRootResult", *this,
                   m_responseMetadata);
    return *this;
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
