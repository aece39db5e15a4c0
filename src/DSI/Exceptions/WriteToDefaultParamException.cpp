// WriteToDefaultParamException: its constructors.
#include "DSI/Exceptions/WriteToDefaultParamException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// CallbackException takes the row as a long, hence the cast; long is at least as wide as int, so
// every row keeps its value, for example 7 or -1.
WriteToDefaultParamException::WriteToDefaultParamException(int in_componentId, const ovrin_wstring& in_msgKey,
                                                           int in_rowNum, int in_colNum)
    : CallbackException(in_componentId, in_msgKey, static_cast<long>(in_rowNum), in_colNum)
{
}

WriteToDefaultParamException::~WriteToDefaultParamException() = default;
} // namespace DSI
} // namespace Ovrin
