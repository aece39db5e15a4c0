// Reading the result of AssumeRoleWithSAML.
#include "kiv-vrel/model/AssumeRoleWithSAMLResult.h"

#include "kiv-vrel/model/VrelResultReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
AssumeRoleWithSAMLResult&
AssumeRoleWithSAMLResult::operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result)
{
    ReadVrelResult(result.GetPayload(), "AssumeRoleWithSAMLResult", "Kiv::Vrel::Model::AssumeRoleWithSAMLResult", *this,
                   m_responseMetadata);
    return *this;
}
} // namespace Model
} // namespace Vrel
} // namespace Kiv
