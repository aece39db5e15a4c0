// DSIException: the forms of the data-store interface layer's exception.
#include "DSI/Exceptions/DSIException.h"

#include "Support/ComponentId.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Maps each form to an ErrorException constructor, filling in DIAG_GENERAL_ERROR where no state is
// given and DSI_ERROR where the message is a bare key. The unnamed flag here is ignored: the base
// gets a literal true, so passing false still selects the ready-text form.
DSIException::DSIException(bool, const ovrin_wstring& in_text, int in_nativeErrorCode, long in_rowNum, int in_colNum)
    : ErrorException(true, DIAG_GENERAL_ERROR, in_nativeErrorCode, in_text, in_rowNum, in_colNum)
{
}

// The key is always paired with DSI_ERROR; a key of another component needs one of the diagnostic
// forms.
DSIException::DSIException(const ovrin_wstring& in_msgKey, long in_rowNum, int in_colNum)
    : ErrorException(DIAG_GENERAL_ERROR, DSI_ERROR, in_msgKey, in_rowNum, in_colNum)
{
}

DSIException::DSIException(DiagState in_state, const ovrin_wstring& in_msgKey,
                           const std::vector<ovrin_wstring>& in_msgParams, long in_rowNum, int in_colNum)
    : ErrorException(in_state, DSI_ERROR, in_msgKey, in_msgParams, in_rowNum, in_colNum)
{
}

// DSI_ERROR is not added here, since the diagnostic carries its component; BadColumnException
// builds on this form.
DSIException::DSIException(const LocalizableDiagnostic& in_diagnostic, long in_rowNum, int in_colNum)
    : ErrorException(DIAG_GENERAL_ERROR, in_diagnostic, in_rowNum, in_colNum)
{
}

DSIException::DSIException(DiagState in_state, const LocalizableDiagnostic& in_diagnostic, long in_rowNum,
                           int in_colNum)
    : ErrorException(in_state, in_diagnostic, in_rowNum, in_colNum)
{
}

DSIException::~DSIException() = default;
} // namespace DSI
} // namespace Ovrin
