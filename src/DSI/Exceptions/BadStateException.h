// BadStateException: a parameter source was used in a state that does not allow it.
#pragma once

#include "DSI/Exceptions/CallbackException.h"

namespace Ovrin
{
namespace DSI
{
class BadStateException : public CallbackException
{
public:
    BadStateException(int in_componentId, const Support::ovrin_wstring& in_msgKey, long in_rowNum = -1,
                      int in_colNum = -1);
    ~BadStateException() override;
};
} // namespace DSI
} // namespace Ovrin
