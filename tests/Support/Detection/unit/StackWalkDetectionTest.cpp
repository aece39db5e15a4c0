// Driver-manager detection over the call stack, against stand-in driver-manager libraries loaded with local
// symbols (as language bindings load the real ones) or with global ones.
#include "Support/PlatformAbstraction/DMCharacteristics.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <functional>
#include <string>

using namespace Ovrin::Support;

namespace
{
typedef void (*Callback)();
typedef int (*FakeODBCFunction)(Callback);

/// One stand-in library, opened for the test's duration.
class FakeDriverManager
{
public:
    FakeDriverManager(const char* in_path, int in_mode) : m_handle(dlopen(in_path, in_mode)) {}
    ~FakeDriverManager()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    bool IsLoaded() const { return nullptr != m_handle; }

    /// Runs the work from inside the library's function of that name.
    void CallThrough(const char* in_function, std::function<void()> in_work) const
    {
        s_work = std::move(in_work);
        reinterpret_cast<FakeODBCFunction>(dlsym(m_handle, in_function))(&RunWork);
        s_work = nullptr;
    }

private:
    static void RunWork() { s_work(); }
    static std::function<void()> s_work;
    void* m_handle;
};
std::function<void()> FakeDriverManager::s_work;

std::string Describe(const std::optional<DMCharacteristics::DMInfo>& in_result)
{
    if (!in_result)
        return "nothing";
    return DMCharacteristics::DMInfo::GetFamilyStr(in_result->family) + " " + in_result->version;
}

TEST(StackWalkDetection, LocallyLoadedDriverManagerIsFoundOnlyFromItsCalls)
{
    struct Case
    {
        const char* library;
        const char* expected;
    };
    const Case cases[] = {
        {FAKE_UNIXODBC_PATH, "unixODBC 2.2.14 or 2.3.x branch"}, // uodbc_get_stats with ODBCGetTryWaitValue
        {FAKE_IODBC_PATH, "iODBC 3.52.fake"},                    // the text behind iodbc_version
    };
    for (const Case& c : cases)
    {
        const FakeDriverManager dm(OvrinTest::BesideTestProgram(c.library), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(dm.IsLoaded()) << dlerror();
        EXPECT_EQ("nothing", Describe(DMCharacteristics::DetectDriverManager()))
            << "not in the program's scope and not on the stack";
        std::string detected;
        dm.CallThrough("SQLExecDirect", [&]() { detected = Describe(DMCharacteristics::DetectDriverManager()); });
        EXPECT_EQ(c.expected, detected) << c.library;
    }
}

TEST(StackWalkDetection, GloballyLoadedDriverManagerIsFoundInTheProgramScope)
{
    const FakeDriverManager dm(OvrinTest::BesideTestProgram(FAKE_IODBC_PATH), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_TRUE(dm.IsLoaded()) << dlerror();
    EXPECT_EQ("iODBC 3.52.fake", Describe(DMCharacteristics::DetectDriverManager()));
}

TEST(StackWalkDetection, DiagnosticCallsOfTheDriverManager)
{
    const FakeDriverManager dm(OvrinTest::BesideTestProgram(FAKE_UNIXODBC_PATH), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(dm.IsLoaded()) << dlerror();
    struct Case
    {
        const char* function;
        bool needsWorkaround;
    };
    const Case cases[] = {
        {"SQLGetDiagRecW", false},  // inside a diagnostic call
        {"SQLExecDirect", true},    // inside another ODBC call
        {"fake_dm_internal", true}, // no frame decides: the default
    };
    for (const Case& c : cases)
    {
        bool answer = !c.needsWorkaround;
        dm.CallThrough(c.function, [&]() { answer = DMCharacteristics::DMCallNeedsDiagMessageTruncWorkaround(); });
        EXPECT_EQ(c.needsWorkaround, answer) << c.function;
    }
}
} // namespace
