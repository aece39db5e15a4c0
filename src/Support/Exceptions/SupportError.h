// SupportError: one row of the support error table (diagnostic state and message key of a SupportErrorType).
#pragma once

#include "Support/DiagState.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// The rows of SupportErrors.def; the value is the row index.
enum SupportErrorType : std::int32_t
{
#define SUPPORT_ERROR_ROW(TYPE, DIAG_STATE, MESSAGE_KEY) TYPE,
#include "Support/Exceptions/SupportErrors.def"
    SI_ERR_COUNT,
    SI_ERR_MIN = 0,
    SI_ERR_MAX = SI_ERR_COUNT - 1
};

static_assert(SI_ERR_MAX == 78, "79 support errors");

class SupportError
{
public:
    /// Looks the type up; a type outside the table raises the assertion exception.
    explicit SupportError(SupportErrorType in_errType);

    DiagState GetDiagState() const { return m_diagState; }
    long GetRowNumber() const { return m_rowNumber; }
    int GetColNumber() const { return m_colNumber; }
    const ovrin_wstring& GetMsgKey() const { return m_msgKey; }

private:
    DiagState m_diagState;
    long m_rowNumber;
    int m_colNumber;
    ovrin_wstring m_msgKey;
};
} // namespace Support
} // namespace Ovrin
