// Reading the result of GetCallerIdentity.
#include "kiv-vrel/model/GetCallerIdentityResult.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RESULT_READER(GetCallerIdentityResult, VREL_GET_CALLER_IDENTITY_RESULT, "Kiv::Vrel::Model::")
} // namespace Model
} // namespace Vrel
} // namespace Kiv
