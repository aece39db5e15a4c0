// Reading the result of AssumeRole.
#include "kiv-vrel/model/AssumeRoleResult.h"

#include "kiv-vrel/model/VrelResultReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
AssumeRoleResult& AssumeRoleResult::operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result)
{
    ReadVrelResult(result.GetPayload(), "AssumeRoleResult", "Kiv::Vrel::Model::AssumeRoleResult", *this,
                   m_responseMetadata);
    return *this;
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
