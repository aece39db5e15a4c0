// BadStateException: its constructors.
#include "DSI/Exceptions/BadStateException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Hands component, key and position to CallbackException, which adds DIAG_GENERAL_ERROR; no
// component is assumed, so the caller must name the one the key belongs to.
BadStateException::BadStateException(int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum, int in_colNum)
    : CallbackException(in_componentId, in_msgKey, in_rowNum, in_colNum)
{
}

BadStateException::~BadStateException() = default;
} // namespace DSI
} // namespace Ovrin
