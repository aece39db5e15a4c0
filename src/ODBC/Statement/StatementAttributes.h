// StatementAttributes: the attribute store of a statement handle.
#pragma once

#include "ODBC/Attributes/Attributes.h"
#include "ODBC/Attributes/StatementAttributesInfo.h"
#include "ODBC/Connection/ConnectionAttributes.h"

#include <array>
#include <optional>

namespace Ovrin
{
namespace ODBC
{
class Connection;
class Descriptor;
class Statement;

/// Keeps the ODBC layer's statement attributes, hands the DSI ones to the DSI statement, reads and writes the
/// descriptor attributes on the statement's descriptors and follows the connection's store. Values replaced by
/// similar ones are put back when the statement's cursor closes (RevertToSavedSettings). Lock order: connection
/// store before statement store.
class StatementAttributes : public Attributes
{
public:
    /// Starts from the connection's values and the ODBC defaults, listens to the connection's store and takes the
    /// connection's default query time-out.
    StatementAttributes(Statement& in_statement, Connection& in_connection);
    /// Stops listening to the connection's store.
    ~StatementAttributes() override;

    /// Attributes the connection's store changed: ODBC-only and DSI-only statement attributes but
    /// SQL_ATTR_ASYNC_ENABLE are set here too; others are ignored.
    void AttributeChanged(int in_attribute, void* in_value, int in_length) override;

    /// Writes the value to the application's buffer; an ODBC-only attribute without a value raises NoDataException
    /// "AttrValNotFound", an unknown id HY092 "InvalidAttrIdent".
    void GetAttribute(int in_attribute, void* out_value, int in_bufferLength, int* out_length) override;

    /// The value as the store or the DSI statement keeps it (not the caller's), with GetAttribute's errors. The
    /// descriptor attributes have no value here (HY092).
    Support::AttributeData* GetAttribute(int in_attribute);

    /// Checks and keeps, passes on or substitutes the value; see the definition for the refusals and warnings.
    void SetAttribute(int in_attribute, void* in_value, int in_length) override;

    /// Hands every value saved before a substitution back to the DSI statement and forgets them.
    void RevertToSavedSettings();

    bool IsCustomAttribute(int in_attribute);
    /// HY092 "InvalidAttrIdent" when the attribute is not custom.
    Support::AttributeType GetCustomAttributeType(int in_attribute);

private:
    Support::AttributeData* GetAttributeData(int in_attribute);
    void GetDescHeaderAttr(int in_attribute, void* out_value, int* out_length);
    void GetDescHandleAttr(int in_attribute, void* out_value);
    void SetDescHeaderAttr(int in_attribute, void* in_value);
    void SetDescHandleAttr(int in_attribute, void* in_handle);
    /// The statement's descriptor a descriptor attribute names (the current ARD and APD).
    Descriptor* GetDescriptorFor(int in_attribute) const;
    /// An ODBC-only attribute; false when the value was dropped with a warning (no notification).
    bool SetNonDSIAttribute(int in_attribute, void* in_value, Support::AutoPtr<Support::AttributeData> in_data);
    /// A DSI-only or custom attribute; false when nothing was set (no notification).
    bool SetDSIAttribute(int in_attribute, Support::AutoPtr<Support::AttributeData> in_data);
    void SetODBCAttrDefaults(const ConnectionAttributes::StatementDefaults& in_defaults);
    void SetDSIStmtPropDefaults(const ConnectionAttributes::StatementDefaults& in_defaults);

    /// The slot of an ODBC-only attribute's value.
    std::optional<Support::AttributeData>& Slot(int in_attribute);

    Statement& m_statement;                                             // the owner
    // The ODBC-only attributes' values, in the table's order of those rows: kept in place, not on the heap.
    std::array<std::optional<Support::AttributeData>, StatementAttributesInfo::ODBCOnlyCount()> m_odbcValues;
    ConnectionAttributes* m_connectionAttributes;                       // the connection's store, listened to
    Support::AutoValueMap<int, Support::AttributeData> m_savedSettings; // values before a substitution
};
} // namespace ODBC
} // namespace Ovrin
