// WriteToInputParamException: its constructors.
#include "DSI/Exceptions/WriteToInputParamException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Leaves the state to CallbackException, which sets DIAG_GENERAL_ERROR, so one handler for that
// base also catches this error; row and column must both be given.
WriteToInputParamException::WriteToInputParamException(int in_componentId, const ovrin_wstring& in_msgKey,
                                                       int in_rowNum, int in_colNum)
    : CallbackException(in_componentId, in_msgKey, static_cast<long>(in_rowNum), in_colNum)
{
}

WriteToInputParamException::~WriteToInputParamException() = default;
} // namespace DSI
} // namespace Ovrin
