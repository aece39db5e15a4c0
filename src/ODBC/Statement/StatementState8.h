// StatementState8: need data, SQLParamData not called yet (S8).
#pragma once

#include "ODBC/Statement/StatementStateNeedData.h"

namespace Ovrin
{
namespace ODBC
{
class StatementState8 : public StatementStateNeedData
{
public:
    StatementState8(Statement& in_statement, NeedDataSource in_source);
    ~StatementState8() override;

    StateResult SQLParamData(void** out_value) override;
    StateResult SQLPutData(void* in_data, long in_length) override;
};
} // namespace ODBC
} // namespace Ovrin
