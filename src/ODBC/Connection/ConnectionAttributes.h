// ConnectionAttributes: the attribute store of a connection handle.
#pragma once

#include "DSI/IConnection.h"
#include "ODBC/Attributes/Attributes.h"
#include "ODBC/Attributes/StatementAttributesInfo.h"

#include <array>
#include <atomic>
#include <optional>

namespace Ovrin
{
namespace ODBC
{
class Connection;
class EnvironmentAttributes;

/// Keeps the ODBC layer's connection attributes and the statement attributes set on the connection, hands the
/// DSI connection attributes to the DSI connection, and tells its listeners (the statement stores) what changed.
class ConnectionAttributes : public Attributes
{
public:
    /// Stores the defaults: SQL_ATTR_ASYNC_ENABLE, SQL_ATTR_METADATA_ID and SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE off.
    ConnectionAttributes(Connection* in_connection, EnvironmentAttributes* in_environmentAttributes);
    ~ConnectionAttributes() override;

    /// Writes the value through ExtractAttrData with the connection's diagnostics; a text value asked with SQL_NTS as
    /// the buffer length gets a buffer of no bytes (the length and 01004).
    void GetAttribute(int in_attribute, void* out_value, int in_bufferLength, int* out_length) override;

    /// A statement attribute set on the connection, else the connection attribute's value (stored, the DSI
    /// connection's property or its custom property). HY092 "InvalidAttrIdent" for SQL_ATTR_RESET_CONNECTION,
    /// SQL_ATTR_ANSI_APP and unknown ids; HYC00 "DTCNotSupported" for the enlist attributes; NoDataException
    /// "AttrValNotFound" for an ODBC-layer attribute without a value. The value is the caller's to hold.
    DSI::DSIConnPropertyValue GetAttribute(int in_attribute);

    /// A copy of the stored value a new statement starts with, or null; HY092 for an id that is no attribute.
    DSI::DSIConnPropertyValue GetODBCAttribute(int in_attribute);

    /// What a new statement of the connection starts from, read at once.
    struct StatementDefaults
    {
        // GetODBCAttribute of each ODBC-only statement attribute, read as an unsigned native integer (a 32-bit
        // value widened), in StatementAttributesInfo's order of those rows.
        std::array<std::optional<unsigned long>, StatementAttributesInfo::ODBCOnlyCount()> odbcOnly;
        // The DSI-only statement attributes the application set on the connection, in the table's order of those
        // rows (IsConnectionAttributeSet and GetAttribute).
        std::array<std::optional<Support::AttributeData>, StatementAttributesInfo::DSIOnlyCount()> dsiOnly;
    };
    /// Copies the statement defaults into out_defaults; the store makes them again only after it changed.
    void GetStatementDefaults(StatementDefaults& out_defaults);

    /// A connection attribute the store holds, or one the DSI connection declares custom; a statement attribute
    /// the application set on the connection.
    bool IsConnectionAttributeSet(int in_attribute);
    bool IsCustomAttribute(int in_attribute);
    /// HY092 "InvalidAttrIdent" when the attribute is not custom.
    Support::AttributeType GetCustomAttributeType(int in_attribute);

    /// Checks, converts, keeps or passes on the value and notifies the listeners; unsupported values of DSI
    /// attributes that have a similar value, and an unsupported SQL_ATTR_CURSOR_TYPE, warn with 01S02 instead.
    void SetAttribute(int in_attribute, void* in_value, int in_length) override;

    void AttributeChanged(int in_attribute, void* in_value, int in_length) override;

    /// Puts the three defaults back.
    void SetDefaults();

    /// For tests: when set, called by every SetAttribute of a DSI connection attribute holding the store's section,
    /// just before the value goes to the DSI connection (which may send it to the server); null otherwise.
    static std::atomic<void (*)()> s_dataSourceSetHookForTesting;

private:
    DSI::DSIConnPropertyValue GetAttributeData(int in_attribute);
    /// The stored value GetODBCAttribute copies, or null; the caller holds the lock.
    const Support::AttributeData* FindODBCAttribute(int in_attribute) const;
    /// Stores a value and marks the statement defaults to be made again.
    void StoreValue(int in_attribute, Support::AutoPtr<Support::AttributeData> in_value);
    /// An attribute the ODBC layer keeps.
    void SetNonDSIAttribute(int in_attribute, void* in_value, Support::AutoPtr<Support::AttributeData> in_data);
    void SetDSIAttribute(int in_attribute, Support::AutoPtr<Support::AttributeData> in_data);

    StatementDefaults m_statementDefaults; // made from the stored values when a statement asks after a change
    bool m_statementDefaultsStale = true;
    Connection* m_connection;                                        // the owner
    [[maybe_unused]] EnvironmentAttributes* m_environmentAttributes; // the environment's store
};
} // namespace ODBC
} // namespace Ovrin
