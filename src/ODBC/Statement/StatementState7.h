// StatementState7: the cursor fetched with SQLExtendedFetch (S7).
#pragma once

#include "ODBC/Statement/StatementStateCursor.h"

namespace Ovrin
{
namespace ODBC
{
// The counterpart of StatementState6 for applications that fetch with SQLExtendedFetch.
// StatementState5 creates it after the first such fetch, and the two other fetch functions are
// overridden here only to refuse them.
class StatementState7 : public StatementStateCursor
{
public:
    explicit StatementState7(Statement& in_statement);
    ~StatementState7() override;

    StateResult SQLExtendedFetch(unsigned short in_orientation, long in_offset, unsigned long* out_rowCount,
                                 unsigned short* out_rowStatus) override;
    StateResult SQLFetch() override;
    StateResult SQLFetchScroll(short in_orientation, long in_offset) override;
};
} // namespace ODBC
} // namespace Ovrin
