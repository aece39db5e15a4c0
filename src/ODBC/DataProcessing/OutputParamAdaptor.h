// OutputParamAdaptor: the source of an output parameter's value, which is complete and given out once.
#pragma once

#include "ODBC/DataProcessing/OutputDataSourceAdaptor.h"

namespace Ovrin
{
namespace ODBC
{
class OutputParamAdaptor : public OutputDataSourceAdaptor
{
public:
    /// The value is not owned.
    OutputParamAdaptor(Support::SqlData* in_value, unsigned short in_parameter);
    ~OutputParamAdaptor() override;

    /// The whole value on the first call after a restart (remaining 0); again: ODBCInternalException
    /// "NoMoreDataToGet".
    Support::SqlData* GetData(long long in_offset, long in_maxSize) override;

    /// The next parameter set's value (the metadata stays the first value's).
    void ResetSqlData(Support::SqlData* in_value) override;
};
} // namespace ODBC
} // namespace Ovrin
