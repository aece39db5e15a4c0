// DescriptorRecord: the base of application and parameter descriptor records: the verbose type and subcode derived
// from a concise type, SQL_DESC_TYPE, and the consistency check that precedes a transfer.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IConnection;
}
namespace Support
{
class SqlCDataTypeUtilities;
class SqlDataTypeUtilities;
class TypeMetadata;
} // namespace Support

namespace ODBC
{
/// Not locked: a record is used under its descriptor's lock.
class DescriptorRecord
{
public:
    /// Stores both codes and fetches the type utilities from the connection; not consistent.
    DescriptorRecord(DSI::IConnection& in_connection, short in_type, short in_intervalCode);
    virtual ~DescriptorRecord();

    /// Whether a type code is a legal type for this kind of record.
    virtual bool IsLegalGeneralType(short in_type) = 0;

    /// Checks the code (a kind-specific type error when illegal), sets the concise type and everything derived from
    /// it; true when the concise type changed.
    virtual bool SetConciseType(short in_conciseType) = 0;

    /// Legal general type, date-time, interval, or a custom type of either utilities.
    bool IsLegalConciseType(short in_conciseType);

    /// Type and subcode from a concise type.
    void SetTypeAndIntervalCode(short in_conciseType);

    /// Setting SQL_DESC_TYPE: SQL_INTERVAL and SQL_DATETIME take the concise type from the current subcode (HY021
    /// "InvalidIntervalCode" / "InvalidDatetimeCodeIdent" when it does not fit); any other type must be legal
    /// (HY021 "IllegalDescType"). Returns what the closing SetConciseType returned.
    bool SetType(short in_type, short in_conciseType);

    /// The ODBC consistency check; returns at once when the record already passed it. HY021 for type errors,
    /// HY104 for bad precision or scale in the metadata (with the metadata's own message).
    void CheckConsistency(short in_conciseType, Support::TypeMetadata* in_metadata);

    /// A field the check covers may have changed.
    void OnConsistencyPotentiallyViolated() { m_isConsistent = false; }

    bool IsConsistent() const { return m_isConsistent; }
    short GetType() const { return m_type; }
    short GetIntervalCode() const { return m_intervalCode; }
    DSI::IConnection& GetConnection() const { return *m_connection; }

protected:
    DescriptorRecord(const DescriptorRecord&) = default;
    DescriptorRecord& operator=(const DescriptorRecord&) = default;

    void SetTypeField(short in_type) { m_type = in_type; }
    void SetIntervalCodeField(short in_code) { m_intervalCode = in_code; }
    Support::SqlDataTypeUtilities& GetSqlTypeUtilities() const { return *m_sqlTypeUtilities; }
    Support::SqlCDataTypeUtilities& GetCTypeUtilities() const { return *m_cTypeUtilities; }

private:
    short m_type;                                      // SQL_DESC_TYPE
    short m_intervalCode;                              // SQL_DESC_DATETIME_INTERVAL_CODE
    DSI::IConnection* m_connection;                    // not owned
    Support::SqlDataTypeUtilities* m_sqlTypeUtilities; // not owned
    Support::SqlCDataTypeUtilities* m_cTypeUtilities;  // not owned
    bool m_isConsistent;
};
} // namespace ODBC
} // namespace Ovrin
