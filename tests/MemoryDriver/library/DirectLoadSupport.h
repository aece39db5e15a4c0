// DirectLoadSupport: the test driver's library opened with dlopen as a driver manager opens it, its settings file,
// and the fixture every direct-load test starts from (no driver before and after each test).
#pragma once

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace DirectLoadSupport
{
/// The exports the tests call, looked up in the library.
struct Library
{
    void* handle = nullptr;
    decltype(&::SQLAllocHandle) AllocHandle = nullptr;
    decltype(&::SQLFreeHandle) FreeHandle = nullptr;
    decltype(&::SQLSetEnvAttr) SetEnvAttr = nullptr;
    decltype(&::SQLGetEnvAttr) GetEnvAttr = nullptr;
    decltype(&::SQLDriverConnect) DriverConnect = nullptr;
    decltype(&::SQLDisconnect) Disconnect = nullptr;
    decltype(&::SQLGetInfo) GetInfo = nullptr;
    decltype(&::SQLGetConnectAttr) GetConnectAttr = nullptr;
    decltype(&::SQLGetFunctions) GetFunctions = nullptr;
    decltype(&::SQLGetDiagRec) GetDiagRec = nullptr;
    decltype(&::SQLEndTran) EndTran = nullptr;
    decltype(&::SQLSetConnectAttr) SetConnectAttr = nullptr;
    decltype(&::SQLGetDiagField) GetDiagField = nullptr;
    decltype(&::SQLExecDirect) ExecDirect = nullptr;
    decltype(&::SQLExecDirectW) ExecDirectW = nullptr;
    decltype(&::SQLPrepare) Prepare = nullptr;
    decltype(&::SQLPrepareW) PrepareW = nullptr;
    decltype(&::SQLExecute) Execute = nullptr;
    decltype(&::SQLFetch) Fetch = nullptr;
    decltype(&::SQLFetchScroll) FetchScroll = nullptr;
    decltype(&::SQLGetData) GetData = nullptr;
    decltype(&::SQLMoreResults) MoreResults = nullptr;
    decltype(&::SQLNumParams) NumParams = nullptr;
    decltype(&::SQLNumResultCols) NumResultCols = nullptr;
    decltype(&::SQLDescribeCol) DescribeCol = nullptr;
    decltype(&::SQLDescribeColW) DescribeColW = nullptr;
    decltype(&::SQLColAttribute) ColAttribute = nullptr;
    decltype(&::SQLColAttributeW) ColAttributeW = nullptr;
    decltype(&::SQLDescribeParam) DescribeParam = nullptr;
    decltype(&::SQLParamData) ParamData = nullptr;
    decltype(&::SQLPutData) PutData = nullptr;
    decltype(&::SQLSetPos) SetPos = nullptr;
    decltype(&::SQLCancel) Cancel = nullptr;
    decltype(&::SQLBindParameter) BindParameter = nullptr;
    decltype(&::SQLSetStmtAttr) SetStmtAttr = nullptr;
    decltype(&::SQLTables) Tables = nullptr;
    decltype(&::SQLGetDescField) GetDescField = nullptr;
    decltype(&::SQLFreeStmt) FreeStmt = nullptr;
    decltype(&::SQLGetStmtAttr) GetStmtAttr = nullptr;

    /// Opened once for the process, as a driver manager keeps a driver loaded.
    static Library& Get()
    {
        static Library library = Open(std::string(OvrinTest::BesideTestProgram(OVRIN_MEMORY_DRIVER_LIBRARY)));
        return library;
    }

    /// A load of its own, from a copy of the file: a process that loads the driver for the first time, whatever
    /// the process it was forked from did with the shared load (the exit hook is registered once per load). The
    /// copy is removed once it is mapped.
    static Library OpenCopy()
    {
        const std::string source = std::string(OvrinTest::BesideTestProgram(OVRIN_MEMORY_DRIVER_LIBRARY));
        const std::string copy =
            (std::filesystem::temp_directory_path() / ("ovrin-direct-load-" + std::to_string(getpid()) + ".so"))
                .string();
        std::error_code failed;
        std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing, failed);
        if (failed)
        {
            ADD_FAILURE() << "copy " << source << " to " << copy << ": " << failed.message();
            return Library();
        }
        Library library = Open(copy);
        std::filesystem::remove(copy, failed);
        return library;
    }

private:
    template <typename F> static void Find(void* in_handle, const char* in_name, F& out_function)
    {
        out_function = reinterpret_cast<F>(dlsym(in_handle, in_name));
        if (!out_function)
            ADD_FAILURE() << "the library does not export " << in_name;
    }

    static Library Open(const std::string& path)
    {
        Library library;
        library.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library.handle)
        {
            ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
            return library;
        }
        Find(library.handle, "SQLAllocHandle", library.AllocHandle);
        Find(library.handle, "SQLFreeHandle", library.FreeHandle);
        Find(library.handle, "SQLSetEnvAttr", library.SetEnvAttr);
        Find(library.handle, "SQLGetEnvAttr", library.GetEnvAttr);
        Find(library.handle, "SQLDriverConnect", library.DriverConnect);
        Find(library.handle, "SQLDisconnect", library.Disconnect);
        Find(library.handle, "SQLGetInfo", library.GetInfo);
        Find(library.handle, "SQLGetConnectAttr", library.GetConnectAttr);
        Find(library.handle, "SQLGetFunctions", library.GetFunctions);
        Find(library.handle, "SQLGetDiagRec", library.GetDiagRec);
        Find(library.handle, "SQLEndTran", library.EndTran);
        Find(library.handle, "SQLSetConnectAttr", library.SetConnectAttr);
        Find(library.handle, "SQLGetDiagField", library.GetDiagField);
        Find(library.handle, "SQLExecDirect", library.ExecDirect);
        Find(library.handle, "SQLExecDirectW", library.ExecDirectW);
        Find(library.handle, "SQLPrepare", library.Prepare);
        Find(library.handle, "SQLPrepareW", library.PrepareW);
        Find(library.handle, "SQLExecute", library.Execute);
        Find(library.handle, "SQLFetch", library.Fetch);
        Find(library.handle, "SQLFetchScroll", library.FetchScroll);
        Find(library.handle, "SQLGetData", library.GetData);
        Find(library.handle, "SQLMoreResults", library.MoreResults);
        Find(library.handle, "SQLNumParams", library.NumParams);
        Find(library.handle, "SQLNumResultCols", library.NumResultCols);
        Find(library.handle, "SQLDescribeCol", library.DescribeCol);
        Find(library.handle, "SQLDescribeColW", library.DescribeColW);
        Find(library.handle, "SQLColAttribute", library.ColAttribute);
        Find(library.handle, "SQLColAttributeW", library.ColAttributeW);
        Find(library.handle, "SQLDescribeParam", library.DescribeParam);
        Find(library.handle, "SQLParamData", library.ParamData);
        Find(library.handle, "SQLPutData", library.PutData);
        Find(library.handle, "SQLSetPos", library.SetPos);
        Find(library.handle, "SQLCancel", library.Cancel);
        Find(library.handle, "SQLBindParameter", library.BindParameter);
        Find(library.handle, "SQLSetStmtAttr", library.SetStmtAttr);
        Find(library.handle, "SQLTables", library.Tables);
        Find(library.handle, "SQLGetDescField", library.GetDescField);
        Find(library.handle, "SQLFreeStmt", library.FreeStmt);
        Find(library.handle, "SQLGetStmtAttr", library.GetStmtAttr);
        return library;
    }
};

