// InputParamSetIter: the row binding of each input's APD record, the conversion of its value, and the alignment of
// the cached data-at-execution values when a set fails half-way.
#include "ODBC/QueryManager/InputParamSetIter.h"

#include "ODBC/DataProcessing/ExecuteParamSource.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"
#include "ODBC/QueryManager/PreConvertedPushedParameterData.h"
#include "Support/Assertions.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlData.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
namespace
{
/// A row-bound length or indicator pointer moved to the current row (null stays null).
const std::int64_t* AtInputRow(const std::int64_t* in_base, std::int64_t in_offset)
{
    return in_base ? reinterpret_cast<const std::int64_t*>(reinterpret_cast<const unsigned char*>(in_base) + in_offset)
                   : nullptr;
}

/// Whether parameter p's value in the application row is supplied at execution time: its octet length (which must
/// be bound) is SQL_DATA_AT_EXEC or SQL_LEN_DATA_AT_EXEC(n) and its indicator, when bound, is not SQL_NULL_DATA.
/// Never throws: a missing APD record ends the process.
bool IsPushedParameter(AppDescriptor& in_apd, std::uint16_t in_param, std::uint64_t in_applicationRow) noexcept
{
    OVRIN_ABORT_ASSERT(in_apd.DynamicHasRecord(in_param));
    AppDescriptorRecord& record = *in_apd.GetRecord(in_param);
    record.SetOffset(in_applicationRow);
    const std::int64_t offset = record.GetLengthAndIndicatorOffset();
    const std::int64_t* indicator = AtInputRow(record.GetIndicatorPtr(), offset);
    const std::int64_t* length = AtInputRow(record.GetOctetLengthPtr(), offset);
    if (indicator && SQL_NULL_DATA == *indicator)
        return false;
    return length && (SQL_DATA_AT_EXEC == *length || *length <= SQL_LEN_DATA_AT_EXEC_OFFSET);
}
} // namespace

InputParamSetIter::InputParamSetIter(IQueryStatement& in_statement, std::uint16_t in_numParams,
                                     const ParameterSets& in_sets, ParamValueConverter& io_converter,
                                     PreConvertedPushedParameterData* in_preConverted,
                                     ParameterSetStatusSet* io_statuses)
    : m_apd(in_statement.GetAPD()), m_inputSet(*in_statement.GetIPD(), in_numParams), m_setIterator(in_sets, false),
      m_preConverted(in_preConverted), m_statuses(io_statuses), m_diagnostics(in_statement.GetDiagManager()),
      m_converter(io_converter)
{
}

InputParamSetIter::~InputParamSetIter() = default;

bool InputParamSetIter::Next()
{
    std::uint64_t index = 0;
    if (!m_setIterator.GetNextParameterSet(index))
        return false;
    m_inputSet.Next();
    try
    {
        const DiagManager::ThreadWarnings warnings(m_diagnostics);
        PullInput(m_setIterator.GetCurrentRow());
        if (m_statuses && warnings.HasPosted())
            m_statuses->NoteWarning(m_inputSet.GetParameterSetIndex());
    }
    catch (...)
    {
        // The set the conversion refused is the one in error; the driver stops there, so the sets after it stay
        // unused and those before it keep what their execution gave.
        if (m_statuses)
            m_statuses->SetStatus(m_inputSet.GetParameterSetIndex(), DSI::DSI_PARAMSET_ERROR);
        throw;
    }
    return true;
}

void InputParamSetIter::PullInput(std::uint64_t in_applicationRow)
{
    const std::vector<std::unique_ptr<ExecuteParamSource>>& sources = m_inputSet.GetSources();
    std::size_t current = 0;
    try
    {
        for (; current < sources.size(); ++current)
        {
            ExecuteParamSource& source = *sources[current];
            const std::uint16_t param = source.GetParameterNumber();
            OVRIN_ASSERT_MSG(m_apd->DynamicHasRecord(param), "%s", "m_records[in_recNumber]");
            AppDescriptorRecord& record = *m_apd->GetRecord(param);
            record.SetOffset(in_applicationRow);
            ConvertOne(source, record, param);
        }
    }
    catch (...)
    {
        Support::Impl::TraceCurrentException(__func__, __FILE__, __LINE__);
        // The set is lost: the cached data-at-execution values of the failing parameter and the ones after it that
        // belong to this set are dropped, so that every queue stays on the next set.
        for (std::size_t rest = current; rest < sources.size(); ++rest)
        {
            const std::uint16_t param = sources[rest]->GetParameterNumber();
            if (IsPushedParameter(*m_apd, param, in_applicationRow) && m_preConverted &&
                m_preConverted->IsPreConvertedPushedParam(param))
                m_preConverted->SkipNextConvertedValue(param);
        }
        OVRIN_RETHROW();
    }
}

bool InputParamSetIter::ConvertOne(ExecuteParamSource& io_source, AppDescriptorRecord& in_record,
                                   std::uint16_t in_param)
{
    io_source.GetSqlData().SetNull(false);
    io_source.SetPushedValue(false);
    io_source.SetInputDefaultValue(false);

    const long setIndex = static_cast<long>(m_inputSet.GetParameterSetIndex());
    const std::int64_t offset = in_record.GetLengthAndIndicatorOffset();
    Support::SqlCData& cData = in_record.GetCData();
    const std::int64_t* indicator = AtInputRow(in_record.GetIndicatorPtr(), offset);
    if (indicator && !cData.GetBuffer() && (*indicator >= 0 || SQL_NTS == *indicator))
        ParamValueConverter::ThrowInvalidUseOfNullPointerException(setIndex, in_param);
    const std::int64_t* length = AtInputRow(in_record.GetOctetLengthPtr(), offset);

    if (m_converter.ConvertInputParamValue(length, indicator, cData, setIndex, in_param, io_source))
        return true;
    if (m_preConverted && m_preConverted->IsPreConvertedPushedParam(in_param))
    {
        // A value put at execution answers here, as a bound one does: its conversion's warning comes with it.
        std::unique_ptr<Support::ConversionResult> warning;
        const bool hasValue = m_preConverted->GetNextConvertedValue(in_param, *io_source.GetInputSqlData(), &warning);
        if (warning)
            m_converter.PostConversionResult(*warning, setIndex, in_param);
        if (!hasValue)
            io_source.SetInputDefaultValue(true);
        return hasValue;
    }
    io_source.SetPushedValue(true);
    return false;
}
} // namespace ODBC
} // namespace Ovrin
