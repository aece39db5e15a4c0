// StatementStateCursor: the layer of the statement with an open cursor (S5 to S7).
#pragma once

#include "ODBC/Statement/StatementState.h"

namespace Ovrin
{
namespace ODBC
{
/// m_isPositioned: the cursor stands on a rowset (SQLGetData reads it).
class StatementStateCursor : public StatementState
{
public:
    ~StatementStateCursor() override;

    StatementState* SQLCancel() override;
    StatementState* SQLCloseCursor() override;
    StateResult SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                 short in_bufferLength, short* out_stringLength, long* out_numeric) override;
    StateResult EndTransaction(short in_completionType, bool in_keepExecuted) override;
    StateResult SQLExecDirectW(wchar_t* in_text, int in_length) override;
    StateResult SQLExecute() override;
    StatementState* SQLFreeStmt(unsigned short in_option) override;
    /// 24000 off a rowset, else the cursor's GetData; no entry record (the statement calls it directly).
    StateResult SQLGetData(unsigned short in_column, short in_cType, void* out_target, long in_bufferLength,
                           long* out_indicator) override;
    void SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength) override;
    StateResult SQLMoreResults() override;
    StateResult SQLPrepareW(wchar_t* in_text, int in_length) override;
    void SQLSetCursorNameW(wchar_t* in_name, short in_length) override;
    StateResult SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType) override;
    void SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length) override;
    StateResult ExecuteCatalogFunction(CatalogFunctionId in_function,
                                       const std::vector<Support::Variant>& in_arguments) override;
    /// 24000 where the cursor may not be abandoned, as the calls answer; else S1.
    StatementState* AfterRefusedText() override;

    /// Closes the cursor, tells the query manager the results are done; S3 when prepared by SQLPrepare (attributes
    /// reverted), else S1. in_applicationClose: the application's SQLCloseCursor or SQLFreeStmt(SQL_CLOSE), whose
    /// frame raises a failure of the result's close once the statement is closed (Statement::KeepCloseFailure);
    /// otherwise the failure is a warning.
    StatementState* CloseCursorState(bool in_applicationClose = false);

protected:
    StatementStateCursor(Statement& in_statement, bool in_isPositioned);

    SQLRETURN DoFetchScroll(short in_orientation, long in_offset);
    SQLRETURN DoExtendedFetch(unsigned short in_orientation, long in_offset, unsigned long* out_rowCount,
                              unsigned short* out_rowStatus);
    /// Asserts that a fetch returned one of the four codes a fetch gives.
    static void CheckFetchResult(SQLRETURN in_rc);

    bool m_isPositioned;
};
} // namespace ODBC
} // namespace Ovrin
