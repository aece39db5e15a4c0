// ReadFromOutputParamException: its constructors.
#include "DSI/Exceptions/ReadFromOutputParamException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Row and column have no defaults here, so the caller must pass both; a row of -1 stays -1 after
// the cast, the same value CallbackException uses when no row is given.
ReadFromOutputParamException::ReadFromOutputParamException(int in_componentId, const ovrin_wstring& in_msgKey,
                                                           int in_rowNum, int in_colNum)
    : CallbackException(in_componentId, in_msgKey, static_cast<long>(in_rowNum), in_colNum)
{
}

ReadFromOutputParamException::~ReadFromOutputParamException() = default;
} // namespace DSI
} // namespace Ovrin
