// AppDescriptor: header and record fields, records on demand, change counters, copying and SQLGet/SetDescRec.
#include "ODBC/Descriptor/AppDescriptor.h"

#include "DSI/IConnection.h"
#include "ODBC/DescriptorRecords/DescriptorHelper.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <sqlext.h>

#include <cstring>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Keeps a header, a vector of records indexed by record number, and counters that show whether one
// record or the whole descriptor has changed. Field reads of a record that was never made fall
// back to a shared default record, while field writes make the record first through
// FindOrCreateRecord. Record 0, the bookmark, is only marked pending at construction and is made
// by the first access that needs it. Some operations hold the lock while calling others that take
// it too, as SetRecord and CopyDesc do with SetField, so the lock must be re-entrant.
bool IsAppRecordField(short in_fieldId)
{
    return AppDescriptorRecord::IsSupportedField(in_fieldId) || AppDescriptorRecord::IsSupportedSDKField(in_fieldId);
}
} // namespace

AppDescriptor::AppDescriptor(IMessageSource* in_messageSource, ILogger* in_logger, bool in_bookmarkSupported,
                             CriticalSection& in_lock, Connection* in_parentConnection)
    : Descriptor(in_messageSource, in_logger, in_lock, in_parentConnection),
      m_dsiConnection(Internal::GetDSIConnectionOf(*in_parentConnection)), m_bookmarkSupported(in_bookmarkSupported),
      m_isBookmarkRecordPending(in_bookmarkSupported), m_capturedBindOffset(0), m_identity(), m_changeCounter(0)
{
    uuid_gen(&m_identity);
    m_header.m_arraySize = 1;
}

AppDescriptor::~AppDescriptor() = default;

// These fields belong to the header, so GetField and SetField test them first and then ignore the
// record number.
bool AppDescriptor::IsSupportedHeaderField(short in_fieldId) const
{
    switch (in_fieldId)
    {
    case SQL_DESC_ARRAY_SIZE:
    case SQL_DESC_ARRAY_STATUS_PTR:
    case SQL_DESC_BIND_OFFSET_PTR:
    case SQL_DESC_BIND_TYPE:
    case SQL_DESC_COUNT:
    case SQL_DESC_ALLOC_TYPE:
        return true;
    default:
        return false;
    }
}

// SetDescField calls this before it dispatches, because SQL_DESC_ALLOC_TYPE also counts as a
// supported header field and would otherwise go on to be set.
void AppDescriptor::RejectReadOnlyField(short in_fieldId) const
{
    if (SQL_DESC_ALLOC_TYPE == in_fieldId || SQL_DESC_NUM_PREC_RADIX == in_fieldId)
        throw ErrorException(DIAG_INVALID_DSCPTR_FIELD_IDENT, ODBC_ERROR, Msg::ODBC::ReadOnlyDescField);
}

// A slot inside the vector can be empty, so the size alone does not prove a record. A pending
// bookmark record counts as present because GetRecord makes it on demand.
bool AppDescriptor::DynamicHasRecord(unsigned short in_recNumber) const
{
    if (in_recNumber < m_records.size() && m_records[in_recNumber])
        return true;
    return 0 == in_recNumber && m_isBookmarkRecordPending;
}

// Runs inside const reads and leaves the change counters alone, so making the bookmark record does
// not look like a change. Once the flag is cleared, record 0 is never made here again.
void AppDescriptor::MakePendingBookmarkRecord() const
{
    if (!m_isBookmarkRecordPending)
        return;
    if (m_records.empty())
        m_records.resize(1);
    // The descriptor is its records' owner whatever the constness of the read that makes it.
    m_records[0] = std::make_unique<AppDescriptorRecord>(*m_dsiConnection, const_cast<AppDescriptor*>(this), 0);
    m_isBookmarkRecordPending = false;
}

std::uint64_t AppDescriptor::GetRecordChangeCounter(unsigned short in_recNumber) const
{
    if (in_recNumber < m_recordChangeCounters.size())
        return m_recordChangeCounters[in_recNumber];
    // The same starting values as in GrowCountersTo, so allocating the counters later does not
    // change what a reader sees.
    return 0 == in_recNumber ? 1 : 0;
}

