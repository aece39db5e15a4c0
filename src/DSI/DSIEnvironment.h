// DSIEnvironment: the base environment with its property map and defaults; a driver derives from it and supplies
// CreateConnection().
#pragma once

#include "DSI/IEnvironment.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/ovrin_wstring.h"

#include <map>
#include <memory>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}
namespace DSI
{
/// The property map is guarded by the environment's own lock.
class DSIEnvironment : public IEnvironment
{
public:
    /// Stores the defaults of keys 1, 2, 3, 5 and 6.
    explicit DSIEnvironment(IDriver* in_parentDriver);
    ~DSIEnvironment() override;

    /// Throws DSIException "FuncNotSupported".
    Support::AutoPtr<IConnection> CreateConnection(Support::ICredentials* in_credentials) override;
    using IEnvironment::CreateConnection;

    /// The parent driver's log and message source.
    Support::ILogger* GetLog() override;
    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override;
    IDriver* GetParentDriver() override { return m_parentDriver; }

    /// An absent key throws DSIException "DSIEnvPropNotFound" with the key in decimal.
    Support::AttributeData* GetProperty(DSIEnvPropertyKey in_key) override;

    /// Key 1 (SQL_ATTR_OUTPUT_NTS) once set only takes true: a zero value throws ErrorException
    /// "EnvAttrOutputNtsNotSupported" (DIAG_OPTL_FEAT_NOT_IMPLD), another value is dropped; both keep the stored
    /// value. Other keys insert or replace.
    void SetProperty(DSIEnvPropertyKey in_key, Support::AutoPtr<Support::AttributeData> in_value) override;

    Support::IWarningListener* GetWarningListener() override { return m_warningListener; }
    void RegisterWarningListener(Support::IWarningListener* in_listener) override { m_warningListener = in_listener; }

private:
    Support::CriticalSection m_criticalSection;
    std::map<DSIEnvPropertyKey, std::unique_ptr<Support::AttributeData>> m_properties;
    Support::IWarningListener* m_warningListener;
    IDriver* m_parentDriver;
};

/// Helpers a driver raises its failures with.
class DSIExceptionUtilities
{
public:
    /// Throws DSIException (DIAG_INVALID_AUTH_SPEC, 28000) "DSIReqSettingNotFound" naming the setting.
    [[noreturn]] static void DSIThrowRequiredSettingNotFoundException(const Support::ovrin_wstring& in_settingName);
};
} // namespace DSI
} // namespace Ovrin
