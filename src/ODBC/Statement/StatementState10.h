// StatementState10: SQLPutData called at least once (S10).
#pragma once

#include "ODBC/Statement/StatementStateNeedData.h"

namespace Ovrin
{
namespace ODBC
{
class StatementState10 : public StatementStateNeedData
{
public:
    StatementState10(Statement& in_statement, NeedDataSource in_source);
    ~StatementState10() override;

    StateResult SQLParamData(void** out_value) override;
    StateResult SQLPutData(void* in_data, long in_length) override;
};
} // namespace ODBC
} // namespace Ovrin
