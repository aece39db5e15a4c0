// ImplParamDescriptor: header and record fields, records, copying, and the driver's description, population and
// update of parameters through parameter sources.
#include "ODBC/Descriptor/ImplParamDescriptor.h"

#include "DSI/Exceptions/BadStateException.h"
#include "DSI/Exceptions/CallbackException.h"
#include "DSI/IConnection.h"
#include "DSI/IQueryExecutor.h"
#include "ODBC/DataProcessing/AutoPopulateParamSource.h"
#include "ODBC/DataProcessing/ExecuteParamSource.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/EncodingType.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/ovrin_wstring.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Reading accepts both field sets, while SetField checks IsSupportedField alone. A field known
// just through IsSupportedSDKField can therefore be read here but is unknown to SetField.
bool IsParamRecordField(short in_fieldId)
{
    return ImplParamDescriptorRecord::IsSupportedField(in_fieldId) ||
           ImplParamDescriptorRecord::IsSupportedSDKField(in_fieldId);
}

/// Runs a step of a driver callback; whatever fails leaves as a CallbackException with the failure's message.
template <typename Step> auto AsParamCallback(Step&& in_step) -> decltype(in_step())
{
    // The conversion happens inside the handler because it works on the exception currently being
    // handled. Row and column numbers travel along with the diagnostic, so the position of the
    // failure is not lost.
    try
    {
        return in_step();
    }
    catch (...)
    {
        const ErrorException error = ErrorException::GetCurrentExceptionAsErrorException();
        throw DSI::CallbackException(error.GetLocalizableDiagnostic(), error.GetRowNumber(), error.GetColumnNumber());
    }
}

/// Whether the error is HY091: the source has no such field.
bool IsMissingField(const ErrorException& in_error)
{
    // CopyDesc relies on this to tell a field the source lacks, which it skips, from a real
    // failure, which it rethrows.
    return DIAG_INVALID_DSCPTR_FIELD_IDENT == in_error.GetStateKey();
}

/// Checks a record against its own metadata.
void CheckConsistency(ImplParamDescriptorRecord& io_record)
{
    io_record.CheckConsistency(io_record.GetMetadata().GetSqlType(), &io_record.GetMetadata());
}
} // namespace

// The ODBC version is read once here and kept for the default record. Records made later ask the
// diagnostics for the version at that moment instead.
ImplParamDescriptor::ImplParamDescriptor(IMessageSource* in_messageSource, ILogger* in_logger,
                                         CriticalSection& in_statementLock, Connection* in_connection)
    : Descriptor(in_messageSource, in_logger, in_statementLock, in_connection),
      m_defaultRecordVersion(GetDiagManager().GetODBCVersion()), m_callbackState(NOT_IN_POPULATE_OR_UPDATE_PARAMETERS),
      m_numParameters(0)
{
    m_header.m_allocType = SQL_DESC_ALLOC_AUTO;
    m_header.m_count = 0;
    m_header.m_arrayStatusPtr = nullptr;
    m_header.m_rowsProcessedPtr = nullptr;
}

// Defined here rather than in the header, which just forward-declares AutoPopulateParamSource:
// destroying the unique_ptr elements of m_sources needs the complete type.
ImplParamDescriptor::~ImplParamDescriptor() = default;

// GetField and SetField ask this first, so for these four fields the record number is ignored and
// record 0 is accepted.
bool ImplParamDescriptor::IsSupportedHeaderField(short in_fieldId) const
{
    return SQL_DESC_ARRAY_STATUS_PTR == in_fieldId || SQL_DESC_ROWS_PROCESSED_PTR == in_fieldId ||
           SQL_DESC_COUNT == in_fieldId || SQL_DESC_ALLOC_TYPE == in_fieldId;
}

