// Fuzz target: any bytes as a connection string, a further browse step and the entries of the data source it names,
// through ConnectionSettings: load and merge, the DSI connection's answer, the output strings into a buffer of fuzzed
// length, a browse step, a copy and a reload from DSN or DRIVER alone. Refusals are ErrorExceptions; nothing may
// crash, an output string is always terminated inside its buffer, and the completed string exists exactly when no
// required setting is missing. The process serves SQLGetPrivateProfileString itself, so the DSN reader takes the
// data-source entries from the input; a small data-store driver of this file asks for "Database" and accepts a
// user and password.
#include "DSI/DSIConnection.h"
#include "DSI/DSIDriver.h"
#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIEnvironment.h"
#include "DSI/IStatement.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ODBCIniReader.h"
#include "ODBC/ConnectionSettings/ConnectionSettings.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "Support/ErrorException.h"
#include "Support/VariantMap.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::Support;

namespace
{
/// The data-source entries of the current input: every section but "ODBC" answers with them.
std::vector<std::pair<std::string, std::string>> g_entries;

class FuzzConnection : public DSI::DSIConnection
{
public:
    explicit FuzzConnection(DSI::IEnvironment* in_environment) : DSIConnection(in_environment, true) {}

    void UpdateConnectionSettings(const DSI::DSIConnSettingRequestMap& in_settings,
                                  DSI::DSIConnSettingResponseMap& out_response) override
    {
        VerifyRequiredSetting(ovrin_wstring(L"Database"), in_settings, out_response);
        VerifyOptionalSetting(ovrin_wstring(L"UID"), in_settings, out_response, true);
        VerifyOptionalSetting(ovrin_wstring(L"PWD"), in_settings, out_response, true);
    }
    using DSIConnection::UpdateConnectionSettings;

    AutoPtr<DSI::IStatement> CreateStatement() override { return AutoPtr<DSI::IStatement>(); }
    void Disconnect() override {}
    void DoReset() override {}
};

class FuzzEnvironment : public DSI::DSIEnvironment
{
public:
    using DSIEnvironment::CreateConnection;
    using DSIEnvironment::DSIEnvironment;
    AutoPtr<DSI::IConnection> CreateConnection() override
    {
        return AutoPtr<DSI::IConnection>(new FuzzConnection(this));
    }
};

class FuzzDriver : public DSI::DSIDriver
{
public:
    AutoPtr<DSI::IEnvironment> CreateEnvironment() override
    {
        return AutoPtr<DSI::IEnvironment>(new FuzzEnvironment(this));
    }
};

/// The environment of the connection, freed (with the driver) when the program ends.
void* g_environmentHandle = nullptr;

void FreeTheEnvironment()
{
    AutoPtr<ODBC::Driver> driver;
    ODBC::Driver::GetDriverUnchecked()->FreeEnvironment(g_environmentHandle, driver);
}

/// One connection for every input.
ODBC::Connection& TheConnection()
{
    static ODBC::Connection* s_connection = []
    {
        void*& environmentHandle = g_environmentHandle;
        if (SQL_SUCCESS != ODBC::Driver::GetDriver()->CreateEnvironment(&environmentHandle))
            std::abort();
        // The DSN reader's library holder is made first, so that it still exists when the driver, freed at exit,
        // unloads the library.
        VariantMap odbcSection;
        ODBC::ODBCIniReader::GetKeyValuePairs(ODBC::ODBCIniReader::DATA_SOURCES, ovrin_wstring(L"ODBC"), odbcSection,
                                              nullptr);
        std::atexit(FreeTheEnvironment);
        ODBC::Environment* environment = ODBC::Driver::GetDriverUnchecked()->GetEnvironment(environmentHandle);
        environment->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, reinterpret_cast<void*>(SQL_OV_ODBC3), 0);
        void* connectionHandle = nullptr;
        if (SQL_SUCCESS != environment->SQLAllocHandle(SQL_HANDLE_DBC, environmentHandle, &connectionHandle))
            std::abort();
        return environment->GetConnections().back();
    }();
    return *s_connection;
}

/// Cuts the next line (up to '\n' or the end) off the input.
std::string NextLine(const uint8_t*& io_data, std::size_t& io_size)
{
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(io_data, '\n', io_size));
    const std::size_t length = end ? static_cast<std::size_t>(end - io_data) : io_size;
    std::string line(reinterpret_cast<const char*>(io_data), length);
    const std::size_t used = std::min(io_size, length + 1);
    io_data += used;
    io_size -= used;
    return line;
}

