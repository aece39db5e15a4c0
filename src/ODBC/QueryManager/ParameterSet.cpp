// ParameterSet: the sources of one direction, made from the IPD's records.
#include "ODBC/QueryManager/ParameterSet.h"

#include "ODBC/DataProcessing/ExecuteParamSource.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
// The index starts at 0, before the first set; the first Next() makes it 1.
ParameterSet::ParameterSet(std::uint16_t in_numParams) : m_index(0), m_numParams(in_numParams)
{
}

// Defaulted here and not in the header because destroying a source needs the full
// ExecuteParamSource type, which the header just declares.
ParameterSet::~ParameterSet() = default;
ParameterSet::ParameterSet(ParameterSet&&) noexcept = default;
ParameterSet& ParameterSet::operator=(ParameterSet&&) noexcept = default;

void ParameterSet::GetParamSources(std::vector<DSI::IParameterSource*>& out_sources)
{
    out_sources.clear();
    // The pointers refer to separately allocated sources, so they stay valid when the set is
    // moved, for as long as the sources live.
    out_sources.reserve(m_sources.size());
    for (const std::unique_ptr<ExecuteParamSource>& source : m_sources)
        out_sources.push_back(source.get());
}

void ParameterSet::AddSources(ImplParamDescriptor& in_ipd, bool in_input)
{
    // The counter is wider than m_numParams: with 65535 parameters a 16-bit counter would wrap to
    // 0 and the loop would not end.
    for (std::uint32_t number = 1; number <= m_numParams; ++number)
    {
        // Tested before the direction, so a gap in the records fails for an input and an output
        // set alike.
        if (!in_ipd.DynamicHasRecord(number))
            throw ODBCInternalException(Msg::ODBC::DescRecNotFound);
        ImplParamDescriptorRecord& record = *in_ipd.GetRecord(number);
        const short type = record.GetParameterType();
        // Input-output parameters pass for both directions and so get a source in each set.
        if (SQL_PARAM_INPUT_OUTPUT != type && (in_input ? SQL_PARAM_INPUT : SQL_PARAM_OUTPUT) != type)
            continue;
        // Room for the rest at the first source: a direction without parameters allocates nothing.
        if (m_sources.empty())
            m_sources.reserve(m_numParams - number + 1);
        if (in_input)
            m_sources.push_back(in_ipd.MakeNewExecuteParamSource(number, true));
        else
            m_sources.push_back(std::make_unique<ExecuteParamSource>(record, false, true));
    }
}
} // namespace ODBC
} // namespace Ovrin