// SetField does not run this check itself. That lets CopyDesc carry over SQL_DESC_UNSIGNED and
// SQL_DESC_CASE_SENSITIVE, which are refused here.
void ImplParamDescriptor::RejectReadOnlyField(short in_fieldId) const
{
    switch (in_fieldId)
    {
    case SQL_DESC_UNSIGNED:
    case SQL_DESC_FIXED_PREC_SCALE:
    case SQL_DESC_CASE_SENSITIVE:
    case SQL_DESC_TYPE_NAME:
    case SQL_DESC_LOCAL_TYPE_NAME:
    case SQL_DESC_NUM_PREC_RADIX:
    case SQL_DESC_NULLABLE:
    case SQL_DESC_ALLOC_TYPE:
        throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, Msg::ODBC::ReadOnlyDescField);
    default:
        return;
    }
}

// A slot inside the vector may still be empty, so both the range and the pointer are tested, the
// range first. With records 1 and 3 made, slot 2 exists but the answer for 2 is false.
bool ImplParamDescriptor::DynamicHasRecord(unsigned short in_recNumber) const
{
    return in_recNumber < m_records.size() && m_records[in_recNumber];
}

// Custom fields depend on the SQL type of an existing record, so a record that has not been made
// has none. A true result also guarantees that m_records[in_recNumber] can be dereferenced, which
// GetField and SetDescField rely on.
bool ImplParamDescriptor::IsCustomField(unsigned short in_recNumber, short in_fieldId) const
{
    if (!DynamicHasRecord(in_recNumber))
        return false;
    const short sqlType = m_records[in_recNumber]->GetMetadata().GetSqlType();
    SqlDataTypeUtilities& utilities = *Internal::GetDSIConnectionOf(*GetParentConnection())->GetSqlDataTypeUtilities();
    return utilities.IsSupportedType(sqlType) && utilities.IsSupportedCustomMetadataField(sqlType, in_fieldId);
}

// The slot is taken by reference, so the new record lands directly in m_records. An existing
// record is returned as it is, with its fields and its application mark untouched.
ImplParamDescriptorRecord* ImplParamDescriptor::FindOrCreateRecord(unsigned short in_recNumber)
{
    CriticalSectionLock lock(GetCriticalSection());
    std::unique_ptr<ImplParamDescriptorRecord>& slot = GrowRecordsTo(m_records, in_recNumber);
    if (!slot)
        slot = std::make_unique<ImplParamDescriptorRecord>(*Internal::GetDSIConnectionOf(*GetParentConnection()),
                                                           in_recNumber, GetDiagManager().GetODBCVersion());
    return slot.get();
}

// Three outcomes: the record itself, the default record for an empty slot, or an error past the
// end. With three slots (0 to 2), record 2 without content reads the defaults and record 3 throws.
// While m_records is still empty, record 0 reads the defaults and record 1 throws.
const ImplParamDescriptorRecord* ImplParamDescriptor::GetRecordOrDefault(unsigned short in_recNumber) const
{
    CriticalSectionLock lock(GetCriticalSection());
    // Record 0 is always there to read, also before the first record is made.
    if (0 != in_recNumber && in_recNumber >= m_records.size())
        throw ErrorException(DIAG_INVALID_DSCPTR_INDEX, ODBC_ERROR, Msg::ODBC::InvalidDescIndex);
    if (in_recNumber < m_records.size())
    {
        if (const ImplParamDescriptorRecord* record = m_records[in_recNumber].get())
            return record;
    }
    // Made on demand inside a const method, hence the mutable member; the lock taken above keeps
    // two readers from building it at once.
    if (!m_defaultRecord)
        m_defaultRecord.emplace(*Internal::GetDSIConnectionOf(*GetParentConnection()), 0, m_defaultRecordVersion);
    return &*m_defaultRecord;
}

// Unlike GetRecordOrDefault this never falls back to defaults, since the caller receives a record
// it may change.
ImplParamDescriptorRecord* ImplParamDescriptor::GetRecord(unsigned short in_recNumber) const
{
    CriticalSectionLock lock(GetCriticalSection());
    OVRIN_ASSERT_MSG(DynamicHasRecord(in_recNumber), "m_records[in_recNumber]");
    return m_records[in_recNumber].get();
}

