// The name and SQLSTATE tables of DiagState, expanded from DiagStates.def.
#include "Support/DiagState.h"

#include "Support/Assertions.h"

namespace Ovrin
{
namespace Support
{
namespace
{
// Uses the state number as an index into one constant table of names, SQLSTATE texts and ODBC
// flags. Table and enumeration both expand DiagStates.def, so row order matches enumerator values,
// and compile-time checks stop a build whose row count or ODBC 3.x text lengths are off. The
// lookups share one range test; for a number outside the table ToString raises, while the others
// return null or false.
struct DiagStateRow
{
    const char* name;
    const char* sqlState3x;
    const char* sqlState2x;
    bool odbcSpecific;
};

constexpr DiagStateRow DIAG_STATE_ROWS[] = {
#define DIAG_STATE(NAME, SQLSTATE_3X, SQLSTATE_2X, ODBC_SPECIFIC) {#NAME, SQLSTATE_3X, SQLSTATE_2X, ODBC_SPECIFIC},
#include "Support/DiagStates.def"
};

static_assert(sizeof(DIAG_STATE_ROWS) / sizeof(DIAG_STATE_ROWS[0]) == DIAG_STATE_COUNT, "one row per state");

// The unsigned cast folds both bounds into one comparison: -1 becomes 4294967295, which is not
// below 107.
constexpr bool IsValid(DiagState in_state)
{
    return static_cast<std::uint32_t>(in_state) < static_cast<std::uint32_t>(DIAG_STATE_COUNT);
}

constexpr bool SqlStatesAreFiveCharacters()
{
    for (const DiagStateRow& row : DIAG_STATE_ROWS)
    {
        int n = 0;
        while (row.sqlState3x[n])
            ++n;
        if (n != 5)
            return false;
    }
    return true;
}
static_assert(SqlStatesAreFiveCharacters(), "every SQLSTATE has five characters");
} // namespace

const char* ToString(DiagState in_state)
{
    if (DIAG_INVALID == in_state)
        return "DIAG_INVALID";
    if (!IsValid(in_state))
        OVRIN_THROW_INVALID_ENUM(in_state);
    return DIAG_STATE_ROWS[in_state].name;
}

const char* GetSQLStateText(DiagState in_state)
{
    return IsValid(in_state) ? DIAG_STATE_ROWS[in_state].sqlState3x : nullptr;
}

const char* GetODBC2xSQLStateText(DiagState in_state)
{
    return IsValid(in_state) ? DIAG_STATE_ROWS[in_state].sqlState2x : nullptr;
}

bool IsODBCSpecificState(DiagState in_state)
{
    return IsValid(in_state) && DIAG_STATE_ROWS[in_state].odbcSpecific;
}
} // namespace Support
} // namespace Ovrin
