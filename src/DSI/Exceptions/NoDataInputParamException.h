// NoDataInputParamException: input data was read from a parameter that has none here (pushed or default); no row or
// column.
#pragma once

#include "DSI/Exceptions/CallbackException.h"

namespace Ovrin
{
namespace DSI
{
class NoDataInputParamException : public CallbackException
{
public:
    NoDataInputParamException(int in_componentId, const Support::ovrin_wstring& in_msgKey);
    ~NoDataInputParamException() override;
};
} // namespace DSI
} // namespace Ovrin