// The order of the tests matters: header fields first, whatever the record number, then
// driver-defined fields, then ordinary record fields.
void ImplParamDescriptor::GetField(IWarningListener* in_listener, unsigned short in_recNumber, short in_fieldId,
                                   void* out_value, int in_bufferLength, int* out_stringLength,
                                   bool in_lengthsInChars) const
{
    CriticalSectionLock lock(GetCriticalSection());
    if (IsSupportedHeaderField(in_fieldId))
        return m_header.GetField(in_fieldId, out_value, out_stringLength);
    if (!IsParamRecordField(in_fieldId))
    {
        if (IsCustomField(in_recNumber, in_fieldId))
            return m_records[in_recNumber]->GetCustomField(in_listener, in_fieldId, out_value, in_bufferLength,
                                                           out_stringLength, in_lengthsInChars);
        ThrowUnknownField();
    }
    // Needed before the lookup, because GetRecordOrDefault accepts record 0 and would answer with
    // defaults.
    if (0 == in_recNumber)
        ThrowNoBookmarkRecord();
    GetRecordOrDefault(in_recNumber)
        ->GetField(in_listener, in_fieldId, out_value, in_bufferLength, out_stringLength, in_lengthsInChars);
    AdaptConciseType(in_fieldId, out_value);
}

// Rewrites the value in place as a 16-bit integer, so it must run after the field has been read
// into the buffer. A null buffer is left alone.
void ImplParamDescriptor::AdaptConciseType(short in_fieldId, void* io_value) const
{
    if (SQL_DESC_CONCISE_TYPE == in_fieldId && io_value)
    {
        std::int16_t* type = static_cast<std::int16_t*>(io_value);
        *type = DescriptorHelper::AdaptConciseTypeWithOdbcVersion(*type, GetDiagManager().GetODBCVersion());
    }
}

// The description wins over the record, even over one the application has set. If the driver
// described parameters 1 and 3 of 3, m_described has four slots with slot 2 empty, and asking for
// 2 falls through to record 2.
const ImplParamDescriptorRecord& ImplParamDescriptor::GetDescribedRecord(unsigned short in_recNumber) const
{
    CriticalSectionLock lock(GetCriticalSection());
    if (0 == in_recNumber)
        ThrowNoBookmarkRecord();
    if (in_recNumber < m_described.size() && m_described[in_recNumber])
        return *m_described[in_recNumber];
    return *GetRecordOrDefault(in_recNumber);
}

// Buffer length 0 and no string length are passed, so this suits fixed-size fields, not strings.
void ImplParamDescriptor::GetDescribedField(unsigned short in_recNumber, short in_fieldId, void* out_value) const
{
    CriticalSectionLock lock(GetCriticalSection());
    GetDescribedRecord(in_recNumber).GetField(nullptr, in_fieldId, out_value, 0, nullptr, false);
    AdaptConciseType(in_fieldId, out_value);
}

void ImplParamDescriptor::SetField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength)
{
    CriticalSectionLock lock(GetCriticalSection());
    if (IsSupportedHeaderField(in_fieldId))
    {
        m_header.SetField(in_fieldId, in_value);
        // Slot 0 is counted too: a count of 2 leaves three slots and destroys records 3 and up,
        // while raising the count adds empty slots. The count is widened before 1 is added, so
        // 65535 gives 65536 slots instead of wrapping to 0.
        if (SQL_DESC_COUNT == in_fieldId)
            m_records.resize(static_cast<std::size_t>(m_header.m_count) + 1u);
        return;
    }
    // SQL_DESC_DATA_PTR is let through by name, so a parameter can be bound whether or not the
    // record lists it as a supported field.
    if (SQL_DESC_DATA_PTR != in_fieldId && !ImplParamDescriptorRecord::IsSupportedField(in_fieldId))
        ThrowUnknownField();
    if (0 == in_recNumber)
        ThrowNoBookmarkRecord();
    ImplParamDescriptorRecord* record = FindOrCreateRecord(in_recNumber);
    record->SetField(in_fieldId, in_value, in_bufferLength);
    // Marked after the value is accepted: if the set throws, the record gains no mark, and the
    // next PopulateParameters may still replace it with the driver's description.
    record->MarkSetByApplication();
}

