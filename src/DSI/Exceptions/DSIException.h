// DSIException: the data-store interface layer's exception (component DSI_ERROR unless a diagnostic says otherwise).
#pragma once

#include "Support/ErrorException.h"

#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSIException : public Support::ErrorException
{
public:
    /// A ready text with its native error code (the flag only selects this form); state DIAG_GENERAL_ERROR.
    DSIException(bool in_preFormatted, const Support::ovrin_wstring& in_text, int in_nativeErrorCode,
                 long in_rowNum = -1, int in_colNum = -1);

    /// A DSI_ERROR key without parameters; state DIAG_GENERAL_ERROR.
    explicit DSIException(const Support::ovrin_wstring& in_msgKey, long in_rowNum = -1, int in_colNum = -1);

    /// A DSI_ERROR key with its parameters and the given state.
    DSIException(Support::DiagState in_state, const Support::ovrin_wstring& in_msgKey,
                 const std::vector<Support::ovrin_wstring>& in_msgParams, long in_rowNum = -1, int in_colNum = -1);

    /// A diagnostic of any component; state DIAG_GENERAL_ERROR, or the given one.
    explicit DSIException(const Support::LocalizableDiagnostic& in_diagnostic, long in_rowNum = -1, int in_colNum = -1);
    DSIException(Support::DiagState in_state, const Support::LocalizableDiagnostic& in_diagnostic, long in_rowNum = -1,
                 int in_colNum = -1);

    ~DSIException() override;
};
} // namespace DSI
} // namespace Ovrin
