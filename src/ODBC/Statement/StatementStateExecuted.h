// StatementStateExecuted: the layer of the executed statement without a cursor (S4).
#pragma once

#include "ODBC/Statement/StatementState.h"

namespace Ovrin
{
namespace ODBC
{
class StatementStateExecuted : public StatementState
{
public:
    ~StatementStateExecuted() override;

    StateResult SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                 short in_bufferLength, short* out_stringLength, long* out_numeric) override;
    void SQLDescribeColW(unsigned short in_column, wchar_t* out_name, short in_bufferLength, short* out_nameLength,
                         short* out_dataType, unsigned long* out_columnSize, short* out_decimalDigits,
                         short* out_nullable) override;
    StateResult EndTransaction(short in_completionType, bool in_keepExecuted) override;
    StatementState* SQLFreeStmt(unsigned short in_option) override;
    StateResult SQLGetData(unsigned short in_column, short in_cType, void* out_target, long in_bufferLength,
                           long* out_indicator) override;
    void SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength) override;
    StateResult SQLMoreResults() override;
    void SQLSetCursorNameW(wchar_t* in_name, short in_length) override;
    StateResult SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType) override;
    void SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length) override;
    StateResult ExecuteCatalogFunction(CatalogFunctionId in_function,
                                       const std::vector<Support::Variant>& in_arguments) override;

protected:
    explicit StatementStateExecuted(Statement& in_statement);
};
} // namespace ODBC
} // namespace Ovrin
