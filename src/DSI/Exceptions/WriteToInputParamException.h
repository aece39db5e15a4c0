// WriteToInputParamException: output was written to an input-only parameter. The row arrives as a signed 32-bit number
// and is widened with its sign.
#pragma once

#include "DSI/Exceptions/CallbackException.h"

namespace Ovrin
{
namespace DSI
{
class WriteToInputParamException : public CallbackException
{
public:
    WriteToInputParamException(int in_componentId, const Support::ovrin_wstring& in_msgKey, int in_rowNum,
                               int in_colNum);
    ~WriteToInputParamException() override;
};
} // namespace DSI
} // namespace Ovrin
