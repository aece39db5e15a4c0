// PushParamSource: construction and the value access while values are pushed.
#include "ODBC/DataProcessing/PushParamSource.h"

#include "DSI/Exceptions/NoDataInputParamException.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"

namespace Ovrin
{
namespace ODBC
{
// Gives access to a parameter's value under the rules of the push kind, and refuses to read input
// while the parameter stands for its default value.
PushParamSource::PushParamSource(ImplParamDescriptorRecord& in_record)
    : DataParamSource(in_record, false, PARAM_SOURCE_PUSH)
{
    // The base has captured the record by now, so a flag set later means a binding this source has
    // not seen.
    in_record.SetBindingChanged(false);
}

PushParamSource::~PushParamSource() = default;

Support::SqlData* PushParamSource::DoGetInputSqlData()
{
    if (DoIsInputDefaultValue())
        throw DSI::NoDataInputParamException(Support::ODBC_ERROR, Msg::ODBC::CannotReadFromDefaultParam);
    return &GetSqlData();
}
} // namespace ODBC
} // namespace Ovrin
