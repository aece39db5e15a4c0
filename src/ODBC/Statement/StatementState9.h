// StatementState9: SQLParamData answered, SQLPutData expected (S9).
#pragma once

#include "ODBC/Statement/StatementStateNeedData.h"

namespace Ovrin
{
namespace ODBC
{
class StatementState9 : public StatementStateNeedData
{
public:
    StatementState9(Statement& in_statement, NeedDataSource in_source);
    ~StatementState9() override;

    StateResult SQLParamData(void** out_value) override;
    StateResult SQLPutData(void* in_data, long in_length) override;
};
} // namespace ODBC
} // namespace Ovrin
