// PushParamSource: the source of a parameter whose value is handed to the driver in parts.
#pragma once

#include "ODBC/DataProcessing/DataParamSource.h"

namespace Ovrin
{
namespace ODBC
{
class PushParamSource : public DataParamSource
{
public:
    /// Over the IPD's record; clears its binding-changed flag after capturing it.
    explicit PushParamSource(ImplParamDescriptorRecord& in_record);
    ~PushParamSource() override;

protected:
    /// A default value has no input (NoDataInputParamException "CannotReadFromDefaultParam").
    Support::SqlData* DoGetInputSqlData() override;
};
} // namespace ODBC
} // namespace Ovrin
