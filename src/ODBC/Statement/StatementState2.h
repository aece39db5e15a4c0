// StatementState2: the prepared statement whose query produces no result set (S2).
#pragma once

#include "ODBC/Statement/StatementStatePrepared.h"

namespace Ovrin
{
namespace ODBC
{
// Narrows the prepared layer for a query without a result set: describing a column is refused, and
// of the column attributes SQL_DESC_COUNT alone is answered. StatementState3 is its counterpart
// for queries with columns, and SQLPrepareW of the later states chooses between the two.
class StatementState2 : public StatementStatePrepared
{
public:
    explicit StatementState2(Statement& in_statement);
    ~StatementState2() override;

    StateResult SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                 short in_bufferLength, short* out_stringLength, long* out_numeric) override;
    void SQLDescribeColW(unsigned short in_column, wchar_t* out_name, short in_bufferLength, short* out_nameLength,
                         short* out_dataType, unsigned long* out_columnSize, short* out_decimalDigits,
                         short* out_nullable) override;
    StateResult SQLExecute() override;
};
} // namespace ODBC
} // namespace Ovrin
