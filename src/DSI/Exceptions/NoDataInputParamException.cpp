// NoDataInputParamException: its constructors.
#include "DSI/Exceptions/NoDataInputParamException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Gives CallbackException no position, so that constructor's default of -1 applies to both row and
// column; the state DIAG_GENERAL_ERROR is set there too.
NoDataInputParamException::NoDataInputParamException(int in_componentId, const ovrin_wstring& in_msgKey)
    : CallbackException(in_componentId, in_msgKey)
{
}

NoDataInputParamException::~NoDataInputParamException() = default;
} // namespace DSI
} // namespace Ovrin
