// DiagRecord: one diagnostic record of a handle, and its rank.
#pragma once

#include "Support/DiagState.h"
#include "Support/SQLState.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
/// A plain record owned by a manager's record list or its pool.
class DiagRecord
{
public:
    DiagRecord();

    /// The ordering weight from the stored SQLSTATE's class and the state: 1 for an ISO warning, 100 for class
    /// "02", 250 for the transaction states and 200 otherwise, plus 1 for a state ODBC does not define itself.
    void UpdateRank();

    Support::ovrin_wstring m_ownText;            // the record's own copy of its message
    const Support::ovrin_wstring* m_messageText; // m_ownText or the manager's shared truncation text
    std::int64_t m_rowNumber;                    // -1: no row; -2: a parameter set without an application row
    std::int32_t m_columnNumber;                 // -1: no column
    Support::DiagState m_diagState;
    Support::SQLState m_sqlState; // as returned (already 2.x in ODBC 2 mode)
    std::int32_t m_rank;
    std::int32_t m_nativeErrorCode;
};
} // namespace ODBC
} // namespace Ovrin
