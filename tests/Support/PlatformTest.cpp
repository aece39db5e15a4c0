// The platform: counted creation and destruction, driver types, the standard-error switch, process facts, the lazy
// singleton template and the OpenSSL-wrapper holder.
#include "Support/PlatformAbstraction/Platform.h"

#include "Support/PlatformAbstraction/OpenSslWrapper.h"
#include "Support/PlatformAbstraction/ThreadSafeLazy.h"
#include "PlatformFixture.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using namespace Ovrin::Support;

namespace
{
// Two initialisations need two uninitialisations: the count goes 0, 1, 2, 1, 0, and the one object
// lives until the last step. The platform belongs to the whole process, so a test that left the
// count above zero would change what later tests see.
TEST(Platform, CountedInitialisation)
{
    Platform* first = Platform::InitializePlatform(false, Platform::ODBC);
    Platform* second = Platform::InitializePlatform(false, Platform::SERVER); // a later type is ignored
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->IsDriverType(Platform::ODBC));
    Platform::UninitializePlatform();
    EXPECT_EQ(first, Platform::GetInstance()); // one user left
    Platform::UninitializePlatform();
    EXPECT_EQ(nullptr, Platform::GetInstance());
    // The cycle may repeat.
    EXPECT_NE(nullptr, Platform::InitializePlatform(false, Platform::ODBC));
    // Closes the second cycle. With the count left at 1, StandardErrorSwitch would not find the
    // "s_initCount ==0" that it expects.
    Platform::UninitializePlatform();
}

TEST(PlatformDeathTest, UninitialisingMoreOftenThanInitialisingEndsTheProcess)
{
    // The call runs in a child process, which the failed assertion ends; the count of the test
    // process stays as it was. The text is a pattern looked for in the child's standard error.
    EXPECT_DEATH(Platform::UninitializePlatform(), "Assertion Failed: s_initCount");
}

TEST(Platform, DriverTypes)
{
    Platform* platform = Platform::InitializePlatform(false, Platform::ODBC);
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { platform->AddDriverType(Platform::SERVER); },
                                           "Platform DriverType::SERVER can't be combined with other driver types."));
    // The refused SERVER must leave the type as it was before the call.
    EXPECT_TRUE(platform->IsDriverType(Platform::ODBC));
    EXPECT_FALSE(platform->IsDriverType(static_cast<Platform::DriverType>(3))); // every bit must be set
    EXPECT_TRUE(platform->IsDriverType(static_cast<Platform::DriverType>(0)));  // the empty set always is
    Platform::UninitializePlatform();

    // The count fell to zero above, so this call makes a new platform and its type counts, unlike
    // the ignored SERVER in CountedInitialisation.
    platform = Platform::InitializePlatform(false, Platform::SERVER);
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { platform->AddDriverType(Platform::ODBC); },
                                           "Platform DriverType is already set to SERVER"));
    Platform::UninitializePlatform();
}

TEST(Platform, StandardErrorSwitch)
{
    // The capture starts before the initialisation because InitializePlatform already writes a
    // line of its own.
    testing::internal::CaptureStderr();
    Platform::InitializePlatform(true, Platform::ODBC);
    Platform::LogToStdErr("message one");
    Platform::UninitializePlatform();
    const std::string written = testing::internal::GetCapturedStderr();
    Platform::SetLogToStdErr(false); // the switch survives uninitialisation
    // The comparison is exact, down to the blanks around "==". Both lines show the count before
    // the call changes it: 0 on entering the initialisation, 1 on entering the uninitialisation.
    EXPECT_EQ("Entering Ovrin::Platform::InitializePlatform(true) with s_initCount ==0.\n"
              "message one\n"
              "Entering Ovrin::Platform::UninitializePlatform() with s_initCount == 1.\n",
              written);
    // No platform exists at this point: LogToStdErr is static and depends on the switch, which is
    // now off.
    testing::internal::CaptureStderr();
    Platform::LogToStdErr("not shown");
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

// Gives the shared fixture a suite name for this file. The platform is made before the test body
// and released after it, even when an expectation fails.
class PlatformFacts : public OvrinTest::WithPlatform
{
};

TEST_F(PlatformFacts, ProcessFacts)
{
    EXPECT_EQ(std::to_string(getpid()), m_platform->GetDriverProcessId().GetAsUTF8());
    // program_invocation_short_name is glibc's name of the running program without its directory.
    EXPECT_EQ(program_invocation_short_name, m_platform->GetApplicationName().GetAsUTF8());
    EXPECT_FALSE(m_platform->GetLocaleName().IsNull());
    EXPECT_FALSE(m_platform->GetLocaleLanguage().IsNull());
    EXPECT_FALSE(m_platform->GetCurrentUserName().IsEmpty());
    EXPECT_NE(nullptr, m_platform->GetWStringConverter());
    EXPECT_NE(nullptr, m_platform->GetWStreamConverterFactory());
    EXPECT_EQ(m_platform->GetODBCStringConverter(), m_platform->GetODBCStringConverter()); // made once
}

TEST(PlatformDeathTest, UserWithoutPasswordEntryHasAnEmptyName)
{
    // Without root, setuid to a foreign user id fails and the check in the child could not hold.
    if (0 != getuid())
        GTEST_SKIP() << "needs root to switch to a user id without an entry";
    // When root calls setuid, the process gives up its old user ids for good, so the switch
    // happens in a child. The name must come back empty but not null.
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            Platform* platform = Platform::InitializePlatform(false, Platform::ODBC);
            CHILD_CHECK(checks, 0 == setuid(54321));
            const ovrin_wstring name = platform->GetCurrentUserName();
            CHILD_CHECK(checks, !name.IsNull() && name.IsEmpty());
            checks.Exit();
        },
        testing::ExitedWithCode(0), "");
}

