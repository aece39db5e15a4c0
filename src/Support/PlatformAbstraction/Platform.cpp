// Platform: creation and destruction counted under one mutex, the lazily made ODBC string converter, process facts.
#include "Support/PlatformAbstraction/Platform.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/ODBCStringConverter.h"
#include "Support/PlatformAbstraction/ICU/WideStreamConverterFactory.h"
#include "Support/PlatformAbstraction/ICU/WideStringConverter.h"
#include "Support/PlatformAbstraction/OpenSslWrapper.h"
#include "Support/abort_helper.h"
#include "Support/qel-tools/ident.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "Support/qel-tools/sock.h"

#include <unicode/locid.h>

#include <cstdio>
#include <mutex>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace Ovrin
{
namespace Support
{
namespace
{
// Counts the users of one process-wide Platform object: the first InitializePlatform builds it,
// later ones only raise the count, and the UninitializePlatform that brings the count back to 0
// deletes it. One mutex guards these steps and the late creation of the ODBC string converter,
// while the instance pointer and the standard-error flag are atomics that can also be read without
// it. The remaining methods return owned converters, query ICU or the operating system, or test
// and extend the driver-type bits.
std::mutex s_platformMutex;
// Changed only with the mutex held; atomic because the entry messages print it before the lock is
// taken.
std::atomic<std::uint32_t> s_platformInitCount{0};
std::atomic<bool> s_platformLogToStdErr{false};
} // namespace

std::atomic<Platform*> Platform::s_platform{nullptr};

Platform::OpenSSLWrapperFactory::~OpenSSLWrapperFactory() = default;

Platform* Platform::InitializePlatform(bool in_logToStdErr, DriverType in_driverType)
{
    if (in_logToStdErr)
    {
        std::fprintf(stderr, "Entering Ovrin::Platform::InitializePlatform(%s) with s_initCount ==%u.\n", "true",
                     s_platformInitCount.load());
        std::fflush(stderr);
    }
    // Held during construction too, so a second thread arriving meanwhile waits and then takes the
    // counting branch below. That branch ignores in_driverType; AddDriverType is what extends the
    // type of an existing platform.
    std::lock_guard<std::mutex> lock(s_platformMutex);
    if (s_platformInitCount.load())
    {
        if (in_logToStdErr)
        {
            OVRIN_ASSERT_MSG(s_platform.load(), "%s", "s_platform");
            // A later call can switch the flag on, but passing false leaves it as it is.
            s_platformLogToStdErr.store(true);
        }
        s_platformInitCount.fetch_add(1);
        return s_platform.load();
    }
    OVRIN_ASSERT_MSG(!s_platform.load(), "%s", "!s_platform");
    Platform* platform = new Platform(in_logToStdErr, in_driverType);
    // Pairs with the acquire load in GetInstance, which takes no lock: whoever sees the pointer
    // sees a finished object. If the constructor throws, pointer and count are still null and 0,
    // and the next call starts afresh.
    s_platform.store(platform, std::memory_order_release);
    s_platformInitCount.store(1);
    return platform;
}

void Platform::UninitializePlatform()
{
    if (s_platformLogToStdErr.load())
    {
        std::fprintf(stderr, "Entering Ovrin::Platform::UninitializePlatform() with s_initCount == %u.\n",
                     s_platformInitCount.load());
        std::fflush(stderr);
    }
    std::lock_guard<std::mutex> lock(s_platformMutex);
    // Checked before the subtraction, since the unsigned count would wrap from 0 to 4294967295.
    if (!s_platformInitCount.load())
        OVRIN_ABORT("Assertion Failed: %s", "s_initCount");
    if (!s_platform.load())
        OVRIN_ABORT("Assertion Failed: %s", "s_platform");
    // fetch_sub returns the old count, so the 1 is taken off again to get the new one: 2 becomes 1
    // and the platform stays, 1 becomes 0 and it goes. The exchange runs before the delete, so
    // GetInstance already yields null while the destructor works.
    if (0 == s_platformInitCount.fetch_sub(1) - 1)
        delete s_platform.exchange(nullptr);
}

void Platform::SetLogToStdErr(bool in_logToStdErr)
{
    s_platformLogToStdErr.store(in_logToStdErr);
}

void Platform::LogToStdErr(const std::string& in_message)
{
    OVRIN_TRACE(1, "%s", in_message.c_str());
    if (s_platformLogToStdErr.load())
    {
        std::fprintf(stderr, "%s\n", in_message.c_str());
        std::fflush(stderr);
    }
}

Platform::Platform(bool in_logToStdErr, DriverType in_driverType)
    : m_wstringConverter(new WideStringConverter()),
      m_wstreamConverterFactory(new WideStreamConverterFactory(true)),
      m_localeName(icu::Locale::getDefault().getName()),
      m_openSslWrapperSingleton(new OpenSslWrapperSingleton()),
      m_driverType(in_driverType)
{
    // Overwrites what an earlier SetLogToStdErr stored, also with false.
    s_platformLogToStdErr.store(in_logToStdErr);
    sock_init();
}

Platform::~Platform()
{
    // Undoes the constructor's sock_init, its last step, before the owned objects go.
    sock_exit();
    // In field order.
    m_odbcStringConverter.Reset();
    m_wstringConverter.Reset();
    m_wstreamConverterFactory.Reset();
    m_localeName.Clear();
    m_openSslWrapperSingleton.Reset();
}

IODBCStringConverter* Platform::GetODBCStringConverter() const
{
    // InitializePlatform and UninitializePlatform hold this same non-recursive mutex around the
    // constructor and destructor, so nothing called from those two may ask for this converter.
    std::lock_guard<std::mutex> lock(s_platformMutex);
    if (!m_odbcStringConverter)
        m_odbcStringConverter.Reset(new ODBCStringConverter());
    return m_odbcStringConverter.Get();
}

IWStringConverter* Platform::GetWStringConverter() const
{
    return m_wstringConverter.Get();
}

IWStreamConverterFactory* Platform::GetWStreamConverterFactory() const
{
    return m_wstreamConverterFactory.Get();
}

ovrin_wstring Platform::GetLocaleLanguage() const
{
    return ovrin_wstring(icu::Locale::getDefault().getLanguage());
}

ovrin_wstring Platform::GetApplicationName() const
{
    return ovrin_wstring(getprogname());
}

ovrin_wstring Platform::GetCurrentUserName() const
{
    // Backs the strings that entry points to. A record that does not fit makes getpwuid_r return
    // an error, which ends in the empty name.
    char buffer[1024];
    struct passwd entry;
    struct passwd* found = nullptr;
    const int error = getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found);
    if (error)
    {
        OVRIN_TRACE(1, "Failed to retrieve username (Error code %d); using empty string instead", error);
        return ovrin_wstring::Empty();
    }
    // A user id without an entry is no error: the call returns 0 and leaves found null.
    if (!found || !found->pw_name)
        return ovrin_wstring::Empty();
    return ovrin_wstring(found->pw_name);
}

ovrin_wstring Platform::GetDriverProcessId() const
{
    return ovrin_wstring(std::to_string(static_cast<long long>(getpid())));
}

void Platform::AddDriverType(DriverType in_driverType)
{
    // With ODBC (2) set, adding ODBC again keeps 2, but adding SERVER (1) fails the second check;
    // with SERVER set, only SERVER passes.
    if (SERVER == m_driverType)
        OVRIN_ASSERT_MSG(SERVER == in_driverType, "%s", "Platform DriverType is already set to SERVER");
    else
        OVRIN_ASSERT_MSG(SERVER != in_driverType, "%s",
                         "Platform DriverType::SERVER can't be combined with other driver types.");
    m_driverType |= in_driverType;
}

bool Platform::IsDriverType(DriverType in_driverType) const
{
    // With m_driverType 2, asking for 2 gives 2 == 2, true, and asking for 1 gives 0 == 1, false.
    return (m_driverType & in_driverType) == in_driverType;
}
} // namespace Support
} // namespace Ovrin
