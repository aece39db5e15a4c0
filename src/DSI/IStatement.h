// IStatement: the driver's object behind one ODBC statement handle: the statement properties, the data engine that
// prepares queries and answers catalog functions, and the warning listener the driver posts diagnostics through.
#pragma once

#include "DSI/DSIStmtProperties.h"
#include "DSI/IWarningSource.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;
class ovrin_wstring;
} // namespace Support

namespace DSI
{
class IBatchResult;
class IConnection;
class IDataEngine;

namespace Internal
{
class InterceptingWarningListener;
}

/// Objects the Create operations return belong to the caller; getters lend objects the statement keeps.
class IStatement : public IWarningSource
{
public:
    IStatement();

    /// Deletes the batch interceptor.
    ~IStatement() override;

    /// Empties the out map (deleting its values), then fills it with copies of every stored property.
    virtual void ClonePropertyMap(DSIStmtPropertyMap& out_properties) = 0;
    virtual Support::AutoPtr<IDataEngine> CreateDataEngine() = 0;

    /// Executes the texts one after the other, each through a new data engine and query executor, without
    /// parameters, and gives per text its row count or its errors (a text must yield exactly one row count). Errors
    /// posted while a text runs go into its entry; warnings reach the statement's listener, which must be
    /// registered. With DSI_CONN_STOP_ON_ERROR's lowest bit set the batch stops after the first text with errors.
    virtual Support::AutoPtr<IBatchResult> ExecuteBatch(const std::vector<Support::ovrin_wstring>& in_sqlQueries);
    virtual Support::AttributeData* GetCustomProperty(std::int32_t in_key) = 0;
    virtual Support::AttributeType GetCustomPropertyType(std::int32_t in_key) = 0;
    virtual Support::ILogger* GetLog() = 0;

    /// After IsValueSupported said no: the supported value nearest to the refused one (owned by the caller), or
    /// null when there is none.
    virtual Support::AutoPtr<Support::AttributeData> GetNewSimilarValue(DSIStmtPropertyKey in_key,
                                                                        const Support::AttributeData* in_value) = 0;
    virtual IConnection* GetParentConnection() = 0;

    /// The stored value (still the statement's).
    virtual Support::AttributeData* GetProperty(DSIStmtPropertyKey in_key) = 0;
    virtual bool IsCustomProperty(std::int32_t in_key) = 0;
    virtual bool IsValueSupported(DSIStmtPropertyKey in_key, const Support::AttributeData* in_value) = 0;
    virtual void NotifyCursorNameChange(const Support::ovrin_wstring& in_cursorName) = 0;
    /// The handle of the statement above, whose default cursor name (DSIStatement::DefaultCursorName) is the
    /// statement's until NotifyCursorNameChange gives another.
    virtual void NotifyHandle(const void* in_handle) = 0;

    /// Take the value, also when they fail.
    virtual void SetCustomProperty(std::int32_t in_key, Support::AutoPtr<Support::AttributeData> in_value) = 0;
    virtual void SetProperty(DSIStmtPropertyKey in_key, Support::AutoPtr<Support::AttributeData> in_value) = 0;
    virtual void OnCancel() = 0;
    virtual void ClearCancel() = 0;

    IStatement(const IStatement&) = delete;
    IStatement& operator=(const IStatement&) = delete;

private:
    /// Made by the first batch and kept for the next ones.
    Support::AutoPtr<Internal::InterceptingWarningListener> m_batchInterceptor;
};
} // namespace DSI
} // namespace Ovrin
