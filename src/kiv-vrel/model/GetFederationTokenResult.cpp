// Reading the result of GetFederationToken.
#include "kiv-vrel/model/GetFederationTokenResult.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RESULT_READER(GetFederationTokenResult, VREL_GET_FEDERATION_TOKEN_RESULT, "Kiv::Vrel::Model::")
} // namespace Model
} // namespace Vrel
} // namespace Kiv
