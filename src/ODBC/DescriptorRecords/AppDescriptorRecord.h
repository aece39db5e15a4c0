// AppDescriptorRecord: one record of an application row or parameter descriptor: the C type and its metadata, the
// application's data, octet length and indicator pointers, and the row addressing of bound arrays.
#pragma once

#include "ODBC/DescriptorRecords/DescriptorRecord.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IWarningListener;
class SqlCData;
class SqlCDataTypeUtilities;
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC
{
class IAppRecordOwner;

/// Used under its descriptor's lock.
class AppDescriptorRecord : public DescriptorRecord
{
public:
    /// SQL_C_DEFAULT with C data from the connection's pool; a null parent makes the descriptor's default record,
    /// which only answers reads.
    AppDescriptorRecord(DSI::IConnection& in_connection, IAppRecordOwner* in_parent, unsigned short in_recNumber);
    ~AppDescriptorRecord() override;

    /// A C type the connection's type information supports.
    bool IsLegalGeneralType(short in_cType) override;

    /// An illegal type throws InvalidCTypeException "IllegalDescConciseType" and changes nothing. Otherwise the
    /// metadata returns to the defaults of the type (also when it stays the same), the data pointer and row offset
    /// are cleared; true when the type changed.
    bool SetConciseType(short in_conciseType) override;

    /// Sets one record field (integers read through in_value, pointers are in_value itself). Any non-pointer field
    /// detaches the data pointer, even at its current value; a changed value moves the change counters. Setting
    /// SQL_DESC_DATA_PTR runs the consistency check first. Fields an application record lacks throw
    /// ODBCInternalException "InvalidDescFieldIdent".
    void SetField(Support::IWarningListener* in_listener, short in_fieldId, void* in_value, int in_bufferLength);

    /// Writes the field (2, 4 or 8 bytes) when out_value is not null and its width when out_length is not null.
    void GetField(Support::IWarningListener* in_listener, short in_fieldId, void* out_value, int in_bufferLength,
                  int* out_length, bool in_lengthsInChars) const;

    /// A field the C type utilities declare for the record's custom C type.
    void SetCustomField(Support::IWarningListener* in_listener, short in_fieldId, void* in_value, int in_bufferLength);
    void GetCustomField(Support::IWarningListener* in_listener, short in_fieldId, void* out_value, int in_bufferLength,
                        int* out_length, bool in_lengthsInChars) const;
    /// Whether the field is a custom field of the record's C type.
    bool IsCustomField(short in_fieldId) const;

    /// The ODBC record fields of an application record.
    static bool IsSupportedField(short in_fieldId);

    /// The driver's own record field SQL_DESC_ENCODING_TYPE.
    static bool IsSupportedSDKField(short in_fieldId);

    /// For SQL_C_DEFAULT: the encoding of the SQL type's default C type (the driver manager's wide encoding, or the
    /// connection's application encoding); no pointer is cleared and no counter moves.
    void OverrideEncodingIfNeeded(const Support::SqlTypeMetadata& in_sqlMetadata);

    /// Points the row addressing at a 1-based row with the parent's bind type and captured bind offset.
    void SetOffset(std::uint64_t in_row);

    short GetConciseType() const;
    Support::SqlCData& GetCData() const { return *m_cData; }
    Support::SqlCTypeMetadata& GetMetadata() const;
    void* GetDataPtr() const;
    std::int64_t* GetIndicatorPtr() const { return m_indicatorPtr; }
    std::int64_t* GetOctetLengthPtr() const { return m_octetLengthPtr; }
    std::int64_t GetBindOffset() const { return m_bindOffset; }
    std::int64_t GetLengthAndIndicatorOffset() const { return m_lengthAndIndicatorOffset; }
    std::uint64_t GetLengthAndIndicatorStride() const { return m_lengthAndIndicatorStride; }
    std::uint64_t GetDataStride() const { return m_dataStride; }
    void SetRowAddressing(std::int64_t in_bindOffset, std::int64_t in_dataOffset,
                          std::int64_t in_lengthAndIndicatorOffset, std::uint64_t in_lengthAndIndicatorStride,
                          std::uint64_t in_dataStride);
    unsigned short GetRecNumber() const { return m_recNumber; }

    AppDescriptorRecord(const AppDescriptorRecord&) = delete;
    AppDescriptorRecord& operator=(const AppDescriptorRecord&) = delete;

private:
    /// The reset and counter steps after a detected change.
    void OnChanged();

    Support::AutoPtr<Support::SqlCData> m_cData; // from the connection's pool, given back at the end
    std::int64_t* m_indicatorPtr;                // SQL_DESC_INDICATOR_PTR
    std::int64_t* m_octetLengthPtr;              // SQL_DESC_OCTET_LENGTH_PTR
    std::int64_t m_bindOffset;                   // the captured bind offset last applied
    std::int64_t m_lengthAndIndicatorOffset;     // of the current row in the length and indicator arrays
    std::uint64_t m_lengthAndIndicatorStride;    // between two rows in those arrays
    std::uint64_t m_dataStride;                  // between two rows' data
    IAppRecordOwner* m_parent;                   // not owned; null in the default record
    unsigned short m_recNumber;
};
} // namespace ODBC
} // namespace Ovrin
