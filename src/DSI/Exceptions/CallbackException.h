// CallbackException: a parameter or descriptor callback met a value it cannot accept; state DIAG_GENERAL_ERROR.
#pragma once

#include "Support/ErrorException.h"

namespace Ovrin
{
namespace DSI
{
class CallbackException : public Support::ErrorException
{
public:
    CallbackException(int in_componentId, const Support::ovrin_wstring& in_msgKey, long in_rowNum = -1,
                      int in_colNum = -1);
    CallbackException(int in_componentId, const Support::ovrin_wstring& in_msgKey,
                      const std::vector<Support::ovrin_wstring>& in_msgParams, long in_rowNum = -1, int in_colNum = -1);
    explicit CallbackException(const Support::LocalizableDiagnostic& in_diagnostic, long in_rowNum = -1,
                               int in_colNum = -1);
    ~CallbackException() override;
};
} // namespace DSI
} // namespace Ovrin
