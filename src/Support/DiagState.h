// DiagState: the diagnostic state of every failure and warning, one per ODBC 3.x SQLSTATE.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// The states of DiagStates.def in SQLSTATE order (0 to 106); DIAG_INVALID (-1) means no state.
enum DiagState : std::int32_t
{
    DIAG_INVALID = -1,
#define DIAG_STATE(NAME, SQLSTATE_3X, SQLSTATE_2X, ODBC_SPECIFIC) NAME,
#include "Support/DiagStates.def"
    DIAG_STATE_COUNT
};

static_assert(DIAG_STATE_COUNT == 107, "ODBC 3.x defines 107 driver diagnostic states");

/// The enumerator name ("DIAG_GENERAL_ERROR"); "DIAG_INVALID" for -1. Outside the enumeration: the assertion
/// exception.
const char* ToString(DiagState in_state);

/// The ODBC 3.x SQLSTATE text of a valid state (five characters); null outside 0 to 106.
const char* GetSQLStateText(DiagState in_state);

/// The ODBC 2.x SQLSTATE that a state's ODBC 3.x SQLSTATE maps to; null when it maps to nothing (kept unchanged)
/// or the state is invalid.
const char* GetODBC2xSQLStateText(DiagState in_state);

/// Whether ODBC itself (not ISO SQL) defines the state; false outside 0 to 106.
bool IsODBCSpecificState(DiagState in_state);
} // namespace Support
} // namespace Ovrin
