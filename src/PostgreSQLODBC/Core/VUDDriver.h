// VUDDriver: the warehouse driver's process-wide driver object: its log, the protocol library's TLS set-up, the
// driver properties and the message files.
#pragma once

#include "DriverSupport/DSCommonDriver.h"

namespace Ovrin
{
namespace DriverSupport
{
class DSLogger;
}

namespace PostgreSQLODBC
{
/// The driver version when the product file gives none: the project's version (CMakeLists.txt), which is also the
/// Debian package's.
extern const wchar_t* const VUD_DEFAULT_DRIVER_VERSION;

/// The driver-wide setting that lets the SDK relax its error reports while the library unloads.
inline constexpr const char* VUD_FAKE_CLEANUP_DURING_STATIC_DESTRUCTION = "RelaxedErrorReportingDuringUnload";

class VUDDriver : public DriverSupport::DSCommonDriver
{
public:
    /// Creates the driver log (the standardized driver log file), initialises the protocol library's TLS, stores the
    /// driver properties (name, version, encodings, no asynchronous execution) and registers the message files with
    /// the vendor name; vendor "Norvia" (exactly) also sets VUD_FAKE_CLEANUP_DURING_STATIC_DESTRUCTION. A failure is
    /// written to the driver log and passed on.
    explicit VUDDriver(const Support::ovrin_wstring& in_driverName);
    ~VUDDriver() override;

    /// A new VUDEnvironment, owned by the caller.
    Support::AutoPtr<DSI::IEnvironment> CreateEnvironment() override;

    /// The driver log; the driver keeps it.
    Support::ILogger* GetDriverLog() override;

    /// The driver's utility factory (MakeVUDUtilityFactory), owned by the caller.
    Support::AutoPtr<Support::UtilityFactory> CreateUtilityFactory() override;

    /// A new PGODBCSemantics, owned by the caller.
    Support::AutoPtr<DSI::ODBCSemantics> CreateODBCSemantics() override;

private:
    void SetDriverPropertyValues(const Support::ovrin_wstring& in_driverName);

    Support::AutoPtr<DriverSupport::DSLogger> m_driverLog;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
