// A driver for the start-up tests: records every operation the SDK calls on it, on its log and on its utility
// factory, in order; the test binary's DSIDriverFactory makes it as the tests ask.
#pragma once

#include "DSI/DSIDriver.h"
#include "DSI/DSIEnvironment.h"
#include "Support/SupportTestDoubles.h"

#include <string>
#include <vector>

namespace OvrinTest
{
/// What the next DSIDriverFactory call does, and what the SDK has called since the last Reset.
struct StartupScript
{
    bool factoryReturnsNull = false;
    bool negativeChunkSize = false;
    Ovrin::Support::LogLevel logLevel = Ovrin::Support::LOG_INFO;
    std::vector<std::string> events;
    std::vector<std::string> logLines; // the driver log's lines, kept after the driver is gone

    void Reset() { *this = StartupScript(); }
};
StartupScript& Script();

class RecordingDriver : public Ovrin::DSI::DSIDriver
{
public:
    RecordingDriver();
    ~RecordingDriver() override;

    Ovrin::Support::AutoPtr<Ovrin::DSI::IEnvironment> CreateEnvironment() override;
    Ovrin::Support::ILogger* GetDriverLog() override;
    Ovrin::Support::ThreadEventHandler GetEventHandler() override;
    Ovrin::Support::AttributeData* GetProperty(Ovrin::DSI::DSIDriverPropertyKey in_key) const override;
    bool IsDriverUnloading() override;
    void SetDriverUnloadingFlag() override;
    void SetInstanceID(unsigned long in_instanceID) override;
    Ovrin::Support::AutoPtr<Ovrin::Support::UtilityFactory> CreateUtilityFactory() override;

    /// Exposed for the tests of the base class.
    using DSIDriver::SetDefaultDriverVersion;

private:
    RecordingLogger m_log;
};
} // namespace OvrinTest
