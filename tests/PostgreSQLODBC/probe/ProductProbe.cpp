// The product probe: the driver linked into a library of its own. ovrin_product_probe starts the SDK (which calls the
// driver's factory) and prints what the driver derived from its product file, its location and its environment, one
// "name=value" line each; "read=<key>" arguments read connection keys with the setting reader.
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSILogger.h"
#include "DSI/IDriver.h"
#include "DSI/SharedSingletonManager.h"
#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/DSCommonSSLUtils.h"
#include "DriverSupport/DSODBCSemantics.h"
#include "DriverSupport/Product/DSDirectoryUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::Support;
using DriverSupport::DSProductHelper;
using PostgreSQLODBC::VUDProductUtils;

namespace
{
void Print(const std::string& in_name, const std::string& in_value)
{
    std::printf("%s=%s\n", in_name.c_str(), in_value.c_str());
}

// Keeps a null string apart from an empty one: null prints as "<null>", while empty leaves nothing
// after the equals sign.
std::string Text(const ovrin_wstring& in_text)
{
    return in_text.IsNull() ? "<null>" : in_text.GetAsUTF8();
}

/// Keeps the lines it is given (every level).
class LineLogger : public DSI::DSILogger
{
public:
    LineLogger() : DSILogger(LOG_TRACE, std::string()) {}
    std::vector<std::string> lines;

protected:
    // Stores only the formatted text and drops the level and the three name arguments. A line
    // longer than 1023 characters is cut, because vsnprintf keeps the last byte of the buffer for
    // the terminator. The call uses up io_args, so the list can't be formatted a second time here
    // without a va_copy.
    void LogLine(LogLevel, const char*, const char*, const char*, const char* in_format, va_list& io_args) override
    {
        char text[1024];
        std::vsnprintf(text, sizeof(text), in_format, io_args);
        lines.push_back(text);
    }
};

// The fixed parameters P1 and P2 make it visible in the output where the message text places its
// arguments.
void PrintMessage(DSI::IDriver* in_driver, const char* in_name, int in_componentId, const wchar_t* in_key)
{
    ovrin_wstring text;
    in_driver->GetMessageSource()->LoadMessage("en-US", ovrin_wstring(in_key), in_componentId,
                                               std::vector<ovrin_wstring>{ovrin_wstring(L"P1"), ovrin_wstring(L"P2")},
                                               text);
    Print(in_name, Text(text));
}

// Needs the SDK to be initialized first, since it works on the driver singleton. The product
// values come first and the requested keys last, in the order they were given.
void PrintProduct(const std::vector<std::string>& in_reads)
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    Print("vendor", Text(DSProductHelper::GetVendorName()));
    Print("driver_name", Text(DSProductHelper::GetDriverName()));
    Print("version", Text(DSProductHelper::GetVersionNumber()));
    Print("property_driver_name", Text(*driver->GetProperty(DSI::DSI_DRIVER_DRIVER_NAME)->GetWStringValue()));
    Print("property_driver_version", Text(*driver->GetProperty(DSI::DSI_DRIVER_DRIVER_VER)->GetWStringValue()));
    Print("driver_type", VUDProductUtils::GetDriverType());
    Print("ini_file", Text(OvrinSettingReader::GetConfigurationIniFile()));
    // Held in a local because it is used twice: printed as a name, then looked up as an
    // environment variable.
    const ovrin_wstring current = VUDProductUtils::GetUnixEnvBranding();
    Print("env_current", Text(current));
    Print("env_legacy", Text(VUDProductUtils::GetUnixEnvBrandingLegacy()));
    const char* currentValue = std::getenv(current.GetAsUTF8().c_str());
    // A variable that is set but empty prints an empty value; only a missing one prints "<unset>".
    Print("env_current_value", currentValue ? currentValue : "<unset>");
    Print("marker", OvrinSettingReader::ReadSetting("Marker"));
    Print("driver_log", Text(DSProductHelper::GetStandardizedDriverLogFileName()));
    Print("connection_log_3", Text(DSProductHelper::GetStandardizedConnectionLogFileName(3)));
    Print("connection_log_12", Text(DSProductHelper::GetStandardizedConnectionLogFileName(12)));
    Print("use_file_name", DSProductHelper::GetUseFileNameForSqlDriverName() ? "1" : "0");
    Print("directory", Text(DSProductHelper::GetDirectoryPath()));
    Print("lib_file_name", Text(DriverSupport::DSDirectoryUtils::GetDriverLibFileName()));
    Print("default_ca_file", Text(VUDProductUtils::GetDefaultCaFile()));
    Print("relaxed_unload", OvrinSettingReader::ReadSetting("RelaxedErrorReportingDuringUnload"));
    // Given a starting value, so the print below is defined even if the call leaves its argument
    // untouched. The output shows the enumerator's number, not its name.
    DriverSupport::DSMinTLSVersion minTls = DriverSupport::DS_TLS_UNRESTRICTED;
    DriverSupport::DSCommonSSLUtils::GetDefaultMinTlsFromDID(minTls);
    Print("min_tls", std::to_string(minTls));
    Print("case_folding",
          ovrin_wstring::TURKISH_CASE_FOLDING == DriverSupport::DSODBCSemantics::GetCaseInsensitiveBehaviourForDriver()
              ? "turkish"
              : "default");
    // Collects the lines first and prints them afterwards, so the name product_line repeats once
    // per logged line.
    LineLogger productLines;
    DSProductHelper::LogProductInfo(productLines);
    for (const std::string& line : productLines.lines)
        Print("product_line", line);
    PrintMessage(driver, "message_101", 101, L"VUDEmptyKeyError");
    PrintMessage(driver, "message_110", 110, L"DSTestConfigNotPassedInError");
    PrintMessage(driver, "message_860", 860, L"KelmConnectionError");
    for (const std::string& key : in_reads)
    {
        ovrin_wstring value;
        // The settings map passed in is empty, so no value can come from a connection string here.
        // The return value separates a key that was not found ("<absent>") from one found with a
        // null value ("<null>").
        const bool found = DriverSupport::DSConnectionUtils::ReadSetting(
            ovrin_wstring::CreateFromUTF8(key), VariantMap(), value, nullptr, false,
            DriverSupport::DSConnectionSettingProperties());
        Print("read_" + key, found ? Text(value) : "<absent>");
    }
}
} // namespace

