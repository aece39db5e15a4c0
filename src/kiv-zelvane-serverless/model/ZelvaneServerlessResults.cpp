// The readers of the results that the operation table makes.
#include "kiv-zelvane-serverless/model/ZelvaneServerlessResults.h"

#include "kiv-sdk-core/utils/json/JsonRecordReader.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
#define ZVS_RESULT_READER_Own(NAME, RESULT_MEMBERS)
#define ZVS_RESULT_READER_Generated(NAME, RESULT_MEMBERS) KIV_JSON_RESULT_READER(NAME##Result, RESULT_MEMBERS)
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) ZVS_RESULT_READER_##CLASSES(NAME, RESULT_MEMBERS)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
#undef ZVS_RESULT_READER_Own
#undef ZVS_RESULT_READER_Generated
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
