// StateUtilities: the SQLSTATEs and origins an application reads for a diagnostic state: ODBC 3.x, the map to
// ODBC 2.x, and whether ODBC itself defines a state.
#pragma once

#include "Support/DiagState.h"
#include "Support/SQLState.h"

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}

namespace ODBC
{
/// Constant tables only; every operation is safe from any thread and never fails.
class StateUtilities
{
public:
    /// The number of pairs of the ODBC 3.x to 2.x map.
    static constexpr int MAP_SIZE = 116;

    static Support::SQLState GetODBC3xState(const Support::DiagState& in_state);

    /// The 2.x SQLSTATE paired with the 3.x one; one the map does not hold is returned unchanged.
    static Support::SQLState ConvertODBC3xTo2xState(const Support::SQLState& in_state);

    /// "ODBC 3.0" for the class "IM", else "ISO 9075". An unset SQLSTATE is a contract violation.
    static const Support::ovrin_wstring& GetClassOrigin(const Support::SQLState& in_state);

    /// "ODBC 3.0" for the states ODBC itself defines, else "ISO 9075" (also outside 0 to 106).
    static const Support::ovrin_wstring& GetSubclassOrigin(const Support::DiagState& in_state);

    static bool IsStateODBCSpecific(const Support::DiagState& in_state);

    static const Support::ovrin_wstring& ODBC_3_ORIGIN();
    static const Support::ovrin_wstring& ISO_9075_ORIGIN();
};
} // namespace ODBC
} // namespace Ovrin
