// Reading the result of GetAccessKeyInfo.
#include "kiv-vrel/model/GetAccessKeyInfoResult.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RESULT_READER(GetAccessKeyInfoResult, VREL_GET_ACCESS_KEY_INFO_RESULT, "Kiv::Vrel::Model::")
} // namespace Model
} // namespace Vrel
} // namespace Kiv
