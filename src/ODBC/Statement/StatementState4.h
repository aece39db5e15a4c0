// StatementState4: the executed statement without a cursor (S4).
#pragma once

#include "ODBC/Statement/StatementStateExecuted.h"

namespace Ovrin
{
namespace ODBC
{
// The executed statement that has no rows to read, such as after an update. It can be executed or
// prepared again, while its three fetch methods do nothing but refuse with an invalid cursor
// state. A result set from a repeated execution moves it on to another state.
class StatementState4 : public StatementStateExecuted
{
public:
    explicit StatementState4(Statement& in_statement);
    ~StatementState4() override;

    StateResult SQLExecDirectW(wchar_t* in_text, int in_length) override;
    StateResult SQLExecute() override;
    StateResult SQLExtendedFetch(unsigned short in_orientation, long in_offset, unsigned long* out_rowCount,
                                 unsigned short* out_rowStatus) override;
    StateResult SQLFetch() override;
    StateResult SQLFetchScroll(short in_orientation, long in_offset) override;
    StateResult SQLPrepareW(wchar_t* in_text, int in_length) override;
};
} // namespace ODBC
} // namespace Ovrin
