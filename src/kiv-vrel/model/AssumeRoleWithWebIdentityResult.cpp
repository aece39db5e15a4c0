// Reading the result of AssumeRoleWithWebIdentity.
#include "kiv-vrel/model/AssumeRoleWithWebIdentityResult.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RESULT_READER(AssumeRoleWithWebIdentityResult, VREL_ASSUME_ROLE_WITH_WEB_IDENTITY_RESULT, "Kiv::Vrel::Model::")
} // namespace Model
} // namespace Vrel
} // namespace Kiv
