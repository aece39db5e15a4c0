// InvalidCatalogException: its constructors.
#include "DSI/Exceptions/InvalidCatalogException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Passes the caller's component, key and parameters on with the state fixed. It derives from
// ErrorException directly, so handlers for DSIException or CallbackException do not catch it.
InvalidCatalogException::InvalidCatalogException(int in_componentId, const ovrin_wstring& in_msgKey,
                                                 const std::vector<ovrin_wstring>& in_msgParams)
    : ErrorException(DIAG_INVALID_CATALOG_NAME, in_componentId, in_msgKey, in_msgParams)
{
}

InvalidCatalogException::~InvalidCatalogException() = default;
} // namespace DSI
} // namespace Ovrin
