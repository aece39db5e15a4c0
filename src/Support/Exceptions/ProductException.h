// ProductException: a failure of files, threads and configuration: DIAG_GENERAL_ERROR, row and column -1.
#pragma once

#include "Support/ErrorException.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class ProductException : public ErrorException
{
public:
    explicit ProductException(const ovrin_wstring& in_msgKey);
    explicit ProductException(const LocalizableDiagnostic& in_diagnostic);
    ~ProductException() override;
};
} // namespace Support
} // namespace Ovrin
