// StatementState5: the executed statement with a cursor not fetched yet (S5).
#pragma once

#include "ODBC/Statement/StatementStateCursor.h"

namespace Ovrin
{
namespace ODBC
{
class StatementState5 : public StatementStateCursor
{
public:
    /// Opens the cursor of the current result; without one HY000 "NoAvailableResultSet" (the state is not made).
    explicit StatementState5(Statement& in_statement);
    ~StatementState5() override;

    StateResult SQLExtendedFetch(unsigned short in_orientation, long in_offset, unsigned long* out_rowCount,
                                 unsigned short* out_rowStatus) override;
    StateResult SQLFetch() override;
    StateResult SQLFetchScroll(short in_orientation, long in_offset) override;
    void SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength) override;
    StateResult SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType) override;
};
} // namespace ODBC
} // namespace Ovrin
