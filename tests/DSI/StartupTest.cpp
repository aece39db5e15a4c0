// SDK start-up and shut-down with the recording driver: the order of the first start and of the last stop, nested
// starts, the three layers of unwinding, the version lines, and a start without HOME.
#include "DSI/DSIDriverSingleton.h"
#include "DSI/SharedSingletonManager.h"
#include "DSITestSupport.h"
#include "RecordingDriver.h"
#include "Support/ErrorException.h"
#include "Support/Security/OvrinSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/SqlCDataPool.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
std::string TextOf(const std::function<void()>& in_body)
{
    try
    {
        in_body();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "<nothing thrown>";
}

/// The events from the first one equal to in_from.
std::vector<std::string> EventsFrom(const std::string& in_from)
{
    const std::vector<std::string>& events = Script().events;
    return std::vector<std::string>(std::find(events.begin(), events.end(), in_from), events.end());
}

/// Each test starts from a stopped SDK with settings of its own (a private ini file) and no ini file elsewhere.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Script().Reset();
        ASSERT_EQ(0u, SharedSingletonManager::GetInitCount());
    }
    void TearDown() override
    {
        while (SharedSingletonManager::GetInitCount())
            SharedSingletonManager::Uninitialize();
        Script().Reset();
    }

    PrivateIni m_ini{{{"LogLevel", "0"}}};
};

TEST_F(StartupTest, TheFirstStartAndTheLastStopRunInTheirOrder)
{
    SharedSingletonManager::Initialize(Platform::ODBC);
    const std::vector<std::string> startUp = {
        "DSIDriverFactory", "SetInstanceID(pid)",
        // registration: the chunk sizes, the swap-file switch, the log as the global logger's sink
        "GetProperty(9)", "GetProperty(8)", "GetProperty(7)", "GetProperty(33)", "GetDriverLog",
        // the version lines through the driver log (at level 4 here)
        "GetDriverLog", "GetProperty(5)",
        // the thread pool's callback, the type utilities and the encodings
        "GetEventHandler", "CreateUtilityFactory", "GetProperty(15)", "GetProperty(14)", "CreateSqlConverterFactory",
        "CreateSqlDataFactory", "CreateSqlDataTypeUtilities", "CreateSqlTypeMetadataFactory",
        "CreateSqlCDataTypeUtilities", "CreateSqlCTypeMetadataFactory"};
    EXPECT_EQ(startUp, Script().events);
    EXPECT_NE(nullptr, DSIDriverSingleton::GetDSIDriver());
    EXPECT_TRUE(SingletonWrapperT<SqlConverterFactory>::HasInstance());
    EXPECT_TRUE(SingletonWrapperT<SqlCTypeMetadataFactory>::HasInstance());
    EXPECT_TRUE(SingletonWrapperT<OvrinSecurity>::HasInstance());
    EXPECT_TRUE(SingletonWrapperT<ThreadPool>::HasInstance());
    EXPECT_NE(nullptr, SqlCDataPool::s_poolInstance);

    Script().events.clear();
    SharedSingletonManager::Uninitialize();
    const std::vector<std::string> shutDown = {"GetDriverLog", "IsDriverUnloading", "SetDriverUnloadingFlag",
                                               "~RecordingDriver"};
    EXPECT_EQ(shutDown, Script().events);
    EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
    EXPECT_FALSE(SingletonWrapperT<SqlConverterFactory>::HasInstance());
    EXPECT_FALSE(SingletonWrapperT<OvrinSecurity>::HasInstance());
    EXPECT_FALSE(SingletonWrapperT<ThreadPool>::HasInstance());
    EXPECT_EQ(nullptr, SqlCDataPool::s_poolInstance);
    EXPECT_EQ(nullptr, Platform::GetInstance());
}

TEST_F(StartupTest, ANestedStartOnlyCountsAndTheBalancingStopTearsDown)
{
    SharedSingletonManager::Initialize(Platform::ODBC);
    SharedSingletonManager::Initialize(Platform::ODBC);
    EXPECT_EQ(2u, SharedSingletonManager::GetInitCount());
    EXPECT_EQ(1, std::count(Script().events.begin(), Script().events.end(), "DSIDriverFactory"));
    SharedSingletonManager::Uninitialize();
    EXPECT_NE(nullptr, DSIDriverSingleton::GetDSIDriver()) << "one start is still unbalanced";
    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());

    // A second start after the full teardown makes a new driver.
    SharedSingletonManager::Initialize(Platform::ODBC);
    EXPECT_EQ(2, std::count(Script().events.begin(), Script().events.end(), "DSIDriverFactory"));
}

