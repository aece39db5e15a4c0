// BadColumnException: its constructors.
#include "DSI/Exceptions/BadColumnException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Passes the diagnostic and position unchanged to the DSIException form that sets
// DIAG_GENERAL_ERROR, so the component comes from the diagnostic and is not fixed to DSI_ERROR.
BadColumnException::BadColumnException(const LocalizableDiagnostic& in_diagnostic, long in_rowNum, int in_colNum)
    : DSIException(in_diagnostic, in_rowNum, in_colNum)
{
}

BadColumnException::~BadColumnException() = default;
} // namespace DSI
} // namespace Ovrin