/// Runs the process exit in a child, on a load of the library of its own: in_setup makes the handles it needs (false
/// ends the child with status 4); a handler registered before the driver's exit hook runs after that hook and calls
/// in_afterHook, whose result is the child's exit status. Returns the child's standard error and exit status.
inline std::pair<std::string, int> RunAfterExitHook(bool (*in_setup)(Library&), int (*in_afterHook)(Library&))
{
    int pipeEnds[2];
    if (0 != pipe(pipeEnds))
        return {"pipe failed", -1};
    const pid_t child = fork();
    if (0 == child)
    {
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        // The library loaded afresh: the shared load may hold an exit hook registered by an earlier test, which
        // would run after the handler below instead of before it.
        static Library fresh;
        fresh = Library::OpenCopy();
        if (!fresh.handle)
            _exit(6);
        static Library* lib = &fresh;
        static int (*afterHook)(Library&) = in_afterHook;
        std::atexit(
            []
            {
                const int status = afterHook(*lib);
                std::fflush(stderr);
                _exit(status);
            });
        if (!in_setup(fresh))
            _exit(4);
        std::exit(0);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

/// The driver's ini file (through OVRININI) in a temporary folder with a log folder; rewritten on demand.
class DriverSettings
{
public:
    DriverSettings()
    {
        char pattern[] = "/tmp/ovrin-directload-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_dir = made ? made : "";
        std::filesystem::create_directories(LogPath());
        setenv("OVRININI", (m_dir + "/ovrin.ini").c_str(), 1);
        Write({});
    }
    ~DriverSettings()
    {
        unsetenv("OVRININI");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    DriverSettings(const DriverSettings&) = delete;
    DriverSettings& operator=(const DriverSettings&) = delete;

    void Write(const std::map<std::string, std::string>& in_settings)
    {
        std::map<std::string, std::string> settings{{"LogPath", LogPath()}, {"LogLevel", "0"}};
        for (const auto& setting : in_settings)
            settings[setting.first] = setting.second;
        std::ofstream file(m_dir + "/ovrin.ini");
        file << "[Driver]\n";
        for (const auto& setting : settings)
            file << setting.first << "=" << setting.second << "\n";
    }
    std::string LogPath() const { return m_dir + "/logs"; }
    /// The text of every log file.
    std::string LogText() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(LogPath()))
        {
            std::ifstream file(entry.path());
            text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return text;
    }
    bool HasLogFiles() const { return std::filesystem::exists(LogPath()) && !std::filesystem::is_empty(LogPath()); }

private:
    std::string m_dir;
};

/// Every test starts and ends without a driver (all environments freed).
class DirectLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, lib.handle) << "the test driver's library did not load: "
                                       << OvrinTest::BesideTestProgram(OVRIN_MEMORY_DRIVER_LIBRARY);
    }

    SQLHENV NewEnvironment()
    {
        SQLHENV env = SQL_NULL_HANDLE;
        EXPECT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
        EXPECT_EQ(SQL_SUCCESS,
                  lib.SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
        return env;
    }

    SQLHDBC NewConnection(SQLHENV in_env)
    {
        SQLHDBC dbc = SQL_NULL_HANDLE;
        EXPECT_EQ(SQL_SUCCESS, lib.AllocHandle(SQL_HANDLE_DBC, in_env, &dbc));
        SQLCHAR in[] = "DRIVER=x;Database=main";
        EXPECT_TRUE(
            SQL_SUCCEEDED(lib.DriverConnect(dbc, nullptr, in, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)));
        return dbc;
    }

    void Free(SQLHENV in_env, SQLHDBC in_dbc)
    {
        if (in_dbc)
        {
            lib.Disconnect(in_dbc);
            EXPECT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_DBC, in_dbc));
        }
        EXPECT_EQ(SQL_SUCCESS, lib.FreeHandle(SQL_HANDLE_ENV, in_env));
    }

    /// The SQLSTATEs of the handle's records.
    std::vector<std::string> States(SQLSMALLINT in_type, SQLHANDLE in_handle)
    {
        std::vector<std::string> states;
        for (SQLSMALLINT i = 1;; ++i)
        {
            SQLCHAR state[6] = {};
            if (!SQL_SUCCEEDED(lib.GetDiagRec(in_type, in_handle, i, state, nullptr, nullptr, 0, nullptr)))
                break;
            states.emplace_back(reinterpret_cast<char*>(state));
        }
        return states;
    }

    /// The standard error output of the call.
    template <typename Call> std::string Stderr(Call&& in_call)
    {
        testing::internal::CaptureStderr();
        in_call();
        return testing::internal::GetCapturedStderr();
    }

    Library& lib = Library::Get();
    DriverSettings m_settings;
};
} // namespace DirectLoadSupport
