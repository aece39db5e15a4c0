// CallbackException: its constructors.
#include "DSI/Exceptions/CallbackException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Fixes the state in each form, so callers and derived classes choose only the message and its
// position. The class derives from ErrorException directly, so a handler for DSIException does not
// catch it.
CallbackException::CallbackException(int in_componentId, const ovrin_wstring& in_msgKey, long in_rowNum, int in_colNum)
    : ErrorException(DIAG_GENERAL_ERROR, in_componentId, in_msgKey, in_rowNum, in_colNum)
{
}

CallbackException::CallbackException(int in_componentId, const ovrin_wstring& in_msgKey,
                                     const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum)
    : ErrorException(DIAG_GENERAL_ERROR, in_componentId, in_msgKey, in_msgParams, in_rowNum, in_colNum)
{
}

// No component id is passed beside the diagnostic, because the diagnostic brings its own.
CallbackException::CallbackException(const LocalizableDiagnostic& in_diagnostic, long in_rowNum, int in_colNum)
    : ErrorException(DIAG_GENERAL_ERROR, in_diagnostic, in_rowNum, in_colNum)
{
}

CallbackException::~CallbackException() = default;
} // namespace DSI
} // namespace Ovrin
