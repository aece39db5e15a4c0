// DSIDriver: the base driver object with the driver properties and their defaults, the driver log, the message
// source and the driver's location; a driver derives from it and supplies CreateEnvironment.
#pragma once

#include "DSI/IDriver.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <atomic>
#include <map>
#include <memory>

namespace Ovrin
{
namespace DSI
{
class DSIMessageSource;

/// The property map is written by the constructors of the base and the derived driver, before the driver is
/// registered, and read afterwards from any thread without a lock.
class DSIDriver : public IDriver
{
public:
    /// Makes the message source (with prefixes) and stores the defaults of the 40 driver properties.
    DSIDriver();

    /// Deletes the properties, releases the message source, then deletes the driver log.
    ~DSIDriver() override;

    /// The "driver.log" file logger behind GetDriverLogPrefix(), made on first use under the driver's lock.
    Support::ILogger* GetDriverLog() override;
    Support::ThreadEventHandler GetEventHandler() override { return nullptr; }
    unsigned long GetInstanceID() override { return m_instanceId; }
    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override;
    Support::AttributeData* GetProperty(DSIDriverPropertyKey in_key) const override;

    /// Takes the value, also when it is refused: an Int32 of 7 or more for DSI_DRIVER_LOG_QUERY_AT_PREPARE fails the
    /// assertion "Invalid value for DSI_DRIVER_LOG_QUERY_AT_PREPARE: %d".
    virtual void SetProperty(DSIDriverPropertyKey in_key, Support::AutoPtr<Support::AttributeData> in_value);

    bool IsDriverUnloading() override { return m_isUnloading.load(std::memory_order_acquire); }
    void SetDriverUnloadingFlag() override { m_isUnloading.store(true, std::memory_order_release); }
    void SetInstanceID(unsigned long in_instanceID) override;

    /// The default utility factory.
    Support::AutoPtr<Support::UtilityFactory> CreateUtilityFactory() override;

    /// The security singleton's credential factory for the driver log ("s_instance" assertion without one).
    Support::AutoPtr<Support::ICredentialFactory> CreateCredentialFactory() override;
    const Support::ovrin_wstring& GetDriverLocation() const override { return m_driverLocation; }

    /// The message source itself, for registering the driver's message files and names.
    DSIMessageSource& GetDSIMessageSource() { return *m_messageSource; }

    /// With "UseLogPrefix" on: "<user>_<process id>_" (the effective user), built once; empty otherwise.
    static Support::ovrin_wstring GetDriverLogPrefix();

protected:
    /// Driver property 5 as "%02d.%02d.%04d" of major, minor and build (the revision is not shown); a text other than
    /// 10 characters long fails an assertion.
    void SetDefaultDriverVersion(int in_major, int in_minor, int in_revision, int in_build);

private:
    Support::AutoPtr<Support::ILogger> m_driverLog;
    Support::SharedPtr<DSIMessageSource> m_messageSource;
    unsigned long m_instanceId;
    std::map<DSIDriverPropertyKey, std::unique_ptr<Support::AttributeData>> m_properties;
    Support::CriticalSection m_criticalSection;
    std::atomic<bool> m_isUnloading;
    Support::ovrin_wstring m_driverLocation;
};
} // namespace DSI
} // namespace Ovrin
