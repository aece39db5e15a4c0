// StatementState6: the cursor fetched with SQLFetch or SQLFetchScroll (S6).
#pragma once

#include "ODBC/Statement/StatementStateCursor.h"

namespace Ovrin
{
namespace ODBC
{
class StatementState6 : public StatementStateCursor
{
public:
    explicit StatementState6(Statement& in_statement);
    ~StatementState6() override;

    StateResult SQLFetch() override;
    StateResult SQLFetchScroll(short in_orientation, long in_offset) override;
};
} // namespace ODBC
} // namespace Ovrin
