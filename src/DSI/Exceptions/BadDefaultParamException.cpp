// BadDefaultParamException: its constructors.
#include "DSI/Exceptions/BadDefaultParamException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Forwards a bare key, so the DSIException base pairs it with DSI_ERROR and DIAG_GENERAL_ERROR; a
// key of another component cannot be raised through this class.
BadDefaultParamException::BadDefaultParamException(const ovrin_wstring& in_msgKey, long in_rowNum, int in_colNum)
    : DSIException(in_msgKey, in_rowNum, in_colNum)
{
}

BadDefaultParamException::~BadDefaultParamException() = default;
} // namespace DSI
} // namespace Ovrin
