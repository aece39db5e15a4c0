// MemODBCSemantics: the in-memory test driver's ODBC-layer hooks: the defaults, with the forward-only cursor's strict
// orientation and the catalog standing for a null catalog argument taken from the connection's switches; the
// parameter and column hooks note their arguments in the statement's journal and, with the "SemanticsHooks" switch,
// act (README).
#pragma once

#include "DSI/ODBCSemantics.h"

namespace Ovrin
{
namespace MemoryDriver
{
class MemODBCSemantics : public DSI::ODBCSemantics
{
public:
    /// in_hooksAct: the "SemanticsHooks" switch of the ini file's section, for the hooks that get no connection.
    explicit MemODBCSemantics(bool in_hooksAct = false) : m_hooksAct(in_hooksAct) {}
    ~MemODBCSemantics() override;

    /// The switch of a memory-driver connection; true for any other connection.
    bool StrictFowardOnlyCursorOrientation(DSI::IConnection& in_connection) override;

    /// The "NullCatalogFilter" switch of the statement's memory-driver connection when it is set; else the default
    /// (the current catalog).
    Support::ovrin_wstring GetFilterForNullCatalog(DSI::DSIMetadataTableID in_tableId,
                                                   DSI::IStatement& in_statement) override;

    /// Acting: a SQL_VARCHAR parameter bound with column size 0 gets column size 255.
    void SqlBindParameterPreHook(DSI::IStatement* in_statement, unsigned short& io_parameter, short& io_ioType,
                                 short& io_cType, short& io_sqlType, unsigned long& io_columnSize,
                                 short& io_decimalDigits, void*& io_value, long& io_bufferLength,
                                 long*& io_indicator) override;

    /// Acting: posts the warning "MemCommandWarning" (01000) "bound parameter <n>" on the statement.
    void SqlBindParameterPostHook(DSI::IStatement* in_statement, unsigned short in_parameter, short in_parameterType,
                                  short in_cType, short in_sqlType, unsigned long in_columnSize, short in_decimalDigits,
                                  bool in_valueIsNull, long in_bufferLength, Support::SqlTypeMetadata* in_sqlMetadata,
                                  Support::SqlCTypeMetadata* in_cMetadata) override;

    /// Acting: SQL_DESC_DISPLAY_SIZE answers 1000 more.
    void SQLColAttributeNumericPostHook(DSI::IStatement* in_statement, DSI::IColumn* in_column, unsigned short in_field,
                                        long* io_value) override;

    /// Noted only.
    void OnSqlDescribeParamReturnsZeroSize(DSI::IStatement& in_statement) override;

    /// Acting: the nullable answer becomes SQL_NULLABLE_UNKNOWN.
    void SQLDescribeParamPostHook(DSI::IStatement& in_statement, unsigned short in_parameter, short* io_dataType,
                                  unsigned long* io_size, short* io_decimalDigits, short* io_nullable,
                                  const Support::SqlTypeMetadata& in_ipdType) override;

    /// Acting: a character or binary target takes at most 8 bytes of the application's buffer.
    void SqlGetDataPreHook(DSI::IStatement& in_statement, unsigned short in_column,
                           const Support::SqlTypeMetadata* in_columnType, Support::SqlCData* io_target) override;

    /// Acting (the ini file's switch: the hook knows no connection): false, so a bound value that does not fit and
    /// whose length the source cannot tell reports SQL_NO_TOTAL. Otherwise the default.
    bool FetchAndConvertExtraDataToComputeConvertedLength(DSI::FetchAndConvertContext in_context,
                                                          const Support::SqlTypeMetadata& in_type) override;

private:
    const bool m_hooksAct;
};
} // namespace MemoryDriver
} // namespace Ovrin
