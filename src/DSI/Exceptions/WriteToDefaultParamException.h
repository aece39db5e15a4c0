// WriteToDefaultParamException: output was written to a parameter that uses its default value. The row arrives as a
// signed 32-bit number and is widened with its sign.
#pragma once

#include "DSI/Exceptions/CallbackException.h"

namespace Ovrin
{
namespace DSI
{
class WriteToDefaultParamException : public CallbackException
{
public:
    WriteToDefaultParamException(int in_componentId, const Support::ovrin_wstring& in_msgKey, int in_rowNum,
                                 int in_colNum);
    ~WriteToDefaultParamException() override;
};
} // namespace DSI
} // namespace Ovrin