void AppDescriptor::GrowCountersTo(unsigned short in_recNumber)
{
    // Record 0 starts at 1 and the others at 0: growing an empty vector to record 3 gives 1, 0, 0,
    // 0.
    if (m_recordChangeCounters.empty())
        m_recordChangeCounters.assign(1, 1);
    if (in_recNumber >= m_recordChangeCounters.size())
        m_recordChangeCounters.resize(in_recNumber + 1u, 0);
}

void AppDescriptor::OnRecordChanged(unsigned short in_recNumber)
{
    // The counter vector may be shorter than the record number, so it has to grow before it is
    // indexed.
    GrowCountersTo(in_recNumber);
    ++m_recordChangeCounters[in_recNumber];
    ++m_changeCounter;
}

// Reads the application's variable at this moment; later changes to it have no effect on the
// captured offset until the next call. Without a pointer the offset is 0.
void AppDescriptor::CaptureBindOffset()
{
    m_capturedBindOffset = m_header.m_bindOffsetPtr ? *m_header.m_bindOffsetPtr : 0;
}

// A number past the vector is an error, but an empty slot within it reads as defaults. With a
// count of 3 the vector has slots 0 to 3, so an unmade record 2 gives defaults and record 4 throws
// NoDataException.
const AppDescriptorRecord* AppDescriptor::GetRecordOrDefault(unsigned short in_recNumber) const
{
    // Record 0 is always there to read, also before the first record is made.
    if (0 == in_recNumber)
        MakePendingBookmarkRecord();
    else if (in_recNumber >= m_records.size())
        throw NoDataException(Msg::ODBC::InvalidDescIndex);
    // Tested again for record 0, which has no slot when bookmarks are not supported and no record
    // was made yet.
    if (in_recNumber < m_records.size())
    {
        if (const AppDescriptorRecord* record = m_records[in_recNumber].get())
            return record;
    }
    // Made on first use and without an owning descriptor, since it stands in for every empty slot.
    if (!m_defaultRecord)
        m_defaultRecord.emplace(*m_dsiConnection, nullptr, 0);
    return &*m_defaultRecord;
}

// The caller must have checked DynamicHasRecord: an absent number would index past the vector or
// give null.
AppDescriptorRecord* AppDescriptor::GetRecord(unsigned short in_recNumber) const
{
    OVRIN_ASSERT(DynamicHasRecord(in_recNumber));
    if (0 == in_recNumber)
        MakePendingBookmarkRecord();
    return m_records[in_recNumber].get();
}

AppDescriptorRecord* AppDescriptor::FindOrCreateRecord(unsigned short in_recNumber)
{
    // Without this, record 0 would be built below and counted as a change, and the still pending
    // flag would later replace it with a fresh record, losing its fields.
    if (0 == in_recNumber)
        MakePendingBookmarkRecord();
    std::unique_ptr<AppDescriptorRecord>& slot = GrowRecordsTo(m_records, in_recNumber);
    GrowCountersTo(in_recNumber);
    if (!slot)
    {
        slot = std::make_unique<AppDescriptorRecord>(*m_dsiConnection, this, in_recNumber);
        // Making a record counts as a change. This call grows only the counters, never the
        // records, so the slot reference stays valid.
        OnRecordChanged(in_recNumber);
    }
    return slot.get();
}

// Slot 0 is kept besides the counted records. Cutting five slots to a count of 2 keeps 0 to 2 and
// raises the counters of 3 and 4. Counters are never removed, so a record made again under an old
// number is not mistaken for the one dropped.
void AppDescriptor::ResizeRecords(std::uint16_t in_count)
{
    const std::size_t kept = static_cast<std::size_t>(in_count) + 1u;
    m_records.resize(kept);
    for (std::size_t i = kept; i < m_recordChangeCounters.size(); ++i)
        ++m_recordChangeCounters[i];
    ++m_changeCounter;
}

