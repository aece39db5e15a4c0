// StatementStatePrepared: the layer of the prepared statement (S2, S3).
#pragma once

#include "ODBC/Statement/StatementState.h"

namespace Ovrin
{
namespace ODBC
{
/// Entering sets the prepared-by-SQLPrepare flag.
class StatementStatePrepared : public StatementState
{
public:
    ~StatementStatePrepared() override;

    void SQLDescribeParam(unsigned short in_parameter, short* out_dataType, unsigned long* out_size,
                          short* out_decimalDigits, short* out_nullable) override;
    StateResult EndTransaction(short in_completionType, bool in_keepExecuted) override;
    StateResult SQLExecDirectW(wchar_t* in_text, int in_length) override;
    StateResult SQLFetch() override;
    StateResult SQLFetchScroll(short in_orientation, long in_offset) override;
    StateResult SQLGetData(unsigned short in_column, short in_cType, void* out_target, long in_bufferLength,
                           long* out_indicator) override;
    void SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength) override;
    StateResult SQLMoreResults() override;
    StateResult SQLPrepareW(wchar_t* in_text, int in_length) override;
    void SQLRowCount(long* out_count) override;
    StateResult SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType) override;
    void SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length) override;
    StateResult ExecuteCatalogFunction(CatalogFunctionId in_function,
                                       const std::vector<Support::Variant>& in_arguments) override;

protected:
    explicit StatementStatePrepared(Statement& in_statement);

    /// The next state after an execution of the prepared query (R7); in_preparedState is 2 or 3.
    StateResult AfterExecute(SQLRETURN in_rc, int in_preparedState);
};
} // namespace ODBC
} // namespace Ovrin