// C linkage keeps the name unmangled, so the runner's dlsym finds it, and default visibility
// exports it even in a build that hides symbols. The runner strips its own name and the library
// path, so argv[0] is already the first probe argument. Results are 0 or 1; the runner uses 2 to 4
// for its own failures.
extern "C" __attribute__((visibility("default"))) int ovrin_product_probe(int argc, char** argv)
{
    std::vector<std::string> reads;
    for (int i = 0; i < argc; ++i)
    {
        // Compares just the five prefix characters: "read=Server" yields the key "Server", and
        // "read=" yields an empty key. Other arguments are ignored.
        if (0 == std::strncmp(argv[i], "read=", 5))
            reads.emplace_back(argv[i] + 5);
    }
    // No exception may leave through the C entry point, so everything that touches the SDK sits
    // inside this block.
    try
    {
        DSI::SharedSingletonManager::Initialize(Platform::ODBC);
        // Has to come before PrintProduct, which loads the messages.
        if (const char* messages = std::getenv("OVRIN_PROBE_MESSAGES"))
            OvrinSettingReader::SetSetting("ERRORMESSAGESPATH", messages, true);
        PrintProduct(reads);
        // Output to a pipe or file is buffered, so flushing here gets the results out even if the
        // shutdown that follows crashes.
        std::fflush(stdout);
        DSI::SharedSingletonManager::Uninitialize();
        return 0;
    }
    catch (...)
    {
        // Goes to stderr to keep the name=value output parseable. The message is taken from the
        // exception being handled, so this call belongs inside the handler.
        std::fprintf(stderr, "the product probe failed: %s\n",
                     ErrorException::GetCurrentExceptionMessage().GetAsUTF8().c_str());
        return 1;
    }
}