void AppDescriptor::GetField(IWarningListener* in_listener, unsigned short in_recNumber, short in_fieldId,
                             void* out_value, int in_bufferLength, int* out_stringLength, bool in_lengthsInChars) const
{
    CriticalSectionLock lock(GetCriticalSection());
    if (IsSupportedHeaderField(in_fieldId))
        return m_header.GetField(in_fieldId, out_value, out_stringLength);
    if (IsAppRecordField(in_fieldId))
    {
        if (0 == in_recNumber && !m_bookmarkSupported)
            ThrowNoBookmarkRecord();
        return GetRecordOrDefault(in_recNumber)
            ->GetField(in_listener, in_fieldId, out_value, in_bufferLength, out_stringLength, in_lengthsInChars);
    }
    // Custom fields are looked up only in a record that exists; the default record is not asked.
    if (DynamicHasRecord(in_recNumber) && GetRecord(in_recNumber)->IsCustomField(in_fieldId))
        return GetRecord(in_recNumber)
            ->GetCustomField(in_listener, in_fieldId, out_value, in_bufferLength, out_stringLength, in_lengthsInChars);
    ThrowUnknownField();
}

void AppDescriptor::SetField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength)
{
    CriticalSectionLock lock(GetCriticalSection());
    if (IsSupportedHeaderField(in_fieldId))
    {
        const std::uint16_t countBefore = m_header.m_count;
        m_header.SetField(in_fieldId, in_value);
        // ResizeRecords raises the descriptor's counter even when nothing is cut, so setting the
        // same count again must not reach it.
        if (SQL_DESC_COUNT == in_fieldId && countBefore != m_header.m_count)
            ResizeRecords(m_header.m_count);
        return;
    }
    if (!IsAppRecordField(in_fieldId))
        ThrowUnknownField();
    // Ignored without an error, unlike GetField and SetRecord, which report the missing bookmark
    // record.
    if (0 == in_recNumber && !m_bookmarkSupported)
        return;
    FindOrCreateRecord(in_recNumber)->SetField(&GetDiagManager(), in_fieldId, in_value, in_bufferLength);
}

void AppDescriptor::SetDescField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength)
{
    RejectReadOnlyField(in_fieldId);
    if (IsSupportedHeaderField(in_fieldId) || IsAppRecordField(in_fieldId))
        return Descriptor::SetDescField(in_recNumber, in_fieldId, in_value, in_bufferLength);
    CriticalSectionLock lock(GetCriticalSection());
    // Setting a custom field never makes a record, unlike a standard field, which does so through
    // SetField.
    if (DynamicHasRecord(in_recNumber) && GetRecord(in_recNumber)->IsCustomField(in_fieldId))
        return GetRecord(in_recNumber)->SetCustomField(&GetDiagManager(), in_fieldId, in_value, in_bufferLength);
    ThrowUnknownField();
}

void AppDescriptor::SqlBindCol(unsigned short in_column, short in_cType, long in_bufferLength, void* in_data,
                               long* in_octetLength, long* in_indicator)
{
    CriticalSectionLock lock(GetCriticalSection());
    AppDescriptorRecord* record = FindOrCreateRecord(in_column);
    // SetField takes values through untyped pointers, so the arguments are first copied into
    // variables of the field's own width; a long may have only 32 bits where the length needs 64.
    std::int16_t cType = in_cType;
    std::int64_t octetLength = in_bufferLength;
    record->SetField(&GetDiagManager(), SQL_DESC_CONCISE_TYPE, &cType, 0);
    record->SetField(&GetDiagManager(), SQL_DESC_OCTET_LENGTH, &octetLength, 0);
    // Set after type and length, because in ODBC changing such a field can unbind a record that
    // already has its data pointer.
    record->SetField(&GetDiagManager(), SQL_DESC_DATA_PTR, in_data, 0);
    record->SetField(&GetDiagManager(), SQL_DESC_OCTET_LENGTH_PTR, in_octetLength, 0);
    record->SetField(&GetDiagManager(), SQL_DESC_INDICATOR_PTR, in_indicator, 0);
}

void AppDescriptor::DropRecord(unsigned short in_recNumber)
{
    CriticalSectionLock lock(GetCriticalSection());
    // Making the record first clears the pending flag; otherwise a dropped bookmark record would
    // come back on the next access.
    if (0 == in_recNumber)
        MakePendingBookmarkRecord();
    if (DropRecordFrom(m_records, in_recNumber))
        OnRecordChanged(in_recNumber);
}

