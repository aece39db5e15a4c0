// ConnectionAttributesInfo: the refusal of an unknown attribute.
#include "ODBC/Attributes/ConnectionAttributesInfo.h"

#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"

namespace Ovrin
{
namespace ODBC
{
Support::AttributeType ConnectionAttributesInfo::GetAttributeType(int in_attribute) const
{
    const ConnectionAttributeRow* row = FindRow(in_attribute);
    if (!row)
        throw ODBCInternalException(Msg::ODBC::UnknownAttribute);
    return row->type;
}
} // namespace ODBC
} // namespace Ovrin
