// OutputParamAdaptor: the value given out once per restart.
#include "ODBC/DataProcessing/OutputParamAdaptor.h"

#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"

namespace Ovrin
{
namespace ODBC
{
// Serves a value that is already complete in memory, so the offset and size of a read do not
// matter. The base class's retrieved flag is what makes a second read fail until a restart.
OutputParamAdaptor::OutputParamAdaptor(Support::SqlData* in_value, unsigned short in_parameter)
    : OutputDataSourceAdaptor(in_value, in_parameter)
{
}

OutputParamAdaptor::~OutputParamAdaptor() = default;

Support::SqlData* OutputParamAdaptor::GetData(long long, long)
{
    if (IsRetrieved())
        throw ODBCInternalException(Msg::ODBC::NoMoreDataToGet);
    SetRetrieved();
    // Zero tells the reader that no further piece follows.
    SetRemainingLength(0);
    return GetValue();
}

void OutputParamAdaptor::ResetSqlData(Support::SqlData* in_value)
{
    SetValue(in_value);
}
} // namespace ODBC
} // namespace Ovrin