void ImplParamDescriptor::SetDescField(unsigned short in_recNumber, short in_fieldId, void* in_value,
                                       int in_bufferLength)
{
    CriticalSectionLock lock(GetCriticalSection());
    if (SQL_DESC_UNNAMED == in_fieldId)
    {
        if (0 == in_recNumber)
            ThrowNoBookmarkRecord();
        // The value travels in the pointer argument itself, so just its low 16 bits count.
        // SQL_NAMED is 0, so 0x10000 is refused like 0, while SQL_UNNAMED (1) goes on to the base
        // class. CopyDesc calls SetField directly and does not meet this test.
        if (SQL_NAMED == static_cast<std::int16_t>(reinterpret_cast<std::uintptr_t>(in_value) & 0xFFFFu))
            throw ErrorException(DIAG_INVALID_ATTR_OPT_IDENT, ODBC_ERROR, Msg::ODBC::DescUnnamedNotAllowed);
    }
    else if (IsCustomField(in_recNumber, in_fieldId))
    {
        // Driver-defined fields are handled here because SetField would reject them as unknown.
        // They mark the record as the application's just as standard fields do.
        m_records[in_recNumber]->SetCustomField(in_fieldId, in_value, in_bufferLength);
        m_records[in_recNumber]->MarkSetByApplication();
        return;
    }
    Descriptor::SetDescField(in_recNumber, in_fieldId, in_value, in_bufferLength);
}

// A record number whose slot is empty yields the default record's values; one past the end throws
// before any output is written.
void ImplParamDescriptor::GetRecord(IWarningListener* in_listener, unsigned short in_recNumber, wchar_t* out_name,
                                    short in_bufferLength, short* out_stringLength, short* out_type, short* out_subType,
                                    long* out_length, short* out_precision, short* out_scale, short* out_nullable) const
{
    CriticalSectionLock lock(GetCriticalSection());
    if (0 == in_recNumber)
        ThrowNoBookmarkRecord();
    const ImplParamDescriptorRecord* record = GetRecordOrDefault(in_recNumber);
    // The name is read even without a name buffer when its length is wanted. The length is taken
    // as an int in characters and then narrowed to the short that the caller supplied.
    if (out_name || out_stringLength)
    {
        int length = 0;
        GetField(in_listener, in_recNumber, SQL_DESC_NAME, out_name, in_bufferLength, &length, true);
        if (out_stringLength)
            *out_stringLength = OvrinWStringHelper::ToReportedSmallLength(length);
    }
    GetRecordTypeFields(in_listener, *record, out_type, out_subType, out_length, out_precision, out_scale);
    if (out_nullable)
        record->GetField(in_listener, SQL_DESC_NULLABLE, out_nullable, 0, nullptr, false);
}

