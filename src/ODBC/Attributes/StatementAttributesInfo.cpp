// StatementAttributesInfo: the id lists of two kinds, the accepted values, the defaults and the refusals.
#include "ODBC/Attributes/StatementAttributesInfo.h"

#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// The ids of one kind in ascending order (the table's order).
std::vector<int> IdsOfKind(StatementAttributeKind in_kind)
{
    std::vector<int> ids;
    for (const StatementAttributeRow& row : StatementAttributesInfo::ROWS)
    {
        if (in_kind == row.kind)
            ids.push_back(row.id);
    }
    return ids;
}
} // namespace

AttributeType StatementAttributesInfo::GetAttributeType(int in_attribute) const
{
    const StatementAttributeRow* row = FindRow(in_attribute);
    if (!row)
        throw ODBCInternalException(Msg::ODBC::UnknownAttribute);
    return row->type;
}

const std::vector<int>& StatementAttributesInfo::GetODBCOnlyAttributes() const
{
    static const std::vector<int> ids = IdsOfKind(StatementAttributeKind::ODBC_ONLY);
    return ids;
}

const std::vector<int>& StatementAttributesInfo::GetDSIOnlyAttributes() const
{
    static const std::vector<int> ids = IdsOfKind(StatementAttributeKind::DSI_ONLY);
    return ids;
}

bool StatementAttributesInfo::IsValueSupported(int in_attribute, const AttributeData* in_value)
{
    const StatementAttributeRow* row = FindRow(in_attribute);
    if (!row || AcceptedValues::ANY == row->accepted)
        return true;
    return IsValueSupported(in_attribute, in_value->GetUIntNativeValue());
}

bool StatementAttributesInfo::IsValueSupported(int in_attribute, unsigned long in_value)
{
    const StatementAttributeRow* row = FindRow(in_attribute);
    if (!row)
        return true;
    const unsigned long value = in_value;
    switch (row->accepted)
    {
    case AcceptedValues::ZERO:
        return 0 == value;
    case AcceptedValues::ONE:
        return 1 == value;
    case AcceptedValues::ZERO_OR_ONE:
        return value <= 1;
    case AcceptedValues::ANY:
        break;
    }
    return true;
}

void StatementAttributesInfo::ThrowNotImplementedValue(int in_attribute, std::uint64_t in_value)
{
    const StatementAttributeRow* row = FindRow(in_attribute);
    throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::OptionalAttrValNotImplemented,
                         MakeMessageParams(Msg::ODBC::OptionalAttrValNotImplemented,
                                           row ? std::string(row->name) : std::to_string(in_attribute),
                                           std::to_string(in_value)));
}

AutoPtr<AttributeData> StatementAttributesInfo::GetNewODBCSpecDefaultValue(int in_attribute)
{
    const StatementAttributeRow* row = FindRow(in_attribute);
    if (!row || NO_DEFAULT == row->odbcDefault)
        throw ODBCInternalException(Msg::ODBC::ObtainDefaultStmtAttrValueFailed);
    return AutoPtr<AttributeData>(
        AttributeData::MakeNewUIntNativeAttributeData(static_cast<unsigned long>(row->odbcDefault)));
}
} // namespace ODBC
} // namespace Ovrin
