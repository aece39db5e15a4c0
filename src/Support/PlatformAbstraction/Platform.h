// Platform: the process object that owns the wide-string converter, the stream-converter factory, the ODBC string
// converter and the OpenSSL-wrapper holder, and answers questions about the process.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/ovrin_wstring.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace Support
{
class IODBCStringConverter;
class IWStreamConverterFactory;
class IWStringConverter;
class ODBCStringConverter;
class OpenSslWrapper;
class OpenSslWrapperSingleton;
class WideStreamConverterFactory;
class WideStringConverter;

/// Created by the first InitializePlatform and destroyed by the matching last UninitializePlatform; the cycle may
/// repeat within one process.
class Platform
{
public:
    /// Bit flags; SERVER never combines with another type.
    enum DriverType : std::uint32_t
    {
        SERVER = 1,
        ODBC = 2
    };

    /// Makes the OpenSSL wrapper of the holder (nothing in this system asks for one).
    class OpenSSLWrapperFactory
    {
    public:
        virtual ~OpenSSLWrapperFactory();
        virtual const OpenSslWrapper* CreateOpenSslWrapper() const = 0;
    };

    /// Counts the call; the first creates the platform (an existing one raises the assertion "!s_platform").
    /// With in_logToStdErr the entry is reported on standard error and the log-to-standard-error flag is set.
    static Platform* InitializePlatform(bool in_logToStdErr, DriverType in_driverType);

    /// Matches one InitializePlatform; the last destroys the platform. A count of 0 ends the process.
    static void UninitializePlatform();

    /// The platform while one exists, else null.
    static Platform* GetInstance() { return s_platform.load(std::memory_order_acquire); }

    /// Whether start-up messages are copied to standard error; survives uninitialisation.
    static void SetLogToStdErr(bool in_logToStdErr);

    /// Writes the message to the low-level trace and, when the flag is set, to standard error.
    static void LogToStdErr(const std::string& in_message);

    /// Created on first call under the platform lock; lives as long as the platform.
    IODBCStringConverter* GetODBCStringConverter() const;

    IWStringConverter* GetWStringConverter() const;
    IWStreamConverterFactory* GetWStreamConverterFactory() const;

    /// ICU's default locale name as it was when the platform was created.
    const ovrin_wstring& GetLocaleName() const { return m_localeName; }

    /// The language code of ICU's current default locale.
    ovrin_wstring GetLocaleLanguage() const;

    /// The program's short name.
    ovrin_wstring GetApplicationName() const;

    /// The real user's login name; empty when it cannot be found.
    ovrin_wstring GetCurrentUserName() const;

    /// The process id in decimal.
    ovrin_wstring GetDriverProcessId() const;

    /// Adds a type; SERVER and the other types exclude each other (assertion exception).
    void AddDriverType(DriverType in_driverType);

    /// True when every bit of the given type is set.
    bool IsDriverType(DriverType in_driverType) const;

    /// The OpenSSL-wrapper holder.
    OpenSslWrapperSingleton& GetOpenSslWrapperSingleton() const { return *m_openSslWrapperSingleton; }

private:
    Platform(bool in_logToStdErr, DriverType in_driverType);
    ~Platform();

    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static std::atomic<Platform*> s_platform;

    mutable AutoPtr<ODBCStringConverter> m_odbcStringConverter;
    AutoPtr<WideStringConverter> m_wstringConverter;
    AutoPtr<WideStreamConverterFactory> m_wstreamConverterFactory;
    ovrin_wstring m_localeName;
    AutoPtr<OpenSslWrapperSingleton> m_openSslWrapperSingleton;
    std::uint32_t m_driverType;
};
} // namespace Support
} // namespace Ovrin