// The last two pointers are ignored. The record is marked before its fields are set, so it counts
// as the application's even if a later field is refused.
void ImplParamDescriptor::SetRecord(unsigned short in_recNumber, short in_type, short in_subType, long in_length,
                                    short in_precision, short in_scale, void* in_data, long*, long*)
{
    if (0 == in_recNumber)
        ThrowNoBookmarkRecord();
    CriticalSectionLock lock(GetCriticalSection());
    ImplParamDescriptorRecord* record = FindOrCreateRecord(in_recNumber);
    record->MarkSetByApplication();
    // For these two verbose types the subcode selects one concise type, which is stored in place
    // of the type. For other types in_subType is not used.
    if (SQL_DATETIME == in_type || SQL_INTERVAL == in_type)
    {
        std::int16_t concise = SQL_DATETIME == in_type ? DescriptorHelper::GetConciseTypeForDatetimeSubcode(in_subType)
                                                       : DescriptorHelper::GetConciseTypeForIntervalSubcode(in_subType);
        record->SetField(SQL_DESC_CONCISE_TYPE, &concise, SQL_IS_SMALLINT);
    }
    else
    {
        std::int16_t type = in_type;
        record->SetField(SQL_DESC_TYPE, &type, SQL_IS_SMALLINT);
    }
    // SetField takes the address of each value, so the arguments are first copied into variables
    // of fixed width; long differs in size between platforms.
    std::int64_t length = in_length;
    std::int16_t precision = in_precision;
    std::int16_t scale = in_scale;
    record->SetField(SQL_DESC_OCTET_LENGTH, &length, SQL_IS_INTEGER);
    record->SetField(SQL_DESC_PRECISION, &precision, SQL_IS_SMALLINT);
    record->SetField(SQL_DESC_SCALE, &scale, SQL_IS_SMALLINT);
    // Passed as the pointer itself, not as the address of a variable. It goes last because ODBC
    // ties the consistency check of a record to the setting of this field, when type, length,
    // precision and scale should already be in place.
    record->SetField(SQL_DESC_DATA_PTR, in_data, SQL_IS_POINTER);
}

void ImplParamDescriptor::DropRecord(unsigned short in_recNumber)
{
    CriticalSectionLock lock(GetCriticalSection());
    DropRecordFrom(m_records, in_recNumber);
}

// The old records are dropped before the copy starts, so a failure midway leaves a partly copied
// descriptor, not the former one.
void ImplParamDescriptor::CopyDesc(const Descriptor* in_source)
{
    CriticalSectionLock lock(GetCriticalSection());
    CopyCommonHeaderFields(in_source);
    m_records.clear();
    try
    {
        in_source->GetNonStringField(0, SQL_DESC_ROWS_PROCESSED_PTR, &m_header.m_rowsProcessedPtr);
    }
    catch (const ErrorException& e)
    {
        if (!IsMissingField(e))
            throw;
    }

    const std::uint16_t count = m_header.m_count;
    // An int counter, because a 16-bit one could never pass a count of 65535 and the loop would
    // not end. Gaps in the source stay gaps here.
    for (int n = 1; n <= count; ++n)
    {
        const unsigned short recNumber = static_cast<unsigned short>(n);
        if (!in_source->DynamicHasRecord(recNumber))
            continue;
        CopyCommonRecordFields(in_source, recNumber, recNumber);
        // Application descriptors carry none of these fields: each is skipped when the source lacks it.
        auto copySmall = [&](short in_fieldId, int in_widthCode, auto in_zero)
        {
            // The type of in_zero sets the width of the buffer: 16 bits for the small fields, 32
            // bits for SQL_DESC_CASE_SENSITIVE.
            decltype(in_zero) value = in_zero;
            try
            {
                in_source->GetNonStringField(recNumber, in_fieldId, &value);
            }
            catch (const ErrorException& e)
            {
                if (!IsMissingField(e))
                    throw;
                return;
            }
            // Going through SetField marks the record as set by the application, so a later
            // PopulateParameters keeps the copied record.
            SetField(recNumber, in_fieldId, &value, in_widthCode);
        };
        copySmall(SQL_DESC_UNSIGNED, SQL_IS_SMALLINT, std::int16_t(0));
        copySmall(SQL_DESC_PARAMETER_TYPE, SQL_IS_SMALLINT, std::int16_t(0));
        copySmall(SQL_DESC_CASE_SENSITIVE, SQL_IS_INTEGER, std::int32_t(0));
        copySmall(SQL_DESC_UNNAMED, SQL_IS_SMALLINT, std::int16_t(0));

        int nameBytes = 0;
        try
        {
            // A first read without a buffer just measures the name in bytes; the second one below
            // fetches it.
            in_source->GetField(nullptr, recNumber, SQL_DESC_NAME, nullptr, 0, &nameBytes, false);
        }
        catch (const ErrorException& e)
        {
            if (!IsMissingField(e))
                throw;
            // The name is the last field copied, so going on to the next record skips nothing
            // else.
            continue;
        }
        const int unit = EncodingInfo::GetNumBytesInCodeUnit(ovrin_wstring::s_driverManagerEncoding);
        // One code unit is added for the terminator. In a 2-byte encoding a name of 5 units
        // measures 10 bytes and gets a 12-byte buffer, so the second read has room for all of it.
        std::vector<unsigned char> name(static_cast<std::size_t>(nameBytes + unit), 0);
        OVRIN_ASSERT(!GetDiagManager().HasWarning());
        int length = 0;
        in_source->GetField(nullptr, recNumber, SQL_DESC_NAME, name.data(), nameBytes + unit, &length, false);
        SetField(recNumber, SQL_DESC_NAME, name.data(), length);
    }
}

