// BadColumnException: a result was asked for a column number or name it does not have.
#pragma once

#include "DSI/Exceptions/DSIException.h"

namespace Ovrin
{
namespace DSI
{
class BadColumnException : public DSIException
{
public:
    explicit BadColumnException(const Support::LocalizableDiagnostic& in_diagnostic, long in_rowNum = -1,
                                int in_colNum = -1);
    ~BadColumnException() override;
};
} // namespace DSI
} // namespace Ovrin
