// DSIStatement: the base statement a driver's statement derives from: the property table with the SDK's defaults and
// limits, the checks of values against the limits, and the parent connection's log and messages.
#pragma once

#include "DSI/DSIStmtProperties.h"
#include "DSI/IStatement.h"

#include <memory>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace DSI
{
/// Calls on one statement are serialised by the ODBC statement; the statement takes no lock.
class DSIStatement : public IStatement
{
public:
    /// With in_setDefaults (drivers pass true) the table receives the defaults and limits.
    DSIStatement(IConnection* in_parentConnection, bool in_setDefaults);
    ~DSIStatement() override;

    /// The parent connection's message source and log.
    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override;
    Support::IWarningListener* GetWarningListener() override { return m_warningListener; }
    void RegisterWarningListener(Support::IWarningListener* in_listener) override { m_warningListener = in_listener; }
    void ClonePropertyMap(DSIStmtPropertyMap& out_properties) override;

    /// Throws DSIException (HY092) "CustomPropNotFound" with the key in decimal.
    Support::AttributeData* GetCustomProperty(std::int32_t in_key) override;
    Support::AttributeType GetCustomPropertyType(std::int32_t in_key) override;
    Support::ILogger* GetLog() override;

    /// Beyond the maximum limit: a copy of the maximum; below the minimum: a copy of the minimum; null for a key
    /// without limits, an exact-value property (maximum equal to minimum) and values within the limits.
    Support::AutoPtr<Support::AttributeData> GetNewSimilarValue(DSIStmtPropertyKey in_key,
                                                                const Support::AttributeData* in_value) override;
    IConnection* GetParentConnection() override { return m_parentConnection; }

    /// A key without a value throws DSIException "DSIStmtPropNotFound" with the key in decimal.
    Support::AttributeData* GetProperty(DSIStmtPropertyKey in_key) override;
    bool IsCustomProperty(std::int32_t in_key) override;

    /// DSI_STMT_RETRIEVE_DATA and DSI_STMT_NOSCAN take 0 and 1; the others are checked against their limits (read
    /// as unsigned native integers, a maximum of 0 meaning none). A key without limits throws DSIException
    /// "DSIStmtPropLimitNotFound".
    bool IsValueSupported(DSIStmtPropertyKey in_key, const Support::AttributeData* in_value) override;
    void NotifyCursorNameChange(const Support::ovrin_wstring& in_cursorName) override;
    void NotifyHandle(const void* in_handle) override;

    /// "SQL_CUR" and the handle in decimal: the cursor name of a statement none was given.
    static Support::ovrin_wstring DefaultCursorName(const void* in_handle);

    /// Deletes the value, then throws DSIException "CustomPropNotFound" with the key in decimal.
    void SetCustomProperty(std::int32_t in_key, Support::AutoPtr<Support::AttributeData> in_value) override;

    /// Stores or replaces (deleting the old value) without checking the limits.
    void SetProperty(DSIStmtPropertyKey in_key, Support::AutoPtr<Support::AttributeData> in_value) override;
    void OnCancel() override;
    void ClearCancel() override;

protected:
    /// Copies of the defaults of DSIStmtProperties; a failure leaves the table empty.
    void SetDefaultPropertyValuesAndLimitations();

    /// Deletes every value.
    void ClearPropertyValues();

private:
    typedef std::vector<std::pair<DSIStmtPropertyKey, std::unique_ptr<Support::AttributeData>>> PropertyTable;

    /// The stored value, or null.
    Support::AttributeData* FindProperty(DSIStmtPropertyKey in_key) const;
    /// No value is stored.
    bool HasNoProperty() const;

    // The values of the table's keys, in place (the defaults are copied in whole); values under any other key,
    // sorted by key.
    mutable DSIStmtProperties::PropertyRows m_stmtProperties;
    PropertyTable m_otherProperties;
    Support::IWarningListener* m_warningListener;
    IConnection* m_parentConnection;
};
} // namespace DSI
} // namespace Ovrin
