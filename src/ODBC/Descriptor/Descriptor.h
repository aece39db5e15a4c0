// Descriptor: the base of the four descriptor kinds: the header, the handle's diagnostics, the lock and the parent
// connection, and the five ODBC descriptor functions, which hand the work to the kinds.
#pragma once

#include "ODBC/DescriptorRecords/DescriptorHeader.h"
#include "ODBC/Handles/ObjectWithHandle.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"

#include <sql.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Ovrin
{
namespace Support
{
class CriticalSection;
class ILogger;
class IMessageSource;
class IWarningListener;
} // namespace Support

namespace ODBC
{
class Connection;
class IDescriptorListener;

/// The five ODBC functions hold the descriptor's lock while they work and turn every exception into a diagnostic
/// on the descriptor and a return code; the other operations raise.
class Descriptor : public ObjectWithHandle
{
public:
    /// The lock belongs to the owner (the statement's, or the explicit descriptor's own); the connection is not
    /// owned.
    Descriptor(Support::IMessageSource* in_messageSource, Support::ILogger* in_logger,
               Support::CriticalSection& in_lock, Connection* in_parentConnection);
    ~Descriptor() override;

    Connection* GetParentConnection() const { return m_parentConnection; }

    /// The descriptor's own diagnostics (also the warning listener of its record operations).
    DiagManager& GetDiagManager() { return m_diagManager; }
    const DiagManager& GetDiagManager() const { return m_diagManager; }
    Support::CriticalSection& GetCriticalSection() const { return m_lock; }
    Support::ILogger* GetLogger() const { return m_logger; }

    /// A header field the kind has (else ODBCInternalException "DescFieldNotSupported"), 8 or 2 bytes wide. Takes no
    /// lock: callers hold the statement's.
    void GetHeaderField(short in_fieldId, void* out_value, int* out_length) const;

    /// A header field the kind has (else HY091 "InvalidDescFieldIdent"); in_value as the header takes it. No lock.
    void SetHeaderField(short in_fieldId, void* in_value);

    /// A numeric or pointer field under the lock; a null out_value or a string field is an internal error. The
    /// buffer must be as wide as the field's kind.
    void GetNonStringField(unsigned short in_recNumber, short in_fieldId, void* out_value) const;

    /// SQL_DESC_COUNT and SQL_DESC_ARRAY_STATUS_PTR of the source straight into this header.
    void CopyCommonHeaderFields(const Descriptor* in_source);

    /// Concise type, date-time code, interval precision, precision, scale, length and octet length of a source
    /// record through this descriptor's SetField; the first failure stops the copy.
    void CopyCommonRecordFields(const Descriptor* in_source, unsigned short in_sourceRecord,
                                unsigned short in_targetRecord);

    SQLRETURN SQLGetDescFieldW(short in_recNumber, short in_fieldId, void* out_value, int in_bufferLength,
                               int* out_stringLength);
    SQLRETURN SQLSetDescFieldW(short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength);
    SQLRETURN SQLGetDescRecW(short in_recNumber, wchar_t* out_name, short in_bufferLength, short* out_stringLength,
                             short* out_type, short* out_subType, long* out_length, short* out_precision,
                             short* out_scale, short* out_nullable);
    SQLRETURN SQLSetDescRec(short in_recNumber, short in_type, short in_subType, long in_length, short in_precision,
                            short in_scale, void* in_data, long* in_stringLength, long* in_indicator);
    /// Called on the target; both locks are taken in address order, so opposite copies cannot deadlock.
    SQLRETURN SQLCopyDesc(const Descriptor* in_source);

    void OnHandleSet() override;
    virtual bool IsExplicit() const;
    /// Only explicit descriptors take listeners (ODBCInternalException otherwise).
    virtual void RegisterListener(IDescriptorListener* in_listener);
    virtual void UnregisterListener(IDescriptorListener* in_listener);

    /// Reads one header or record field; string fields through DescriptorHelper::ExtractStringData.
    virtual void GetField(Support::IWarningListener* in_listener, unsigned short in_recNumber, short in_fieldId,
                          void* out_value, int in_bufferLength, int* out_stringLength,
                          bool in_lengthsInChars) const = 0;

    /// Writes one header or record field; in_value points at the value, except for pointer and string fields.
    virtual void SetField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength) = 0;

    virtual bool DynamicHasRecord(unsigned short in_recNumber) const = 0;

    /// Internal error "CannotDropRecOfImplRowDesc" in the base.
    virtual void DropRecord(unsigned short in_recNumber);

    /// Converts an ODBC-style value (integers inside the pointer argument) to a pointer to a value of the field's
    /// width and calls SetField.
    virtual void SetDescField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength);

    virtual void CopyDesc(const Descriptor* in_source) = 0;

    virtual void GetRecord(Support::IWarningListener* in_listener, unsigned short in_recNumber, wchar_t* out_name,
                           short in_bufferLength, short* out_stringLength, short* out_type, short* out_subType,
                           long* out_length, short* out_precision, short* out_scale, short* out_nullable) const = 0;

    virtual void SetRecord(unsigned short in_recNumber, short in_type, short in_subType, long in_length,
                           short in_precision, short in_scale, void* in_data, long* in_stringLength,
                           long* in_indicator) = 0;

    /// Raises the kind's error for fields applications may not set.
    virtual void RejectReadOnlyField(short in_fieldId) const = 0;

    virtual bool IsSupportedHeaderField(short in_fieldId) const = 0;

protected:
    /// HY091 "InvalidDescFieldIdent": the kind has no such field.
    [[noreturn]] static void ThrowUnknownField();
    /// 07009 "BookmarkColumnNotSupported": record 0 asked of a kind without a bookmark record.
    [[noreturn]] static void ThrowNoBookmarkRecord();

    /// Record n of a kind's table (index = record number) made to exist: the table grows to it and the count rises
    /// to n when n is beyond the table. Returns the slot, which may still be empty.
    template <typename Record>
    std::unique_ptr<Record>& GrowRecordsTo(std::vector<std::unique_ptr<Record>>& io_records,
                                           unsigned short in_recNumber)
    {
        if (in_recNumber >= io_records.size())
        {
            io_records.resize(in_recNumber + 1u);
            m_header.m_count = in_recNumber;
        }
        return io_records[in_recNumber];
    }

    /// Destroys record n of a kind's table; when n is the count, the table ends at n and the count falls to the
    /// highest record left (0 when none). False, nothing changed, when there is no record n.
    template <typename Record>
    bool DropRecordFrom(std::vector<std::unique_ptr<Record>>& io_records, unsigned short in_recNumber)
    {
        if (in_recNumber >= io_records.size() || !io_records[in_recNumber])
            return false;
        io_records[in_recNumber].reset();
        if (in_recNumber == m_header.m_count)
        {
            io_records.resize(in_recNumber);
            std::uint16_t highest = 0;
            for (std::size_t i = io_records.size(); i-- > 1;)
            {
                if (io_records[i])
                {
                    highest = static_cast<std::uint16_t>(i);
                    break;
                }
            }
            m_header.m_count = highest;
        }
        return true;
    }

    /// SQLGetDescRec's type, subcode, octet length, precision and scale read from a record; null outputs are
    /// skipped.
    template <typename Record>
    static void GetRecordTypeFields(Support::IWarningListener* in_listener, const Record& in_record, short* out_type,
                                    short* out_subType, long* out_length, short* out_precision, short* out_scale)
    {
        if (out_type)
            in_record.GetField(in_listener, SQL_DESC_TYPE, out_type, 0, nullptr, false);
        if (out_subType)
            in_record.GetField(in_listener, SQL_DESC_DATETIME_INTERVAL_CODE, out_subType, 0, nullptr, false);
        if (out_length)
            in_record.GetField(in_listener, SQL_DESC_OCTET_LENGTH, out_length, 0, nullptr, false);
        if (out_precision)
            in_record.GetField(in_listener, SQL_DESC_PRECISION, out_precision, 0, nullptr, false);
        if (out_scale)
            in_record.GetField(in_listener, SQL_DESC_SCALE, out_scale, 0, nullptr, false);
    }

    DescriptorHeader m_header;

private:
    enum FrameFlags : unsigned
    {
        FRAME_NO_DATA = 1u,     // NoDataException gives SQL_NO_DATA
        FRAME_TYPE_ERRORS = 2u, // InvalidTypeException becomes HY021
        FRAME_LOG_FIELD = 4u    // the field identifier is logged
    };

    template <typename Body>
    SQLRETURN RunFrame(const char* in_function, unsigned in_flags, short in_recNumber, short in_fieldId,
                       Support::CriticalSection* in_secondLock, Body&& in_body);

    /// Posts an error and logs it; never throws.
    void PostAndLog(const Support::ErrorException& in_error, const char* in_function);

    DiagManager m_diagManager;
    Support::ILogger* m_logger;       // not owned, may be null
    Support::CriticalSection& m_lock; // not owned
    Connection* m_parentConnection;   // not owned
};
} // namespace ODBC
} // namespace Ovrin
