// ImplRowDescriptor: the implementation row descriptor: every record field is computed when read from the current
// result's columns; applications may set only the two status pointers.
#pragma once

#include "ODBC/Descriptor/Descriptor.h"

#include <functional>

namespace Ovrin
{
namespace DSI
{
class IColumn;
class IColumns;
} // namespace DSI
namespace Support
{
class SqlTypeMetadata;
}

namespace ODBC
{
/// Reads hold the statement's lock; PopulateRecords and Reset take none (their callers hold it).
class ImplRowDescriptor : public Descriptor
{
public:
    /// The lock and connection are the statement's; in_bookmarksOn tells whether the statement's
    /// SQL_ATTR_USE_BOOKMARKS is on (an empty function: never).
    ImplRowDescriptor(Support::IMessageSource* in_messageSource, Support::ILogger* in_logger,
                      Support::CriticalSection& in_statementLock, Connection* in_connection,
                      std::function<bool()> in_bookmarksOn = std::function<bool()>());
    ~ImplRowDescriptor() override;

    /// Points the descriptor at a column collection (null: none); not owned.
    void PopulateRecords(const DSI::IColumns* in_columns);

    /// Unpopulated again (the cursor was closed).
    void Reset();

    bool IsPopulated() const { return m_isPopulated; }

    /// 1 <= n <= count.
    bool HasRecord(unsigned short in_recNumber) const;

    /// Column n (from 1); beyond the count NoDataException "DescRecNotFound".
    DSI::IColumn* GetColumn(unsigned short in_recNumber) const;

    /// One record field of a column (never null).
    void GetRecordField(Support::IWarningListener* in_listener, DSI::IColumn* in_column, short in_fieldId,
                        void* out_value, int in_bufferLength, int* out_stringLength, bool in_lengthsInChars) const;

    void GetField(Support::IWarningListener* in_listener, unsigned short in_recNumber, short in_fieldId,
                  void* out_value, int in_bufferLength, int* out_stringLength, bool in_lengthsInChars) const override;
    /// Header fields only (else ODBCInternalException "DescFieldNotSupported").
    void SetField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength) override;
    bool DynamicHasRecord(unsigned short in_recNumber) const override;
    /// HY016 "CannotModImpRowDesc".
    void CopyDesc(const Descriptor* in_source) override;
    void GetRecord(Support::IWarningListener* in_listener, unsigned short in_recNumber, wchar_t* out_name,
                   short in_bufferLength, short* out_stringLength, short* out_type, short* out_subType,
                   long* out_length, short* out_precision, short* out_scale, short* out_nullable) const override;
    /// HY016 "CannotModImpRowDesc".
    void SetRecord(unsigned short in_recNumber, short in_type, short in_subType, long in_length, short in_precision,
                   short in_scale, void* in_data, long* in_stringLength, long* in_indicator) override;
    /// Everything but SQL_DESC_ARRAY_STATUS_PTR and SQL_DESC_ROWS_PROCESSED_PTR: HY016 "CannotModImpRowDesc".
    void RejectReadOnlyField(short in_fieldId) const override;
    bool IsSupportedHeaderField(short in_fieldId) const override;

private:
    /// The octet length for the application's side of the column; SQL_NO_TOTAL when unknown or too large.
    std::int64_t GetOctetLength(const Support::SqlTypeMetadata& in_metadata) const;
    static short GetScale(const Support::SqlTypeMetadata& in_metadata);

    const DSI::IColumns* m_columns; // not owned, null without a result
    bool m_isPopulated;
    std::function<bool()> m_bookmarksOn;
};
} // namespace ODBC
} // namespace Ovrin
