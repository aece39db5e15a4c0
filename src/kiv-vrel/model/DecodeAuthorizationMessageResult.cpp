// Reading the result of DecodeAuthorizationMessage.
#include "kiv-vrel/model/DecodeAuthorizationMessageResult.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RESULT_READER(DecodeAuthorizationMessageResult, VREL_DECODE_AUTHORIZATION_MESSAGE_RESULT, "Kiv::Vrel::Model::")
} // namespace Model
} // namespace Vrel
} // namespace Kiv
