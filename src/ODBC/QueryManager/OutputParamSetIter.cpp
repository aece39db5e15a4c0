// OutputParamSetIter: per set, the row binding of every output's APD record, one cached converter per parameter and
// the delivery of the driver's output values.
#include "ODBC/QueryManager/OutputParamSetIter.h"

#include "DSI/IConnection.h"
#include "ODBC/DataProcessing/ExecuteParamSource.h"
#include "ODBC/DataProcessing/OutputDataFixedWidthConverter.h"
#include "ODBC/DataProcessing/OutputDataMultipartConverter.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/Exceptions/DataWarningOrError.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"
#include "TypedDataWrapper/TypedDataWrapperMessageKeys.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using Support::DiagState;

namespace
{
/// A row-bound length or indicator pointer moved to the current row (null stays null).
long* AtOutputRow(std::int64_t* in_base, std::int64_t in_offset)
{
    // The offset counts bytes, so it is added to a byte pointer: 16 moves two 8-byte values on,
    // where adding it to the 64-bit pointer would move 128 bytes.
    return in_base ? reinterpret_cast<long*>(reinterpret_cast<unsigned char*>(in_base) + in_offset) : nullptr;
}
} // namespace

void HandleConversionResult(ConverterOutput in_output, long in_row, unsigned short in_column,
                            DiagManager& in_diagnostics)
{
    switch (in_output)
    {
    case CONVERTER_OUTPUT_DONE:
        return;
    case CONVERTER_OUTPUT_MORE_DATA:
    {
        const DiagManager::CellCoordinate cell = {in_row, in_column};
        in_diagnostics.PostTruncationWarnings(&cell, 1);
        return;
    }
    case CONVERTER_OUTPUT_NULL_NO_INDICATOR:
        // The exception leaves PushOutput and reaches the handler in Next, which marks the whole
        // set as an error.
        OVRIN_THROW(DataWarningOrError(true, Support::DIAG_INDICATOR_VAR_NOT_SUPPLIED,
                                       Msg::TypedDataWrapper::NullIndPtrNotSupplied, in_row, in_column));
    }
    // Reached just for a value outside the enumerators, since each case above returns or throws.
    OVRIN_THROW_INVALID_ENUM(in_output);
}

// Starts before the first set: m_positioned is false, so the first Next moves without delivering
// anything. The set iterator walks the parameter sets held by the statuses, which must outlive
// this object.
OutputParamSetIter::OutputParamSetIter(IQueryStatement& in_statement, ParameterSetStatusSet& in_statuses,
                                       std::uint16_t in_numParams)
    : m_apd(nullptr), m_outputSet(*in_statement.GetIPD(), in_numParams), m_diagnostics(in_statement.GetDiagManager()),
      m_statuses(in_statuses), m_setIterator(in_statuses.GetParameterSets(), false),
      m_connection(*Internal::GetDSIConnectionOf(*in_statement.GetParentConnection())), m_positioned(false)
{
    UpdateAPD(in_statement.GetAPD());
}

OutputParamSetIter::~OutputParamSetIter() = default;

// Drops whatever depends on the old APD: the record pointers, and the converters chosen for its C
// types. The position in the sets is untouched, so a rebinding between two steps carries on with
// the same set.
void OutputParamSetIter::UpdateAPD(AppDescriptor* in_apd)
{
    m_converters.clear();
    m_multipart.clear();
    m_apd = in_apd;
    m_bindings.clear();
    // Without an output there is nothing to convert: the slots by parameter number are made only for outputs.
    if (!in_apd || m_outputSet.IsEmpty())
        return;
    // Slots are indexed by parameter number minus 1, so they cover all parameters: if only the
    // third of three is an output, it uses index 2 and the others stay empty.
    m_converters.resize(m_outputSet.GetTotalNumParams());
    m_multipart.assign(m_outputSet.GetTotalNumParams(), 0);
    for (const std::unique_ptr<ExecuteParamSource>& source : m_outputSet.GetSources())
    {
        const std::uint16_t number = source->GetParameterNumber();
        // An output without an APD record gets no binding, so its value is not delivered.
        if (in_apd->DynamicHasRecord(number))
            m_bindings.emplace_back(source.get(), in_apd->GetRecord(number));
    }
}

// Delivers the values of the set being left, then moves on. With two sets, the first call
// positions on set 1, the second delivers set 1, and the third delivers set 2 and returns false; a
// driver that omits that last call loses set 2's outputs.
bool OutputParamSetIter::Next()
{
    OVRIN_ASSERT_MSG(m_apd, "%s", "APD not set!");
    std::uint64_t index = 0;
    if (m_positioned)
    {
        try
        {
            // Buffers are addressed by application row, while statuses go by the set's index; the
            // two differ once rows are ignored.
            const std::uint64_t row = m_setIterator.GetCurrentRow();
            for (const auto& binding : m_bindings)
                binding.second->SetOffset(row);
            const DiagManager::ThreadWarnings warnings(m_diagnostics);
            PushOutput();
            if (warnings.HasPosted())
                m_statuses.NoteWarning(m_outputSet.GetParameterSetIndex());
        }
        catch (...)
        {
            // The status must be set before the move below changes the index. Moving on despite
            // the failure keeps a later call from delivering the failed set again.
            m_statuses.SetStatus(m_outputSet.GetParameterSetIndex(), DSI::DSI_PARAMSET_ERROR);
            m_outputSet.Next();
            m_positioned = m_setIterator.GetNextParameterSet(index);
            OVRIN_RETHROW();
        }
    }
    // The output set and the set iterator advance together, here as in the handler, so that the
    // index and the row describe the same set.
    m_outputSet.Next();
    m_positioned = m_setIterator.GetNextParameterSet(index);
    return m_positioned;
}

