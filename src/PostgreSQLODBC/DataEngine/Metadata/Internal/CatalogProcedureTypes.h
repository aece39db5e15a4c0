// Internal: the type expressions of the procedure-columns query, for its return-value and argument branches.
#pragma once

#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"

#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
/// The eight typed columns and TYPE_NAME of one branch, each a complete select-list item; the size, length, digits
/// and radix items come without their trailing ", ".
struct ProcedureTypeExpressions
{
    std::string dataType, typeName, size, length, digits, radix, sqlDataType, datetimeSub, charOctetLength;
};

/// The expressions of the return-value branch (over the function's return type) or of the argument branch (over
/// the inner select's columns), for the settings and the ODBC version.
ProcedureTypeExpressions BuildProcedureTypeExpressions(const CatalogQuerySettings& in_settings, bool in_argumentBranch);
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
