// BadDefaultParamException: data was pushed for a parameter that uses its default value (row: the parameter set,
// column: the parameter).
#pragma once

#include "DSI/Exceptions/DSIException.h"

namespace Ovrin
{
namespace DSI
{
class BadDefaultParamException : public DSIException
{
public:
    explicit BadDefaultParamException(const Support::ovrin_wstring& in_msgKey, long in_rowNum = -1, int in_colNum = -1);
    ~BadDefaultParamException() override;
};
} // namespace DSI
} // namespace Ovrin
