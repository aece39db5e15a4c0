// InfoTypes: the type in which SQLGetInfo answers each information type of InfoTypes.def.
#pragma once

#include "Support/AttributeData.h"

namespace Ovrin
{
namespace ODBC
{
class InfoTypes
{
public:
    /// The answer type of the information type; a type without one raises ErrorException DIAG_GENERAL_ERROR
    /// "InvalidGetInfoField".
    static Support::AttributeType GetInfoSqlType(unsigned short in_infoType);

    /// Whether the information type is answered as text; false for a type without an answer type.
    static bool IsStringInfoType(unsigned short in_infoType);
};
} // namespace ODBC
} // namespace Ovrin
