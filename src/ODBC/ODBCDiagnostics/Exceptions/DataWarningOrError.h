// DataWarningOrError: a warning or an error about one cell (component ODBC_ERROR), posted as the one or the other.
#pragma once

#include "Support/ErrorException.h"

namespace Ovrin
{
namespace ODBC
{
class DataWarningOrError : public Support::ErrorException
{
public:
    DataWarningOrError(bool in_isError, Support::DiagState in_state, const Support::ovrin_wstring& in_msgKey,
                       long in_rowNum, int in_colNum);

    ~DataWarningOrError() override;

    bool IsError() const { return m_isError; }

private:
    bool m_isError;
};
} // namespace ODBC
} // namespace Ovrin
