// OperationCanceledException: its constructors.
#include "DSI/Exceptions/OperationCanceledException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Adds the fixed state to the caller's component and key; being derived from ErrorException
// directly, a cancellation is not caught by handlers for DSIException or CallbackException.
OperationCanceledException::OperationCanceledException(int in_componentId, const ovrin_wstring& in_msgKey)
    : ErrorException(DIAG_OPER_CANCELED, in_componentId, in_msgKey)
{
}

OperationCanceledException::~OperationCanceledException() = default;
} // namespace DSI
} // namespace Ovrin
