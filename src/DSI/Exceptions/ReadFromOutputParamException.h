// ReadFromOutputParamException: input data was read from an output-only parameter. The row arrives as a signed 32-bit
// number and is widened with its sign.
#pragma once

#include "DSI/Exceptions/CallbackException.h"

namespace Ovrin
{
namespace DSI
{
class ReadFromOutputParamException : public CallbackException
{
public:
    ReadFromOutputParamException(int in_componentId, const Support::ovrin_wstring& in_msgKey, int in_rowNum,
                                 int in_colNum);
    ~ReadFromOutputParamException() override;
};
} // namespace DSI
} // namespace Ovrin