void OutputParamSetIter::PushOutput()
{
    const std::uint64_t index = m_outputSet.GetParameterSetIndex();
    // An index that would turn negative as a long is reported as an unknown row.
    const long row = static_cast<long>(index) < 0 ? SQL_ROW_NUMBER_UNKNOWN : static_cast<long>(index);
    for (const auto& [source, record] : m_bindings)
    {
        const std::uint16_t number = source->GetParameterNumber();
        const std::int64_t offset = record->GetLengthAndIndicatorOffset();
        long* indicator = AtOutputRow(record->GetIndicatorPtr(), offset);
        long* length = AtOutputRow(record->GetOctetLengthPtr(), offset);
        Support::SqlCData& target = record->GetCData();
        // Without a buffer, an output is skipped only if its bound indicator already holds
        // SQL_NULL_DATA; an indicator of 0, or none at all, is an error.
        if (!target.GetBuffer())
        {
            if (!indicator || SQL_NULL_DATA != *indicator)
            {
                OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, Support::ODBC_ERROR,
                                                    Msg::Support::InvalidStrOrBuffLen, row, number));
            }
            continue;
        }
        // If the driver never asked for the output data of such an input/output parameter, the
        // application's buffer keeps its input value.
        if (SQL_PARAM_INPUT_OUTPUT == source->GetParameterType() && !indicator &&
            !source->WasSqlDataForOutputRequested())
            continue;

        Support::SqlData& value = source->GetSqlData();
        std::unique_ptr<OutputDataConverter>& slot = m_converters[number - 1];
        if (!slot)
        {
            // The kind of converter is settled at the first delivery and kept until UpdateAPD
            // clears the slots. The flag stored with it is what makes the static casts below
            // valid.
            const bool multipart = OutputDataMultipartConverter::RequiresMultipartConverter(
                m_connection, value.GetMetadata()->GetSqlType(), target.GetMetadata()->GetSqlCType());
            m_multipart[number - 1] = multipart;
            if (multipart)
                slot = OutputDataMultipartConverter::MakeNewOutputParameterMultipartConverter(
                    m_connection, &m_diagnostics, number, &value);
            else
                slot = OutputDataFixedWidthConverter::MakeNewOutputParameterFixedWidthConverter(
                    m_connection, &m_diagnostics, number, &value);
        }
        else
        {
            // A reused converter still refers to the previous set's value; a multipart one must
            // also restart, or it would continue that value.
            slot->ResetSqlData(value);
            if (m_multipart[number - 1])
                static_cast<OutputDataMultipartConverter&>(*slot).StartNewValue();
        }

        ConverterOutput output = CONVERTER_OUTPUT_DONE;
        if (!m_multipart[number - 1])
        {
            auto& fixedWidth = static_cast<OutputDataFixedWidthConverter&>(*slot);
            fixedWidth.UpdateTargetData(&target);
            output = fixedWidth.ConvertFixedWidthType(length, indicator, row);
        }
        else
        {
            auto& multipart = static_cast<OutputDataMultipartConverter&>(*slot);
            short cType = target.GetMetadata()->GetSqlCType();
            // SQL_C_DEFAULT is resolved to a concrete C type from the value's own type, so that
            // the strategy check below compares real types.
            if (SQL_C_DEFAULT == cType)
            {
                cType = Support::TypeConversionInfo::GetSqlTypeForTDWType(
                    m_connection.GetTypeConversionInfo()->GetCDefaultType(value.GetMetadata()->GetTDWType()));
            }
            // The strategy is built on first use and rebuilt only when the C type changes.
            if (!multipart.GetStrategy() || multipart.GetStrategy()->GetCType() != cType)
                multipart.InitializeStrategy(cType);
            output = multipart.Convert(target, row, length, indicator);
        }
        // Truncation warnings bypass the diagnostics' parameter-set mapping: their cell names the application row
        // here, so that SQL_DIAG_ROW_NUMBER is right after ignored rows. Other outcomes keep the driver's number,
        // which the diagnostics map when they are posted.
        const long reportedRow = CONVERTER_OUTPUT_MORE_DATA == output
                                     ? m_statuses.GetParameterSets().MapDSIIParameterSetToApplicationParameterSet(row)
                                     : row;
        // If application row 1 is ignored, set 1 comes from row 2: a truncation is reported for
        // row 2, a missing indicator for set 1. The latter throws, so this set's remaining outputs
        // are not delivered.
        HandleConversionResult(output, reportedRow, slot->GetColumn(), *slot->GetDiagnostics());
    }
}
} // namespace ODBC
} // namespace Ovrin
