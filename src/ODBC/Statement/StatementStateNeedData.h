// StatementStateNeedData: the layer of the data-at-execution states (S8 to S10).
#pragma once

#include "ODBC/Statement/NeedDataSource.h"
#include "ODBC/Statement/StatementState.h"

namespace Ovrin
{
namespace ODBC
{
/// Everything but SQLCancel, SQLParamData, SQLPutData and SQLGetCursorNameW is refused with HY010 (a cursor
/// attribute of a prepared statement with HY011); an end of a transaction changes nothing.
class StatementStateNeedData : public StatementState
{
public:
    ~StatementStateNeedData() override;

    bool IsNeedDataState() const override;
    void SQLBindCol(unsigned short in_column, short in_cType, void* in_target, long in_bufferLength,
                    long* in_indicator) override;
    void SQLBindParameter(unsigned short in_parameter, short in_ioType, short in_cType, short in_sqlType,
                          unsigned long in_columnSize, short in_decimalDigits, void* in_value, long in_bufferLength,
                          long* in_indicator) override;
    /// Outside a cancelable function the sequence is abandoned (the state of the source); inside, the DSI
    /// statement's OnCancel.
    StatementState* SQLCancel() override;
    StatementState* SQLCloseCursor() override;
    StateResult SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                 short in_bufferLength, short* out_stringLength, long* out_numeric) override;
    void SQLDescribeColW(unsigned short in_column, wchar_t* out_name, short in_bufferLength, short* out_nameLength,
                         short* out_dataType, unsigned long* out_columnSize, short* out_decimalDigits,
                         short* out_nullable) override;
    /// Leaves the sequence as it is, without a record.
    StateResult EndTransaction(short in_completionType, bool in_keepExecuted) override;
    StateResult SQLExecDirectW(wchar_t* in_text, int in_length) override;
    StateResult SQLExecute() override;
    StateResult SQLFetch() override;
    StateResult SQLFetchScroll(short in_orientation, long in_offset) override;
    StatementState* SQLFreeStmt(unsigned short in_option) override;
    StateResult SQLGetData(unsigned short in_column, short in_cType, void* out_target, long in_bufferLength,
                           long* out_indicator) override;
    void SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength) override;
    StateResult SQLMoreResults() override;
    void SQLNumParams(short* out_count) override;
    void SQLNumResultCols(short* out_count) override;
    StateResult SQLPrepareW(wchar_t* in_text, int in_length) override;
    void SQLRowCount(long* out_count) override;
    void SQLSetCursorNameW(wchar_t* in_name, short in_length) override;
    StateResult SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType) override;
    void SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length) override;
    StateResult ExecuteCatalogFunction(CatalogFunctionId in_function,
                                       const std::vector<Support::Variant>& in_arguments) override;
    /// HY010, as the calls answer.
    StatementState* AfterRefusedText() override;

    NeedDataSource GetNeedDataSource() const { return m_needDataSource; }

    /// The state the statement returns to when the sequence is abandoned or fails.
    StatementState* MakeNewLeaveNeedDataState();

protected:
    StatementStateNeedData(Statement& in_statement, NeedDataSource in_source);

    /// Inside the catch block of SQLParamData or SQLPutData: posts the error, abandons the execution and gives the
    /// state of the source with SQL_ERROR.
    StateResult FailSequence(const char* in_function);

    const NeedDataSource m_needDataSource;
};
} // namespace ODBC
} // namespace Ovrin