// Existence is settled for all parameters before the first consistency check, since
// CheckRecordConsistency dereferences its slot. For 3 parameters with records 1 and 3 only, the
// loop stops at 2 and throws, even if the count is 3.
void ImplParamDescriptor::CheckSequentialRecordsAndConsistency(unsigned short in_numParams)
{
    CriticalSectionLock lock(GetCriticalSection());
    bool sequential = m_header.m_count >= in_numParams;
    // The counter is wider than in_numParams so that the loop also ends for 65535 parameters.
    for (std::uint32_t n = 1; sequential && n <= in_numParams; ++n)
        sequential = DynamicHasRecord(n);
    if (!sequential)
        throw ErrorException(DIAG_WRONG_COUNT_FIELD, ODBC_ERROR, Msg::ODBC::DescRecNotSeq);
    for (std::uint32_t n = 1; n <= in_numParams; ++n)
        CheckRecordConsistency(n);
}

std::unique_ptr<ExecuteParamSource> ImplParamDescriptor::MakeNewExecuteParamSource(unsigned short in_recNumber,
                                                                                   bool in_isInput)
{
    CriticalSectionLock lock(GetCriticalSection());
    OVRIN_ASSERT_MSG(DynamicHasRecord(in_recNumber), "HasRecord(in_recNumber)");
    return std::make_unique<ExecuteParamSource>(*m_records[in_recNumber], in_isInput, false);
}

// Works only while Describe runs the driver. The driver writes into a fresh record in m_described,
// never into m_records, so the application's bindings are untouched by a description.
DSI::IParameterSource* ImplParamDescriptor::RegisterParameter(std::uint16_t in_number)
{
    CriticalSectionLock lock(GetCriticalSection());
    if (IN_POPULATE_PARAMETERS != m_callbackState)
        throw DSI::BadStateException(ODBC_ERROR, Msg::ODBC::ParamRegistNotPermit);
    if (0 == in_number || in_number > m_numParameters)
        throw DSI::CallbackException(ODBC_ERROR, Msg::ODBC::InvalidParamRegistIndex);
    // Sources are indexed from 0 and descriptions from 1: parameter 3 uses m_sources[2] and
    // m_described[3].
    std::unique_ptr<AutoPopulateParamSource>& slot = m_sources[in_number - 1u];
    if (!slot)
    {
        AsParamCallback(
            [&]
            {
                std::unique_ptr<ImplParamDescriptorRecord>& described = m_described[in_number];
                // The record is stored before the source is built over it. If building the source
                // throws, the source slot stays empty, and a repeated call starts again with a new
                // record.
                described =
                    std::make_unique<ImplParamDescriptorRecord>(*Internal::GetDSIConnectionOf(*GetParentConnection()),
                                                                in_number, GetDiagManager().GetODBCVersion());
                slot = std::make_unique<AutoPopulateParamSource>(*described);
            });
    }
    return slot.get();
}

