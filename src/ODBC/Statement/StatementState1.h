// StatementState1: the allocated statement (S1): no query, no cursor.
#pragma once

#include "ODBC/Statement/StatementState.h"

namespace Ovrin
{
namespace ODBC
{
class StatementState1 : public StatementState
{
public:
    explicit StatementState1(Statement& in_statement);
    ~StatementState1() override;
};
} // namespace ODBC
} // namespace Ovrin
