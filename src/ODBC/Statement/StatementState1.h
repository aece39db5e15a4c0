// StatementState1: the allocated statement (S1): no query, no cursor.
#pragma once

#include "ODBC/Statement/StatementStateAllocated.h"

namespace Ovrin
{
namespace ODBC
{
class StatementState1 : public StatementStateAllocated
{
public:
    explicit StatementState1(Statement& in_statement);
    ~StatementState1() override;

    /// S2 or S3 by the prepare metadata; (stay, SQL_ERROR) when no transaction could be begun.
    StateResult SQLPrepareW(wchar_t* in_text, int in_length) override;
};
} // namespace ODBC
} // namespace Ovrin