// The counterpart of RegisterParameter for UpdateParameters: the source is built over the record
// in m_records, so it gives the driver the bound parameter rather than the description. With 3
// parameters, asking for 4 gives null here, where RegisterParameter throws.
DSI::IParameterSource* ImplParamDescriptor::GetParameter(std::uint16_t in_number)
{
    CriticalSectionLock lock(GetCriticalSection());
    if (IN_UPDATE_PARAMETERS != m_callbackState)
        throw DSI::BadStateException(ODBC_ERROR, Msg::ODBC::ParamUpdatingNotPermit);
    if (0 == in_number)
        throw DSI::CallbackException(ODBC_ERROR, Msg::ODBC::InvalidParamUpdateIndex);
    if (in_number > m_numParameters)
        return nullptr;
    std::unique_ptr<AutoPopulateParamSource>& slot = m_sources[in_number - 1u];
    if (!slot)
    {
        AsParamCallback(
            [&]
            {
                OVRIN_ASSERT_MSG(DynamicHasRecord(in_number), "record");
                slot = std::make_unique<AutoPopulateParamSource>(*m_records[in_number]);
            });
    }
    return slot.get();
}

// Destroys the sources, so the pointers that RegisterParameter and GetParameter handed to the
// driver are valid only until its callback ends.
void ImplParamDescriptor::EndCallbacks()
{
    m_callbackState = NOT_IN_POPULATE_OR_UPDATE_PARAMETERS;
    m_sources.clear();
}

void ImplParamDescriptor::CheckRecordConsistency(unsigned short in_recNumber)
{
    CheckConsistency(*m_records[in_recNumber]);
}

// Cleared before resizing because resize alone would keep sources already in the slots. An empty
// slot later means that the driver never asked for that parameter.
void ImplParamDescriptor::StartSources(std::uint16_t in_numParameters)
{
    m_numParameters = in_numParameters;
    m_sources.clear();
    m_sources.resize(in_numParameters);
}

template <typename Body> void ImplParamDescriptor::RunCallbacks(CallbackState in_state, Body&& in_body)
{
    // Set before the body runs, since RegisterParameter and GetParameter refuse calls in any other
    // state.
    m_callbackState = in_state;
    try
    {
        in_body();
    }
    catch (...)
    {
        OVRIN_TRACE(3, "Rethrowing current exception");
        // Without this a failed callback would leave the state set, and the next population or
        // update would fail its assertion.
        EndCallbacks();
        throw;
    }
    EndCallbacks();
}

void ImplParamDescriptor::Describe(DSI::IQueryExecutor& in_executor, bool in_everyParameter)
{
    OVRIN_ASSERT_MSG(NOT_IN_POPULATE_OR_UPDATE_PARAMETERS == m_callbackState,
                     "NOT_IN_POPULATE_OR_UPDATE_PARAMETERS == m_callbackState");
    // The previous description goes first, so a driver failure cannot leave the answers of an
    // earlier statement behind.
    m_described.clear();
    try
    {
        RunCallbacks(IN_POPULATE_PARAMETERS,
                     [&]
                     {
                         StartSources(in_executor.GetNumParams());
                         // One slot more than the parameters, as slot 0 stays empty; the sum is
                         // unsigned int, so 65535 parameters do not wrap.
                         m_described.resize(m_numParameters + 1u);
                         in_executor.PopulateParameters(this);
                         // Completeness is checked before consistency, and in ascending order. If
                         // the driver registers 1 and 3 of 3, the error carries 2 and 3: the
                         // parameter left out and the total.
                         for (std::uint32_t i = 1; i <= m_numParameters; ++i)
                         {
                             if (!m_sources[i - 1u] && in_everyParameter)
                                 throw DSI::CallbackException(
                                     ODBC_ERROR, Msg::ODBC::NotAllParamsPopulated,
                                     MakeMessageParams(Msg::ODBC::NotAllParamsPopulated,
                                                       ovrin_wstring(std::to_wstring(i).c_str()),
                                                       ovrin_wstring(std::to_wstring(m_numParameters).c_str())));
                         }
                         // Slots the driver left out are possible when not every parameter is
                         // required, so they are skipped.
                         for (std::uint32_t i = 1; i <= m_numParameters; ++i)
                         {
                             if (m_described[i])
                                 CheckConsistency(*m_described[i]);
                         }
                     });
    }
    catch (...)
    {
        // Drops records registered before the failure; a partial description would otherwise be
        // served by GetDescribedRecord.
        m_described.clear();
        throw;
    }
}

