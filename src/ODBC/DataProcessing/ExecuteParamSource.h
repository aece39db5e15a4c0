// ExecuteParamSource: the source of one parameter at execution: an input source reads the IPD record and hands the
// driver the converted input value; an output source works on a private copy and receives the output value.
#pragma once

#include "ODBC/DataProcessing/DataParamSource.h"

namespace Ovrin
{
namespace ODBC
{
class ExecuteParamSource : public DataParamSource
{
public:
    /// An output source copies the record. The IPD record's binding-changed flag is cleared, except by the input
    /// source of an input/output parameter. The value starts NULL.
    ExecuteParamSource(ImplParamDescriptorRecord& in_record, bool in_isInput, bool in_copy);
    ~ExecuteParamSource() override;

    bool IsInput() const { return m_isInput; }

    /// The value comes later, in parts.
    void SetPushedValue(bool in_isPushed) { m_isPushed = in_isPushed; }

    /// The driver asked for the output value holder.
    bool WasSqlDataForOutputRequested() const { return m_outputRequested; }

protected:
    Support::SqlData* DoGetSqlDataForOutput() override;
    bool DoIsPushedValue() override;
    /// A pushed value has none yet (NoDataInputParamException "CannotReadFromPushedParam").
    Support::SqlData* DoGetInputSqlData() override;

private:
    bool m_isInput;
    bool m_isPushed;
    bool m_outputRequested;
};
} // namespace ODBC
} // namespace Ovrin
