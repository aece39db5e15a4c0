// MemoryDriverConnection: what the ODBC layer's benchmarks start from: settings in a private ini file, one ODBC 3.80
// environment and one connected connection on the in-memory test driver, all released at the end.
#pragma once

#include "DSI/IConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "Support/AutoPtr.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace OvrinBench
{
class MemoryDriverConnection
{
public:
    MemoryDriverConnection()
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
        Support::VariantMap settings;
        settings.emplace(Support::ovrin_wstring(L"Database"), Support::Variant(Support::ovrin_wstring(L"main")));
        m_connection->GetDSIConnection()->Connect(settings);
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
