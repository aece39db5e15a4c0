// Reading the result of GetSessionToken.
#include "kiv-vrel/model/GetSessionTokenResult.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RESULT_READER(GetSessionTokenResult, VREL_GET_SESSION_TOKEN_RESULT, "Kiv::Vrel::Model::")
} // namespace Model
} // namespace Vrel
} // namespace Kiv
