// ExecuteParamSource: the flags and the value access at execution.
#include "ODBC/DataProcessing/ExecuteParamSource.h"

#include "DSI/Exceptions/NoDataInputParamException.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "TypedDataWrapper/SqlData.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// Holds one parameter's value during execution and answers the base's checked value operations
// through the Do methods. The base captures the binding-changed flag before the body may clear it,
// so the input source of an input/output parameter leaves it set for an output source built later
// to capture.
ExecuteParamSource::ExecuteParamSource(ImplParamDescriptorRecord& in_record, bool in_isInput, bool in_copy)
    : DataParamSource(in_record, in_copy, in_isInput ? PARAM_SOURCE_EXECUTE_INPUT : PARAM_SOURCE_EXECUTE_OUTPUT),
      m_isInput(in_isInput), m_isPushed(false), m_outputRequested(false)
{
    GetSqlData().SetNull(true);
    // For an input/output parameter only the output source takes the change.
    if (!(in_isInput && SQL_PARAM_INPUT_OUTPUT == in_record.GetParameterType()))
        in_record.SetBindingChanged(false);
}

ExecuteParamSource::~ExecuteParamSource() = default;

Support::SqlData* ExecuteParamSource::DoGetSqlDataForOutput()
{
    // Set as soon as the holder is handed out, whether or not the driver then writes to it.
    m_outputRequested = true;
    return &GetSqlData();
}

bool ExecuteParamSource::DoIsPushedValue()
{
    return m_isPushed;
}

Support::SqlData* ExecuteParamSource::DoGetInputSqlData()
{
    if (m_isPushed)
        throw DSI::NoDataInputParamException(Support::ODBC_ERROR, Msg::ODBC::CannotReadFromPushedParam);
    return &GetSqlData();
}
} // namespace ODBC
} // namespace Ovrin
