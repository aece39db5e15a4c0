// StatementStateAllocated: the layer of the allocated statement (S1): no query.
#pragma once

#include "ODBC/Statement/StatementState.h"

namespace Ovrin
{
namespace ODBC
{
/// Entering drops the query, the data engine and the cursor (and the prepared-by-SQLPrepare flag).
class StatementStateAllocated : public StatementState
{
public:
    // Construction changes the statement itself: it clears the prepared flag and removes the query
    // manager. Anything still needed from the old query must be read before this object is made.
    explicit StatementStateAllocated(Statement& in_statement);
    ~StatementStateAllocated() override;

    StateResult SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                 short in_bufferLength, short* out_stringLength, long* out_numeric) override;
    void SQLDescribeColW(unsigned short in_column, wchar_t* out_name, short in_bufferLength, short* out_nameLength,
                         short* out_dataType, unsigned long* out_columnSize, short* out_decimalDigits,
                         short* out_nullable) override;
    // Succeeds for a commit and a rollback alike and keeps the state. The completion type is not
    // checked here, whereas StatementStateCursor does check it.
    StateResult EndTransaction(short in_completionType, bool in_keepExecuted) override;
    // On an exception the query manager is dropped and the exception passed on, so the caller has
    // to handle it.
    StateResult SQLExecDirectW(wchar_t* in_text, int in_length) override;
    StateResult SQLExecute() override;
    StateResult SQLFetch() override;
    StateResult SQLFetchScroll(short in_orientation, long in_offset) override;
    StateResult SQLGetData(unsigned short in_column, short in_cType, void* out_target, long in_bufferLength,
                           long* out_indicator) override;
    // Refuses SQL_ATTR_ROW_NUMBER and leaves other attributes to StatementState.
    void SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength) override;
    // Reports SQL_NO_DATA without touching the statement.
    StateResult SQLMoreResults() override;
    void SQLNumParams(short* out_count) override;
    void SQLNumResultCols(short* out_count) override;
    void SQLRowCount(long* out_count) override;
    StateResult SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType) override;
    // On success the next state is StatementState5, with the catalog rows ready to be fetched.
    StateResult ExecuteCatalogFunction(CatalogFunctionId in_function,
                                       const std::vector<Support::Variant>& in_arguments) override;
    /// Stays allocated.
    StatementState* AfterRefusedText() override;
};
} // namespace ODBC
} // namespace Ovrin