void AppDescriptor::CopyDesc(const Descriptor* in_source)
{
    CriticalSectionLock lock(GetCriticalSection());
    CopyCommonHeaderFields(in_source);
    const std::uint16_t sourceCount = m_header.m_count;
    try
    {
        in_source->GetNonStringField(0, SQL_DESC_ARRAY_SIZE, &m_header.m_arraySize);
        in_source->GetNonStringField(0, SQL_DESC_BIND_OFFSET_PTR, &m_header.m_bindOffsetPtr);
        in_source->GetNonStringField(0, SQL_DESC_BIND_TYPE, &m_header.m_bindType);
    }
    catch (const ErrorException& e)
    {
        // An implementation descriptor has none of these fields: the rest keep their values.
        if (DIAG_INVALID_DSCPTR_FIELD_IDENT != e.GetStateKey())
            throw;
    }

    // Drops the old records from 1 up and raises their counters, so they show as changed even
    // where the source has no record to replace them.
    ResizeRecords(0);
    m_header.m_count = sourceCount;

    // The counter is an int because an unsigned short would wrap at a count of 65535 and the loop
    // would never end.
    for (int n = m_bookmarkSupported ? 0 : 1; n <= sourceCount; ++n)
    {
        const unsigned short recNumber = static_cast<unsigned short>(n);
        // Gaps in the source stay gaps here, and reading them gives the defaults.
        if (!in_source->DynamicHasRecord(recNumber))
            continue;
        CopyCommonRecordFields(in_source, recNumber, recNumber);
        FindOrCreateRecord(recNumber);
        try
        {
            // The data pointer comes last, after the pointers that go with it.
            for (short field : {SQL_DESC_INDICATOR_PTR, SQL_DESC_OCTET_LENGTH_PTR, SQL_DESC_DATA_PTR})
            {
                void* pointer = nullptr;
                in_source->GetNonStringField(recNumber, field, &pointer);
                SetField(recNumber, field, pointer, SQL_IS_POINTER);
            }
        }
        catch (const ErrorException& e)
        {
            // The source has no such pointers (an implementation descriptor): the record keeps null ones.
            if (DIAG_INVALID_DSCPTR_FIELD_IDENT != e.GetStateKey())
                throw;
        }
    }
}

// The unnamed arguments, which carry the name and nullability in SQLGetDescRec, are not written.
void AppDescriptor::GetRecord(IWarningListener* in_listener, unsigned short in_recNumber, wchar_t*, short, short*,
                              short* out_type, short* out_subType, long* out_length, short* out_precision,
                              short* out_scale, short*) const
{
    CriticalSectionLock lock(GetCriticalSection());
    if (0 == in_recNumber && !m_bookmarkSupported)
        ThrowNoBookmarkRecord();
    const AppDescriptorRecord* record = GetRecordOrDefault(in_recNumber);
    GetRecordTypeFields(in_listener, *record, out_type, out_subType, out_length, out_precision, out_scale);
}

void AppDescriptor::SetRecord(unsigned short in_recNumber, short in_type, short in_subType, long in_length,
                              short in_precision, short in_scale, void* in_data, long* in_stringLength,
                              long* in_indicator)
{
    CriticalSectionLock lock(GetCriticalSection());
    if (0 == in_recNumber && !m_bookmarkSupported)
        ThrowNoBookmarkRecord();
    AppDescriptorRecord* record = FindOrCreateRecord(in_recNumber);
    DiagManager* listener = &GetDiagManager();
    // These two types are only complete with their subcode, so both go in as one concise type: in
    // ODBC, SQL_DATETIME with SQL_CODE_DATE is SQL_TYPE_DATE.
    if (SQL_DATETIME == in_type || SQL_INTERVAL == in_type)
    {
        std::int16_t concise = SQL_DATETIME == in_type ? DescriptorHelper::GetConciseTypeForDatetimeSubcode(in_subType)
                                                       : DescriptorHelper::GetConciseTypeForIntervalSubcode(in_subType);
        record->SetField(listener, SQL_DESC_CONCISE_TYPE, &concise, 0);
    }
    else
    {
        std::int16_t type = in_type;
        record->SetField(listener, SQL_DESC_TYPE, &type, 0);
    }
    std::int64_t length = in_length;
    std::int16_t precision = in_precision;
    std::int16_t scale = in_scale;
    record->SetField(listener, SQL_DESC_OCTET_LENGTH, &length, 0);
    record->SetField(listener, SQL_DESC_PRECISION, &precision, 0);
    record->SetField(listener, SQL_DESC_SCALE, &scale, 0);
    record->SetField(listener, SQL_DESC_OCTET_LENGTH_PTR, in_stringLength, 0);
    record->SetField(listener, SQL_DESC_INDICATOR_PTR, in_indicator, 0);
    // Binding comes last, once the type, length and other pointers are in place.
    SetField(in_recNumber, SQL_DESC_DATA_PTR, in_data, 0);
}

