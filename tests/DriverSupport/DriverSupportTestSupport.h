// What the driver-support tests share: a driver and environment built on the library, a connection of the test's own
// over DSCommonConnection, connect requests, and a fixture that registers the driver with the settings a test
// chooses.
#pragma once

#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIEnvironment.h"
#include "DSI/DSITestSupport.h"
#include "DriverSupport/Core/DSCommonConnection.h"
#include "DriverSupport/DSCommonDriver.h"
#include "Support/SupportTestDoubles.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace OvrinTest
{
/// The library's driver with a logger that keeps its lines in memory.
class SupportDriver : public Ovrin::DriverSupport::DSCommonDriver
{
public:
    SupportDriver();
    ~SupportDriver() override;

    Ovrin::Support::AutoPtr<Ovrin::DSI::IEnvironment> CreateEnvironment() override;
    Ovrin::Support::ILogger* GetDriverLog() override { return &log; }

    RecordingLogger log{Ovrin::Support::LOG_OFF};
};

class SupportEnvironment : public Ovrin::DSI::DSIEnvironment
{
public:
    using DSIEnvironment::DSIEnvironment;
    ~SupportEnvironment() override;
    using DSIEnvironment::CreateConnection;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IConnection> CreateConnection() override;
};

/// A connection of the test's own: it keeps the settings HandleConnect receives, counts resets, and logs to a
/// recording logger (or a DSLogger the test gives).
class SupportConnection : public Ovrin::DriverSupport::DSCommonConnection
{
public:
    explicit SupportConnection(Ovrin::DSI::IEnvironment* in_environment);
    ~SupportConnection() override;

    Ovrin::Support::AutoPtr<Ovrin::DSI::IStatement> CreateStatement() override;
    void Disconnect() override {}
    Ovrin::Support::ILogger* GetLog() override { return &log; }
    Ovrin::DriverSupport::DSLogger* GetDSLogger() override { return dsLogger; }

    using DSCommonConnection::ReadSettingsValuesFromFileDSN;

    RecordingLogger log{Ovrin::Support::LOG_WARNING};
    Ovrin::DriverSupport::DSLogger* dsLogger = nullptr;      // not owned
    std::optional<Ovrin::Support::VariantMap> connectedWith; // what HandleConnect received
    int resets = 0;                                          // HandleDoReset calls

protected:
    void HandleConnect(const Ovrin::DSI::DSIConnSettingRequestMap& in_settings) override;
    void HandleDoReset() override { ++resets; }
    void HandleUpdateConnectionSettings(const Ovrin::DSI::DSIConnSettingRequestMap&,
                                        Ovrin::DSI::DSIConnSettingResponseMap&) override
    {
    }
};

/// A connect request holding the settings given.
class SettingsRequest : public Ovrin::DSI::ConnectionSettingsRequest
{
public:
    explicit SettingsRequest(const std::map<std::string, std::string>& in_settings);
    ~SettingsRequest() override;

    void AddOrUpdateConnectionSetting(const Ovrin::Support::ovrin_wstring& in_key,
                                      const Ovrin::Support::Variant& in_value) override;
    const Ovrin::Support::VariantMap& GetSettings() const override { return m_settings; }
    const Ovrin::Support::VariantMap& GetOdbcSectionSettings() const override { return m_settings; }
    bool HasOdbcSettings() const override { return false; }
    bool IsUserInputSetting(const Ovrin::Support::ovrin_wstring&) const override { return true; }
    void RemoveConnectionSetting(const Ovrin::Support::ovrin_wstring& in_key) override { m_settings.erase(in_key); }
    bool AreSettingsModifiable() const override { return true; }

private:
    Ovrin::Support::VariantMap m_settings;
};

/// The settings map of the given keys and values.
Ovrin::Support::VariantMap Settings(const std::map<std::string, std::string>& in_settings);

/// Platform and settings reader (the test's ini settings), the library's driver registered as the process's driver,
/// an environment and one connection.
class DriverSupportTest : public WithSettings
{
protected:
    /// The driver-wide settings the test's ini file holds (the message files are always found).
    virtual std::map<std::string, std::string> IniSettings() const { return {}; }

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<SupportDriver> m_driver;
    Ovrin::Support::AutoPtr<Ovrin::DSI::IEnvironment> m_environment;
    Ovrin::Support::AutoPtr<SupportConnection> m_connection;
};

/// The keys and values of the driver-wide configuration every test of the suite sees (the "Driver" section of the
/// ini file that "OVRINOVRININI" points at, loaded once per process).
const std::map<std::string, std::string>& DriverWideSettings();
} // namespace OvrinTest
