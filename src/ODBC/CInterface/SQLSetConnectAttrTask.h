// SQLSetConnectAttrTask: SQLSetConnectAttr and SQLSetConnectAttrW; always run synchronously, never posted.
#pragma once

#include "ODBC/Attributes/ConnectionAttributesInfo.h"
#include "ODBC/Attributes/StatementAttributesInfo.h"
#include "ODBC/CInterface/AnsiStrings.h"
#include "ODBC/CInterface/AsyncConfig.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionAttributes.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/LocalizableString.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <string>

namespace Ovrin
{
namespace ODBC
{
/// The type of a connection attribute as the ANSI exports see it: the standard table's, else the statement table's
/// (a statement attribute set on the connection, as the wide export takes it too), else the connection's custom
/// attribute's; HY092 "InvalidAttrIdent" with the number for one none knows.
inline Support::AttributeType ClassifyConnectionAttribute(Connection& in_connection, SQLINTEGER in_attribute)
{
    if (ConnectionAttributesInfo::s_instance.IsConnectionAttribute(in_attribute))
        return ConnectionAttributesInfo::s_instance.GetAttributeType(in_attribute);
    if (StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute))
        return StatementAttributesInfo::s_instance.GetAttributeType(in_attribute);
    if (in_connection.GetAttributes()->IsCustomAttribute(in_attribute))
        return in_connection.GetAttributes()->GetCustomAttributeType(in_attribute);
    throw Support::ErrorException(
        Support::DIAG_INVALID_ATTR_OPT_IDENT,
        Support::MakeDiagnostic(Msg::ODBC::InvalidAttrIdent,
                                Support::LocalizableString(Support::ovrin_wstring(std::to_string(in_attribute)))));
}

template <bool W> class SQLSetConnectAttrTask
{
public:
    using HandleType = Connection;
    struct TaskParameters
    {
        SQLINTEGER Attribute;
        SQLPOINTER ValuePtr;
        SQLINTEGER StringLength;
    };
    static constexpr SQLUSMALLINT FUNCTION_ID = SQL_API_SQLSETCONNECTATTR;
    static constexpr const char* CLASS_NAME = "SQLSetConnectAttrTask";
    static constexpr TaskIndex ASYNC_INDEX = TaskIndex::SQLSetConnectAttrTask;
    static constexpr bool ALWAYS_SYNCHRONOUS = true;
    static constexpr bool HAS_GET_RESULTS = false;

    static SQLRETURN DoSynchronously(Connection& in_connection, const TaskParameters& in_parameters)
    {
        if constexpr (!W)
        {
            if (Support::ATTR_WSTRING == ClassifyConnectionAttribute(in_connection, in_parameters.Attribute) &&
                in_parameters.ValuePtr)
            {
                AnsiInputString value(static_cast<const SQLCHAR*>(in_parameters.ValuePtr), in_parameters.StringLength,
                                      true);
                return in_connection.SQLSetConnectAttr(in_parameters.Attribute, value.Get(),
                                                       static_cast<SQLINTEGER>(value.GetLength()));
            }
        }
        return in_connection.SQLSetConnectAttr(in_parameters.Attribute, in_parameters.ValuePtr,
                                               in_parameters.StringLength);
    }
};
} // namespace ODBC
} // namespace Ovrin
