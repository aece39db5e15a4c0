// Reading the result of AssumeRoot.
#include "kiv-vrel/model/AssumeRootResult.h"

#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

namespace Kiv
{
namespace Vrel
{
namespace Model
{
KIV_XML_RESULT_READER(AssumeRootResult, VREL_ASSUME_ROOT_RESULT, "Kiv::Vrel::Model::")
} // namespace Model
} // namespace Vrel
} // namespace Kiv
