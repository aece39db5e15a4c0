// OperationCanceledException: a running operation saw its cancel flag; state DIAG_OPER_CANCELED (HY008), no row or
// column.
#pragma once

#include "Support/ErrorException.h"

namespace Ovrin
{
namespace DSI
{
class OperationCanceledException : public Support::ErrorException
{
public:
    OperationCanceledException(int in_componentId, const Support::ovrin_wstring& in_msgKey);
    ~OperationCanceledException() override;
};
} // namespace DSI
} // namespace Ovrin
