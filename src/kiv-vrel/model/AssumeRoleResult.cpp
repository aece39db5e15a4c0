// Reading the result of AssumeRole.
#include "kiv-vrel/model/AssumeRoleResult.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RESULT_READER(AssumeRoleResult, VREL_ASSUME_ROLE_RESULT, "Kiv::Vrel::Model::")
} // namespace Model
} // namespace Vrel
} // namespace Kiv