/// The output of a buffer of the given length in characters: terminated inside it, never longer than reported.
void CheckOutput(const std::vector<wchar_t>& in_buffer, SQLSMALLINT in_length, SQLSMALLINT in_total)
{
    if (in_length <= 0)
        return;
    const std::size_t unit = ENC_UTF_16LE == ovrin_wstring::s_driverManagerEncoding ? 2 : 4;
    const auto* bytes = reinterpret_cast<const unsigned char*>(in_buffer.data());
    std::size_t units = 0;
    for (;; ++units)
    {
        if (units >= static_cast<std::size_t>(in_length))
            std::abort(); // no terminator inside the buffer
        bool zero = true;
        for (std::size_t i = 0; i < unit; ++i)
            zero = zero && 0 == bytes[units * unit + i];
        if (zero)
            break;
    }
    if (in_total >= 0 && units > static_cast<std::size_t>(in_total))
        std::abort();
}

void RunSettings(ODBC::Connection& in_connection, const ovrin_wstring& in_connStr, const ovrin_wstring& in_step,
                 SQLSMALLINT in_bufferLength)
{
    ODBC::ConnectionSettings settings(in_connStr, in_connection);
    settings.UpdateSettings(&in_connection);
    std::vector<wchar_t> buffer(static_cast<std::size_t>(in_bufferLength) + 1, L'\x5A5A');
    bool truncated = false;
    SQLSMALLINT total = -1;
    const bool complete =
        settings.GetResultConnectionString(in_connection, truncated, buffer.data(), in_bufferLength, &total);
    if (complete != settings.IsRequiredUnknownSettingsEmpty())
        std::abort();
    CheckOutput(buffer, in_bufferLength, total);
    if (!complete)
    {
        settings.GetMissingRequiredSettingsAsString();
        settings.GetMissingCredentialsAsString(in_connection);
    }
    AutoPtr<ODBC::ConnectionSettings> copy = settings.Clone();
    try
    {
        copy->AddAdditionalSettings(&in_connection, in_step);
        copy->UpdateSettings(&in_connection);
    }
    catch (const ErrorException&)
    {
        *copy = settings;
    }
    std::fill(buffer.begin(), buffer.end(), L'\x5A5A');
    total = -1;
    copy->GetResultConnectionString(in_connection, truncated, buffer.data(), in_bufferLength, &total);
    CheckOutput(buffer, in_bufferLength, total);
    settings.RemoveUidPwdSettings();
    settings.RemoveExceptDSNOrDriver();
}
} // namespace

// The installer library's function, served from the input's entries (exported for the DSN reader's lookup in the
// running program). The key list is the keys, each with a terminator, and a final terminator; what does not fit is
// cut, as the libraries do.
extern "C" __attribute__((visibility("default"))) int
SQLGetPrivateProfileString(const char* in_section, const char* in_entry, const char* in_default, char* out_buffer,
                           int in_size, const char*)
{
    if (!out_buffer || in_size <= 0)
        return 0;
    std::string text;
    const bool odbcSection = in_section && 0 == strcasecmp(in_section, "ODBC");
    if (!in_entry)
    {
        if (!odbcSection)
        {
            for (const auto& entry : g_entries)
                text.append(entry.first).push_back('\0');
        }
        text.push_back('\0');
    }
    else
    {
        text = in_default ? in_default : "";
        if (!odbcSection)
        {
            for (const auto& entry : g_entries)
            {
                if (0 == strcasecmp(entry.first.c_str(), in_entry))
                {
                    text = entry.second;
                    break;
                }
            }
        }
    }
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(in_size - 1));
    std::memcpy(out_buffer, text.data(), copied);
    out_buffer[copied] = '\0';
    return static_cast<int>(in_entry ? copied : std::max<std::size_t>(copied, 1) - 1);
}

namespace Ovrin
{
namespace DSI
{
AutoPtr<IDriver> DSIDriverFactory(unsigned long& out_instanceID)
{
    out_instanceID = 1;
    return AutoPtr<IDriver>(new FuzzDriver());
}
} // namespace DSI
} // namespace Ovrin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (0 == size)
        return 0;
    const auto bufferLength = static_cast<SQLSMALLINT>(data[0]);
    ++data;
    --size;
    const std::string connStr = NextLine(data, size);
    const std::string step = NextLine(data, size);
    g_entries.clear();
    while (size > 0)
    {
        const std::string line = NextLine(data, size);
        const std::size_t equals = line.find('=');
        if (std::string::npos != equals && 0 != equals && line.find('\0') == std::string::npos)
            g_entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    ODBC::Connection& connection = TheConnection();
    try
    {
        RunSettings(connection, ovrin_wstring::CreateFromUTF8(connStr), ovrin_wstring::CreateFromUTF8(step),
                    bufferLength);
    }
    catch (const ErrorException&)
    {
    }
    connection.GetDiagManager().Clear();
    return 0;
}
