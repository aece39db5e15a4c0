// MemODBCSemantics: the strict orientation by connection switch, and the parameter and column hooks.
#include "MemODBCSemantics.h"

#include "DSI/Client/IColumn.h"
#include "DSI/IStatement.h"
#include "MemConnection.h"
#include "MemMessageKeys.h"
#include "MemStatement.h"
#include "Support/DiagState.h"
#include "Support/IWarningListener.h"
#include "Support/MessageKey.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace MemoryDriver
{
namespace
{
/// The test driver's own statement, or null for another driver's.
MemStatement* AsMemStatement(DSI::IStatement* in_statement)
{
    return dynamic_cast<MemStatement*>(in_statement);
}

/// A hook's journal line: its name and its arguments separated by blanks.
template <typename... Args> std::string HookCall(const char* in_name, const Args&... in_args)
{
    std::string line = in_name;
    ((line += " " + std::to_string(in_args)), ...);
    return line;
}

/// True when the statement's connection asks the hooks to act.
bool HooksAct(const MemStatement& in_statement)
{
    return in_statement.GetMemConnection().GetSettings().semanticsHooks;
}
} // namespace

MemODBCSemantics::~MemODBCSemantics() = default;

bool MemODBCSemantics::StrictFowardOnlyCursorOrientation(DSI::IConnection& in_connection)
{
    const MemConnection* connection = dynamic_cast<const MemConnection*>(&in_connection);
    return !connection || connection->GetSettings().strictOrientation;
}
Support::ovrin_wstring MemODBCSemantics::GetFilterForNullCatalog(DSI::DSIMetadataTableID in_tableId,
                                                                 DSI::IStatement& in_statement)
{
    const MemConnection* connection = dynamic_cast<const MemConnection*>(in_statement.GetParentConnection());
    if (connection && !connection->GetSettings().nullCatalogFilter.empty())
        return Support::ovrin_wstring::CreateFromUTF8(connection->GetSettings().nullCatalogFilter);
    return DSI::ODBCSemantics::GetFilterForNullCatalog(in_tableId, in_statement);
}

void MemODBCSemantics::SqlBindParameterPreHook(DSI::IStatement* in_statement, unsigned short& io_parameter,
                                               short& io_ioType, short& io_cType, short& io_sqlType,
                                               unsigned long& io_columnSize, short& io_decimalDigits, void*& io_value,
                                               long& io_bufferLength, long*& io_indicator)
{
    MemStatement* statement = AsMemStatement(in_statement);
    if (!statement)
        return;
    statement->NoteCall(HookCall("SqlBindParameterPreHook", io_parameter, io_ioType, io_cType, io_sqlType,
                                 io_columnSize, io_decimalDigits, nullptr != io_value, io_bufferLength,
                                 nullptr != io_indicator));
    if (HooksAct(*statement) && SQL_VARCHAR == io_sqlType && 0 == io_columnSize)
        io_columnSize = 255;
}

void MemODBCSemantics::SqlBindParameterPostHook(DSI::IStatement* in_statement, unsigned short in_parameter,
                                                short in_parameterType, short in_cType, short in_sqlType,
                                                unsigned long in_columnSize, short in_decimalDigits,
                                                bool in_valueIsNull, long in_bufferLength,
                                                Support::SqlTypeMetadata* in_sqlMetadata,
                                                Support::SqlCTypeMetadata* in_cMetadata)
{
    MemStatement* statement = AsMemStatement(in_statement);
    if (!statement)
        return;
    statement->NoteCall(
        HookCall("SqlBindParameterPostHook", in_parameter, in_parameterType, in_cType, in_sqlType, in_columnSize,
                 in_decimalDigits, in_valueIsNull, in_bufferLength, in_sqlMetadata ? in_sqlMetadata->GetSqlType() : 0,
                 in_sqlMetadata && in_sqlMetadata->IsUnsigned(), in_cMetadata ? in_cMetadata->GetSqlCType() : 0));
    Support::IWarningListener* listener = statement->GetWarningListener();
    if (HooksAct(*statement) && listener)
    {
        listener->PostWarning(Support::DIAG_GENERAL_WARNING, MEMORY_DRIVER_COMPONENT,
                              Msg::MemoryDriver::MemCommandWarning,
                              Support::MakeMessageParams(Msg::MemoryDriver::MemCommandWarning,
                                                         "bound parameter " + std::to_string(in_parameter)),
                              -1, -1);
    }
}

void MemODBCSemantics::SQLColAttributeNumericPostHook(DSI::IStatement* in_statement, DSI::IColumn* in_column,
                                                      unsigned short in_field, long* io_value)
{
    MemStatement* statement = AsMemStatement(in_statement);
    if (!statement)
        return;
    Support::ovrin_wstring name;
    if (in_column)
        in_column->GetName(name);
    statement->NoteCall(HookCall("SQLColAttributeNumericPostHook", in_field, io_value ? *io_value : 0) + " " +
                        name.GetAsUTF8());
    if (HooksAct(*statement) && io_value && SQL_DESC_DISPLAY_SIZE == in_field)
        *io_value += 1000;
}

void MemODBCSemantics::OnSqlDescribeParamReturnsZeroSize(DSI::IStatement& in_statement)
{
    if (MemStatement* statement = AsMemStatement(&in_statement))
        statement->NoteCall("OnSqlDescribeParamReturnsZeroSize");
}

void MemODBCSemantics::SQLDescribeParamPostHook(DSI::IStatement& in_statement, unsigned short in_parameter,
                                                short* io_dataType, unsigned long* io_size, short* io_decimalDigits,
                                                short* io_nullable, const Support::SqlTypeMetadata& in_ipdType)
{
    MemStatement* statement = AsMemStatement(&in_statement);
    if (!statement)
        return;
    statement->NoteCall(HookCall("SQLDescribeParamPostHook", in_parameter, io_dataType ? *io_dataType : -1,
                                 io_size ? *io_size : 0, io_decimalDigits ? *io_decimalDigits : -1,
                                 io_nullable ? *io_nullable : -1, in_ipdType.GetSqlType()));
    if (HooksAct(*statement) && io_nullable)
        *io_nullable = SQL_NULLABLE_UNKNOWN;
}

void MemODBCSemantics::SqlGetDataPreHook(DSI::IStatement& in_statement, unsigned short in_column,
                                         const Support::SqlTypeMetadata* in_columnType, Support::SqlCData* io_target)
{
    MemStatement* statement = AsMemStatement(&in_statement);
    if (!statement || !io_target)
        return;
    Support::SqlCTypeMetadata& target = *io_target->GetMetadata();
    statement->NoteCall(HookCall("SqlGetDataPreHook", in_column, in_columnType ? in_columnType->GetSqlType() : 0,
                                 target.GetSqlCType(), target.GetOctetLength()));
    constexpr std::int64_t CAP = 8;
    if (HooksAct(*statement) && (target.IsAnyCharacterType() || target.IsBinaryType()) && target.GetOctetLength() > CAP)
        target.SetOctetLength(CAP);
}

bool MemODBCSemantics::FetchAndConvertExtraDataToComputeConvertedLength(DSI::FetchAndConvertContext in_context,
                                                                        const Support::SqlTypeMetadata& in_type)
{
    return !m_hooksAct && DSI::ODBCSemantics::FetchAndConvertExtraDataToComputeConvertedLength(in_context, in_type);
}
} // namespace MemoryDriver
} // namespace Ovrin