void ImplParamDescriptor::DescribeParameters(DSI::IQueryExecutor& in_executor)
{
    CriticalSectionLock lock(GetCriticalSection());
    Describe(in_executor, false);
}

// Describe runs before m_records is touched, so if the driver fails the records and the count stay
// as they were. Example: 3 parameters, records 1 and 5 set by the application, 2 and 4 left from
// an earlier description. Records 2 and 4 are dropped, 2 and 3 are filled from the new
// description, slot 4 stays empty and the count becomes 5.
void ImplParamDescriptor::PopulateParameters(DSI::IQueryExecutor& in_executor)
{
    CriticalSectionLock lock(GetCriticalSection());
    if (0 != in_executor.GetNumParams())
        Describe(in_executor, true);
    else
        m_described.clear();
    // The application's records stay; every other one is the description's, or none beyond the parameters.
    std::size_t last = m_described.empty() ? 0 : m_described.size() - 1u;
    // Starts from the last described parameter and moves up only for records the application set,
    // so its bindings beyond the parameters keep their slots.
    for (std::size_t i = 1; i < m_records.size(); ++i)
    {
        if (m_records[i] && !m_records[i]->IsSetByApplication())
            m_records[i].reset();
        if (m_records[i])
            last = std::max(last, i);
    }
    // May shrink or grow the vector; afterwards each described parameter has a slot, which the
    // next loop depends on.
    m_records.resize(last + 1u);
    for (std::size_t i = 1; i < m_described.size(); ++i)
    {
        // A copy, so that later changes to the record do not alter the description. Dereferencing
        // is valid because Describe was told to require every parameter.
        if (!m_records[i])
            m_records[i] = std::make_unique<ImplParamDescriptorRecord>(*m_described[i]);
    }
    m_header.m_count = static_cast<std::uint16_t>(last);
}

// Records 1 to in_numParams must already exist; CheckSequentialRecordsAndConsistency establishes
// this.
void ImplParamDescriptor::UpdateParameters(DSI::IQueryExecutor& in_executor, unsigned short in_numParams)
{
    CriticalSectionLock lock(GetCriticalSection());
    OVRIN_ASSERT_MSG(NOT_IN_POPULATE_OR_UPDATE_PARAMETERS == m_callbackState,
                     "NOT_IN_POPULATE_OR_UPDATE_PARAMETERS == m_callbackState");
    if (0 == in_numParams)
        return;
    OVRIN_ASSERT_MSG(in_numParams < m_records.size(), "in_numParams < m_records.size()");
    // Skips slot 0, so the range covers exactly records 1 to in_numParams.
    const auto begin = m_records.begin() + 1;
    const auto end = begin + in_numParams;
    OVRIN_ASSERT_MSG(std::all_of(begin, end,
                                 [](const std::unique_ptr<ImplParamDescriptorRecord>& in_record)
                                 { return !!in_record; }),
                     "std::all_of(recBegin, recEnd, [](ImplParamDescriptorRecord* record) { return !!record; })");
    // The driver is not called at all when no binding in the range has changed; a single changed
    // one lets it see all of them.
    if (std::none_of(begin, end,
                     [](const std::unique_ptr<ImplParamDescriptorRecord>& in_record)
                     { return in_record->HasBindingChanged(); }))
        return;
    RunCallbacks(IN_UPDATE_PARAMETERS,
                 [&]
                 {
                     StartSources(in_numParams);
                     in_executor.UpdateParameters(*this);
                     for (std::uint32_t i = 1; i <= in_numParams; ++i)
                     {
                         // A source exists only for parameters the driver asked for, so just those
                         // records can have been changed through it and need checking again.
                         if (m_sources[i - 1u])
                             CheckRecordConsistency(i);
                     }
                 });
}
} // namespace ODBC
} // namespace Ovrin
