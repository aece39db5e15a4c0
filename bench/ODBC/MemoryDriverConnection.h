// MemoryDriverConnection: what the ODBC layer's benchmarks start from: settings in a private ini file, one ODBC 3.80
// environment and one connected connection on the in-memory test driver (its data-store connection connected
// directly, or the whole connection as SQLDriverConnectW connects it, which lets statements be allocated on it), all
// released at the end.
#pragma once

#include "DSI/IConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Statement/Statement.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace OvrinBench
{
class MemoryDriverConnection
{
public:
    /// in_throughOdbcLayer: connected as SQLDriverConnectW connects, else only the data-store connection.
    explicit MemoryDriverConnection(bool in_throughOdbcLayer = false)
    {
        using namespace Ovrin;
        m_folder = std::filesystem::temp_directory_path() / ("ovrin-bench-odbc-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string ini = (m_folder / "ovrin.ini").string();
        std::ofstream(ini) << "[Driver]\nLogPath=" << m_folder.string()
                           << "/\nERRORMESSAGESPATH=" << OVRIN_MEMORY_DRIVER_MESSAGES_DIR << "\n";
        ::setenv("OVRININI", ini.c_str(), 1);
        if (SQL_SUCCESS != ODBC::Driver::GetDriver()->CreateEnvironment(&m_environmentHandle))
            throw std::runtime_error("no environment");
        ODBC::Environment* environment = ODBC::Driver::GetDriverUnchecked()->GetEnvironment(m_environmentHandle);
        environment->SQLSetEnvAttr(SQL_ATTR_ODBC_VERSION, reinterpret_cast<void*>(SQL_OV_ODBC3_80), 0);
        void* handle = nullptr;
        if (SQL_SUCCESS != environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle))
            throw std::runtime_error("no connection");
        m_connection = environment->GetConnections().back();
        if (in_throughOdbcLayer)
        {
            std::vector<unsigned char> input = WideText("DRIVER=x;Database=main");
            std::vector<unsigned char> output(512 * 4, 0);
            SQLSMALLINT length = 0;
            if (SQL_SUCCESS != m_connection->SQLDriverConnectW(nullptr, reinterpret_cast<wchar_t*>(input.data()),
                                                               SQL_NTS, reinterpret_cast<wchar_t*>(output.data()), 512,
                                                               &length, SQL_DRIVER_NOPROMPT))
                throw std::runtime_error("no connect");
            return;
        }
        Support::VariantMap settings;
        settings.emplace(Support::ovrin_wstring(L"Database"), Support::Variant(Support::ovrin_wstring(L"main")));
        m_connection->GetDSIConnection()->Connect(settings);
    }

    /// Text in the driver manager's wide encoding, as the entry points hand it to the ODBC layer.
    static std::vector<unsigned char> WideText(const std::string& in_ascii)
    {
        using namespace Ovrin;
        const std::size_t unit = Support::ENC_UTF_16LE == Support::ovrin_wstring::s_driverManagerEncoding ? 2 : 4;
        std::vector<unsigned char> bytes((in_ascii.size() + 1) * unit, 0);
        for (std::size_t i = 0; i < in_ascii.size(); ++i)
            bytes[i * unit] = static_cast<unsigned char>(in_ascii[i]);
        return bytes;
    }

    /// A statement allocated on the connection as SQLAllocHandle allocates it (a connection connected through the
    /// ODBC layer only); freed with the environment.
    Ovrin::ODBC::Statement& NewStatement()
    {
        void* handle = nullptr;
        if (SQL_SUCCESS != m_connection->SQLAllocHandle(SQL_HANDLE_STMT, m_connection->GetHandle(), &handle))
            throw std::runtime_error("no statement");
        return *Ovrin::ODBC::Driver::GetDriverUnchecked()->GetStatement(handle);
    }

    /// Frees the environment with its connection; the caller let go of what it made on the connection first.
    ~MemoryDriverConnection()
    {
        Ovrin::Support::AutoPtr<Ovrin::ODBC::Driver> driver;
        Ovrin::ODBC::Driver::GetDriverUnchecked()->FreeEnvironment(m_environmentHandle, driver);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    MemoryDriverConnection(const MemoryDriverConnection&) = delete;
    MemoryDriverConnection& operator=(const MemoryDriverConnection&) = delete;

    Ovrin::ODBC::Connection& Conn() { return *m_connection; }

private:
    std::filesystem::path m_folder;
    void* m_environmentHandle = nullptr;
    Ovrin::ODBC::Connection* m_connection = nullptr;
};
} // namespace OvrinBench