/// A lazy holder of an int that counts its creations.
class LazyInt : public ThreadSafeLazy<int, LazyInt>
{
public:
    // Mutable because the creator that counts is a const method.
    mutable int creations = 0;
    bool returnNull = false;

protected:
    // The using declaration below keeps the base's DoCreateInstance overloads visible, which this
    // override would otherwise hide.
    int* DoCreateInstance() const override
    {
        ++creations;
        return returnNull ? nullptr : new int(7);
    }
    using ThreadSafeLazy::DoCreateInstance;
};

// Overrides nothing, so GetInstance ends in the base's own creator and its assertion.
class LazyWithoutCreator : public ThreadSafeLazy<int, LazyWithoutCreator>
{
};

TEST(ThreadSafeLazy, CreatesOnceAndDestroys)
{
    LazyInt lazy;
    EXPECT_FALSE(lazy.IsSet());
    int* instance = lazy.GetInstance();
    EXPECT_EQ(7, *instance);
    EXPECT_EQ(instance, lazy.GetInstance());
    EXPECT_EQ(1, lazy.creations);
    // The old pointer is not used past this point; the next GetInstance creates again, which
    // brings the count to 2.
    lazy.DestroyInstance();
    EXPECT_FALSE(lazy.IsSet());
    lazy.GetInstance();
    EXPECT_EQ(2, lazy.creations);

    LazyInt failing;
    failing.returnNull = true;
    // A creator that returns null is an assertion failure, so the caller does not get the null.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { failing.GetInstance(); }, "result"));

    LazyWithoutCreator bare;
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { bare.GetInstance(); },
                                           "Implement DoCreateInstance() in your ThreadSafeLazy subclass"));
}

// Counts final releases in an int that belongs to the test, so the number can still be read when
// the wrapper is gone.
class CountingWrapper : public OpenSslWrapper
{
public:
    explicit CountingWrapper(int& io_released) : m_released(io_released) {}
    void OnFinalRelease() const override
    {
        // Counted before the base call, since m_released is a member and the object may not
        // outlive its final release.
        ++m_released;
        OpenSslWrapper::OnFinalRelease();
    }

private:
    int& m_released;
};

class CountingFactory : public Platform::OpenSSLWrapperFactory
{
public:
    explicit CountingFactory(int& io_released) : m_released(io_released) {}
    // Passes the same counter to each wrapper, and hands the new object to the caller.
    const OpenSslWrapper* CreateOpenSslWrapper() const override { return new CountingWrapper(m_released); }

private:
    int& m_released;
};

TEST(ThreadSafeLazy, OpenSslWrapperHolder)
{
    int released = 0;
    CountingFactory factory(released);
    OpenSslWrapperSingleton holder;
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { holder.GetInstance(static_cast<const CountingFactory*>(nullptr)); },
                                           "in_openSSLWrapperFactory"));
    const OpenSslWrapper* wrapper = holder.GetInstance(&factory);
    // The holder has one reference and the test now has another. DestroyInstance gives up the
    // first, Free the second, and just the second one runs OnFinalRelease.
    wrapper->Retain(); // a second owner
    holder.DestroyInstance();
    EXPECT_EQ(0, released); // one reference left
    OpenSslWrapperDeleter::Free(wrapper);
    EXPECT_EQ(1, released);
    OpenSslWrapperDeleter::Free(nullptr); // null is ignored
}
} // namespace