TEST_F(StartupTest, AServerStartIntoAnOdbcStartFailsAndKeepsTheCount)
{
    SharedSingletonManager::Initialize(Platform::ODBC);
    EXPECT_NE(std::string::npos, TextOf([] { SharedSingletonManager::Initialize(Platform::SERVER); })
                                     .find("Platform DriverType::SERVER can't be combined with other driver types."));
    EXPECT_EQ(1u, SharedSingletonManager::GetInitCount());
}

TEST_F(StartupTest, FailedFirstStartsUnwindToAStoppedSdk)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        const char* expected; // part of the exception's text
        bool driverMade;
    };
    const Case cases[] = {
        {"the factory returns no driver", [] { Script().factoryReturnsNull = true; }, "dsiDriver", false},
        {"a negative chunk-size property", [] { Script().negativeChunkSize = true; },
         "DSI_DRIVER_MAXIMUM_RETRIEVE_DATA_CHUNK_SIZE was -1, must be non-negative.", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Script().Reset();
        c.arrange();
        EXPECT_NE(std::string::npos,
                  TextOf([] { SharedSingletonManager::Initialize(Platform::ODBC); }).find(c.expected));
        EXPECT_EQ(0u, SharedSingletonManager::GetInitCount());
        EXPECT_EQ(nullptr, Platform::GetInstance()) << "the platform is released";
        EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
        EXPECT_FALSE(SingletonWrapperT<ThreadPool>::HasInstance());
        EXPECT_EQ(c.driverMade ? 1 : 0, std::count(Script().events.begin(), Script().events.end(), "~RecordingDriver"))
            << "a driver that was made is deleted";

        // A later start begins from scratch.
        Script().Reset();
        SharedSingletonManager::Initialize(Platform::ODBC);
        EXPECT_EQ(1u, SharedSingletonManager::GetInitCount());
        SharedSingletonManager::Uninitialize();
    }
}

TEST_F(StartupTest, StartsWithoutHome)
{
    // A service has no HOME and no ini file: every setting takes its default.
    ScopedEnv home("HOME", std::nullopt);
    ScopedEnv ini("OVRININI", std::nullopt);
    EXPECT_NO_THROW(SharedSingletonManager::Initialize(Platform::ODBC));
    EXPECT_EQ(1u, SharedSingletonManager::GetInitCount());
}

TEST_F(StartupTest, TheVersionLinesFollowTheLogLevel)
{
    struct Case
    {
        LogLevel level;
        std::size_t lines;
    };
    for (const Case& c : {Case{LOG_OFF, 0}, Case{LOG_TRACE, 3}, Case{LOG_INFO, 3}})
    {
        SCOPED_TRACE(c.level);
        Script().Reset();
        Script().logLevel = c.level;
        SharedSingletonManager::Initialize(Platform::ODBC);
        EXPECT_EQ(c.level, DSIDriverSingleton::GetDSIDriver()->GetDriverLog()->GetLogLevel()) << "level restored";
        SharedSingletonManager::Uninitialize();
        ASSERT_EQ(c.lines, Script().logLines.size());
        if (c.lines)
        {
            EXPECT_EQ("INFO:SDK Version: 10.03.08.1007", Script().logLines[0]);
            EXPECT_EQ("INFO:DSII Version: 10.03.1007", Script().logLines[1]);
            EXPECT_EQ(0u, Script().logLines[2].find("INFO:Executing binary located at /"));
        }
        EXPECT_TRUE(EventsFrom("GetProperty(5)").empty() == (0 == c.lines));
    }
}

TEST(StartupDeathTest, AnUnbalancedStopEndsTheProcess)
{
    EXPECT_DEATH(SharedSingletonManager::Uninitialize(), "Assertion Failed: g_initCount");
}
} // namespace
