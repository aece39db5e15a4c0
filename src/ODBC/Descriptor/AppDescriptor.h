// AppDescriptor: the descriptor kind of application row and parameter descriptors: records created on demand, the
// default record, change tracking for cursors, SQLBindCol's fields, copying and the checks before an execution.
#pragma once

#include "ODBC/Descriptor/Descriptor.h"
#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/DescriptorRecords/IAppRecordOwner.h"
#include "Support/qel-tools/ident.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
/// The operations that touch records or header fields take the descriptor's lock; the lookups of the fetch and
/// execution paths (DynamicHasRecord, GetRecordOrDefault, FindOrCreateRecord, CheckSequentialRecords,
/// GetNumContiguousBoundRecords) do not: their callers hold it or the statement's.
class AppDescriptor : public Descriptor, public IAppRecordOwner
{
public:
    /// Record 0 is the bookmark record when bookmarks are supported (ARDs and explicit descriptors).
    AppDescriptor(Support::IMessageSource* in_messageSource, Support::ILogger* in_logger, bool in_bookmarkSupported,
                  Support::CriticalSection& in_lock, Connection* in_parentConnection);
    ~AppDescriptor() override;

    void GetField(Support::IWarningListener* in_listener, unsigned short in_recNumber, short in_fieldId,
                  void* out_value, int in_bufferLength, int* out_stringLength, bool in_lengthsInChars) const override;
    void SetField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength) override;
    bool DynamicHasRecord(unsigned short in_recNumber) const override;
    void DropRecord(unsigned short in_recNumber) override;
    void SetDescField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength) override;
    void CopyDesc(const Descriptor* in_source) override;
    void GetRecord(Support::IWarningListener* in_listener, unsigned short in_recNumber, wchar_t* out_name,
                   short in_bufferLength, short* out_stringLength, short* out_type, short* out_subType,
                   long* out_length, short* out_precision, short* out_scale, short* out_nullable) const override;
    void SetRecord(unsigned short in_recNumber, short in_type, short in_subType, long in_length, short in_precision,
                   short in_scale, void* in_data, long* in_stringLength, long* in_indicator) override;
    /// SQL_DESC_ALLOC_TYPE and SQL_DESC_NUM_PREC_RADIX: HY091 "ReadOnlyDescField".
    void RejectReadOnlyField(short in_fieldId) const override;
    bool IsSupportedHeaderField(short in_fieldId) const override;

    /// SQLBindCol's fields in order: concise type, octet length, data, octet length and indicator pointers.
    void SqlBindCol(unsigned short in_column, short in_cType, long in_bufferLength, void* in_data, long* in_octetLength,
                    long* in_indicator);

    /// The record, created (and the count raised to it) when missing.
    AppDescriptorRecord* FindOrCreateRecord(unsigned short in_recNumber);

    /// The record, or the default record for a number inside the array without one; beyond the array
    /// NoDataException "InvalidDescIndex" (the limit is the array, not the count).
    const AppDescriptorRecord* GetRecordOrDefault(unsigned short in_recNumber) const;

    /// The record, which must exist.
    AppDescriptorRecord* GetRecord(unsigned short in_recNumber) const;

    /// 07002 "DescRecNotSeq" when the count is below n or a record among 1 to n is missing.
    void CheckSequentialRecords(unsigned short in_count) const;

    /// How many of the records 1, 2, 3, ... exist before the first missing one.
    unsigned short GetNumContiguousBoundRecords() const;

    /// From the iterator's row on (an iterator before its first set is first moved onto it), the first row in which
    /// the parameter record (which must exist) is a data-at-execution parameter (octet length SQL_DATA_AT_EXEC or
    /// SQL_LEN_DATA_AT_EXEC, its indicator not SQL_NULL_DATA): true with the iterator on it; false, the iterator
    /// exhausted, when none is. A record without an octet length pointer never qualifies (false, the iterator
    /// unchanged). The record's row addressing stays at the starting row.
    bool FindNextDataAtExecParam(ParameterSets::Iterator& io_iterator, unsigned short in_recNumber);

    /// The identity and change counters a cursor compares to see whether bindings changed.
    const UUID& GetIdentity() const { return m_identity; }
    std::uint64_t GetChangeCounter() const { return m_changeCounter; }
    /// 0 for a number that never had a record.
    std::uint64_t GetRecordChangeCounter(unsigned short in_recNumber) const;

    /// A record's field changed: its counter and the descriptor's grow.
    void OnRecordChanged(unsigned short in_recNumber) final;

    /// The value SQL_DESC_BIND_OFFSET_PTR pointed to when the last execution or rowset fetch started.
    std::int64_t GetCapturedBindOffset() const final { return m_capturedBindOffset; }
    /// Reads the bind offset pointer now (0 when it is null).
    void CaptureBindOffset();
    std::uint64_t GetBindType() const final { return m_header.m_bindType; }
    std::uint64_t GetArraySize() const { return m_header.m_arraySize; }
    std::uint16_t* GetArrayStatusPtr() const { return m_header.m_arrayStatusPtr; }
    std::uint16_t GetCount() const { return m_header.m_count; }
    bool IsBookmarkSupported() const { return m_bookmarkSupported; }

protected:
    /// Makes the bookmark record that a descriptor supporting bookmarks has from the start; reads and writes of
    /// record 0 call it, so it is made at its first use.
    void MakePendingBookmarkRecord() const;

private:
    /// Destroys the records above the new count and moves the counters of those numbers.
    void ResizeRecords(std::uint16_t in_count);
    /// Makes the counters reach the record number, the bookmark record's starting at 1.
    void GrowCountersTo(unsigned short in_recNumber);

    DSI::IConnection* m_dsiConnection; // not owned
    // Index = record number, null without a record; empty until a record is made. Mutable for the bookmark record,
    // which reads make at its first use.
    mutable std::vector<std::unique_ptr<AppDescriptorRecord>> m_records;
    mutable std::optional<AppDescriptorRecord> m_defaultRecord; // answers reads of numbers without a record; made
                                                                // at the first such read
    bool m_bookmarkSupported;
    mutable bool m_isBookmarkRecordPending; // the bookmark record is there but not made yet
    std::int64_t m_capturedBindOffset;
    UUID m_identity;
    std::vector<std::uint64_t> m_recordChangeCounters; // index = record number; empty until a record changes
                                                       // (then the bookmark record's is 1 and the others' 0)
    std::uint64_t m_changeCounter;
};
} // namespace ODBC
} // namespace Ovrin
