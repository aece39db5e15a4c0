// StatementState3: the prepared statement whose query produces a result set (S3).
#pragma once

#include "ODBC/Statement/StatementStatePrepared.h"

namespace Ovrin
{
namespace ODBC
{
class StatementState3 : public StatementStatePrepared
{
public:
    explicit StatementState3(Statement& in_statement);
    ~StatementState3() override;

    StateResult SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                                 short in_bufferLength, short* out_stringLength, long* out_numeric) override;
    StateResult SQLExecute() override;
};
} // namespace ODBC
} // namespace Ovrin
