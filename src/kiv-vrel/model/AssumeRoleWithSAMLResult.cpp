// Reading the result of AssumeRoleWithSAML.
#include "kiv-vrel/model/AssumeRoleWithSAMLResult.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RESULT_READER(AssumeRoleWithSAMLResult, VREL_ASSUME_ROLE_WITH_S_A_M_L_RESULT, "Kiv::Vrel::Model::")
} // namespace Model
} // namespace Vrel
} // namespace Kiv
