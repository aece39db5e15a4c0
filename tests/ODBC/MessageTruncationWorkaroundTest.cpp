// The 512-character cut of diagnostic messages, decided by the driver-manager function on the call stack: a
// stand-in driver-manager library calls the diagnostic manager from its SQLGetDiagRecW (no cut) and from its
// SQLExecute (cut).
#include "DiagTestSupport.h"
#include "TestPaths.h"

#include <dlfcn.h>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
// The context pointer lets a plain C function carry the arguments and results of the read through
// the library.
typedef int (*Callback)(void*);
typedef int (*DriverManagerFunction)(Callback, void*);

// Carries one read in both directions; the manager and buffer are borrowed and must outlive the
// call.
struct Read
{
    DiagManager* manager;
    WideBuffer* buffer;
    SQLSMALLINT length;
    SQLRETURN result;
};

// Its return value says nothing about the read; the outcome goes into the context.
int ReadRecord(void* in_context)
{
    Read& read = *static_cast<Read*>(in_context);
    read.result = read.manager->SQLGetDiagRecW(1, nullptr, nullptr, read.buffer->Get(), 600, &read.length);
    return 0;
}

TEST_P(DiagTest, CutsMessagesAt512CharactersOnlyOutsideTheDriverManagersDiagnosticFunctions)
{
    // RTLD_LOCAL keeps the library's SQLGetDiagRecW and SQLExecute out of global symbol lookup, so
    // they are reached only through dlsym.
    void* library = dlopen(OvrinTest::BesideTestProgram(OVRIN_FAKE_DRIVER_MANAGER), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    const auto diagRec = reinterpret_cast<DriverManagerFunction>(dlsym(library, "SQLGetDiagRecW"));
    const auto execute = reinterpret_cast<DriverManagerFunction>(dlsym(library, "SQLExecute"));
    ASSERT_TRUE(diagRec && execute);

    // 700 characters exceed both the 512 limit and the 600-character buffer, so the two outcomes
    // differ: uncut, 599 characters and a terminator fit and 700 is reported with
    // SQL_SUCCESS_WITH_INFO.
    m_manager->PostPreformattedError(DIAG_GENERAL_ERROR, 1, ovrin_wstring(std::string(700, 'x')), -1, -1);
    struct Case
    {
        const char* caller;
        DriverManagerFunction through; // null: called directly, no driver-manager frame decides
        SQLRETURN result;
        std::size_t textLength;
        SQLSMALLINT reportedLength;
    };
    const Case cases[] = {
        {"the driver manager's SQLGetDiagRecW", diagRec, SQL_SUCCESS_WITH_INFO, 599, 700},
        {"another driver-manager function", execute, SQL_SUCCESS, 511, 512},
        {"no driver-manager frame", nullptr, SQL_SUCCESS, 511, 512},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caller);
        WideBuffer buffer(600, Encoding());
        // Starting from SQL_ERROR makes a callback that never ran fail the result check. Each case
        // reads record 1 again, so reading must not remove it.
        Read read{m_manager.get(), &buffer, 0, SQL_ERROR};
        if (c.through)
            c.through(&ReadRecord, &read);
        else
            ReadRecord(&read);
        EXPECT_EQ(c.result, read.result);
        EXPECT_EQ(c.textLength, buffer.Text().size());
        EXPECT_EQ(c.reportedLength, read.length);
    }
    // Only after the last case, because unloading invalidates diagRec and execute.
    dlclose(library);
}
} // namespace