void AppDescriptor::CheckSequentialRecords(unsigned short in_count) const
{
    if (0 == in_count)
        return;
    // The count field must cover the request and each record from 1 up must exist: with only
    // records 1 and 3 made, asking for 3 throws. The 32-bit loop variable lets a count of 65535
    // end.
    bool sequential = m_header.m_count >= in_count;
    for (std::uint32_t n = 1; sequential && n <= in_count; ++n)
        sequential = DynamicHasRecord(n);
    if (!sequential)
        throw ErrorException(DIAG_WRONG_COUNT_FIELD, ODBC_ERROR, Msg::ODBC::DescRecNotSeq);
}

// Counts the records that exist from 1 up to the first gap, leaving out the bookmark: records 1, 2
// and 4 give 2. Their data pointers are not looked at.
unsigned short AppDescriptor::GetNumContiguousBoundRecords() const
{
    unsigned short count = 0;
    while (static_cast<std::size_t>(count) + 1u < m_records.size() && m_records[count + 1u])
        ++count;
    return count;
}

// Leaves the iterator on the row found. The search starts with the row it already stands on, so
// the caller must advance it after handling a row or the same one is found again.
bool AppDescriptor::FindNextDataAtExecParam(ParameterSets::Iterator& io_iterator, unsigned short in_recNumber)
{
    AppDescriptorRecord* record = GetRecord(in_recNumber);
    const std::int64_t* lengths = record->GetOctetLengthPtr();
    if (!lengths)
        return false;
    std::uint64_t index = 0;
    // Row 0 means the iterator has not started, as rows count from 1; without any parameter set
    // there is nothing to find.
    if (0 == io_iterator.GetCurrentRow() && !io_iterator.GetNextParameterSet(index))
        return false;
    record->SetOffset(io_iterator.GetCurrentRow());
    const std::int64_t* indicators = record->GetIndicatorPtr();
    const std::int64_t bindOffset = record->GetBindOffset();
    const std::int64_t stride = static_cast<std::int64_t>(record->GetLengthAndIndicatorStride());
    auto qualifies = [&](std::uint64_t in_row)
    {
        // With a bind offset of 16 and a stride of 8, row 3 lies at 16 + 2 * 8 = 32 bytes.
        const std::int64_t offset = bindOffset + static_cast<std::int64_t>(in_row - 1) * stride;
        std::int64_t length = 0;
        // Copied bytewise because the application's stride and offset may leave the value
        // unaligned.
        std::memcpy(&length, reinterpret_cast<const unsigned char*>(lengths) + offset, sizeof(length));
        // Either SQL_DATA_AT_EXEC (-2) or a value from SQL_LEN_DATA_AT_EXEC_OFFSET (-100) down
        // asks for data at execution: -600 announces 500 bytes, while 20 or SQL_NTS (-3) does not
        // qualify.
        if (SQL_DATA_AT_EXEC != length && length > SQL_LEN_DATA_AT_EXEC_OFFSET)
            return false;
        if (!indicators)
            return true;
        std::int64_t indicator = 0;
        std::memcpy(&indicator, reinterpret_cast<const unsigned char*>(indicators) + offset, sizeof(indicator));
        // A NULL parameter needs no data, whatever its length field says.
        return SQL_NULL_DATA != indicator;
    };
    if (qualifies(io_iterator.GetCurrentRow()))
        return true;
    while (io_iterator.GetNextParameterSet(index))
    {
        if (qualifies(io_iterator.GetCurrentRow()))
            return true;
    }
    return false;
}
} // namespace ODBC
} // namespace Ovrin
