// Shared libraries: loading, candidate lists with a predicate, symbol look-ups, their messages; the driver's paths.
#include "Support/PlatformAbstraction/SharedLibrary.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/PlatformAbstraction/DirectoryUtil.h"
#include "SupportTestDoubles.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <dlfcn.h>

using namespace Ovrin::Support;

namespace
{
/// The message key and parameters of the SupportException the call throws.
std::string KeyAndParams(const std::function<void()>& in_call)
{
    // Other exception types pass through to the caller; only a SupportException is turned into
    // text.
    try
    {
        in_call();
    }
    catch (const SupportException& e)
    {
        // Joins the key and the parameters with "|", for example
        // MainProcFunctLoadErr|no_such_symbol_here| and then the loader's text.
        std::string text = e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
        for (const ovrin_wstring& param : e.GetMessageParams())
            text += "|" + param.GetAsUTF8();
        return text;
    }
    // A call that succeeds gives this text, so a missing exception shows up as a plain mismatch in
    // the test.
    return "no exception";
}

/// Accepts the libraries that export a symbol; counts its calls.
class ExportsSymbol : public SharedLibrary::Predicate
{
public:
    // Keeps the pointer and not a copy, so the name must outlive the predicate; the tests pass
    // string literals.
    explicit ExportsSymbol(const char* in_symbol) : m_symbol(in_symbol) {}
    bool IsAcceptable(const SharedLibrary& in_library) const override
    {
        ++calls;
        // With false, a missing symbol gives null instead of an exception, which makes it a
        // rejection.
        return nullptr != in_library.GetSymbol(m_symbol, false);
    }
    mutable int calls = 0;

private:
    const char* m_symbol;
};

// Lets a test see that an exception from the predicate leaves the SharedLibrary constructor with
// its text unchanged.
class Throws : public SharedLibrary::Predicate
{
public:
    bool IsAcceptable(const SharedLibrary&) const override { throw std::runtime_error("predicate failed"); }
};

TEST(SharedLibrary, LoadsLooksUpAndLogs)
{
    OvrinTest::RecordingLogger logger(LOG_DEBUG);
    SharedLibrary library(ovrin_wstring(L"libm.so.6"), &logger);
    EXPECT_NE(nullptr, library.GetSymbol("cos", true));
    EXPECT_EQ(nullptr, library.GetSymbol("no_such_symbol_here", false)) << "missing without the flag: null";
    // The logger takes debug lines, yet there is just one: neither look-up above has logged
    // anything.
    EXPECT_EQ((std::vector<std::string>{"DEBUG:\"libm.so.6\" has been loaded"}), logger.lines);

    const std::string missing = KeyAndParams([&]() { library.GetSymbol("no_such_symbol_here", true); });
    // rfind with position 0 yields 0 only if the text begins with the given prefix. The loader's
    // words after it are checked separately.
    EXPECT_EQ(0u, missing.rfind("LibFunctLoadErr|\"libm.so.6\"|no_such_symbol_here|", 0)) << missing;
    EXPECT_NE(std::string::npos, missing.find("undefined symbol")) << "the loader's own text: " << missing;
}

// A library kept loaded stays in the process after its last handle is closed (so its own data, such as an installer
// library's cache, is found again by the next load); one not kept is unloaded. Two of glibc's small libraries that
// nothing else of the test loads.
TEST(SharedLibrary, KeptLibraryOutlivesItsLastHandle)
{
    struct Case
    {
        const char* path;
        bool keep;
        const char* pins;
    } const cases[] = {
        {"libBrokenLocale.so.1", true, "kept: still loaded after the close"},
        {"libanl.so.1", false, "not kept: the close unloads it"},
    };
    for (const Case& c : cases)
    {
        // RTLD_NOLOAD gives a handle only for a library that is already in the process. It must be
        // null here, or the result after the close would prove nothing.
        ASSERT_EQ(nullptr, dlopen(c.path, RTLD_LAZY | RTLD_NOLOAD)) << c.pins << ": loaded before the case";
        {
            // The inner block ends the object, and with it its handle, before the library is
            // looked for again.
            SharedLibrary library(ovrin_wstring::CreateFromUTF8(c.path), nullptr);
            if (c.keep)
            {
                EXPECT_TRUE(library.KeepLoaded()) << c.pins;
            }
        }
        void* const after = dlopen(c.path, RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_EQ(c.keep, nullptr != after) << c.pins;
        // A successful dlopen with RTLD_NOLOAD also counts as a reference, which is given back
        // here.
        if (after)
            dlclose(after);
    }
    SharedLibrary program(ovrin_wstring(), nullptr);
    EXPECT_TRUE(program.KeepLoaded()) << "the running program: nothing to do";
}

TEST(SharedLibrary, RunningProgram)
{
    // malloc comes from the C library, so the look-up covers the libraries loaded with the program
    // as well as the program itself.
    EXPECT_NE(nullptr, SharedLibrary::GetSymbolFromProcess("malloc", true, nullptr));
    EXPECT_EQ(nullptr, SharedLibrary::GetSymbolFromProcess("no_such_symbol_here", false, nullptr));
    const std::string missing =
        KeyAndParams([]() { SharedLibrary::GetSymbolFromProcess("no_such_symbol_here", true, nullptr); });
    EXPECT_EQ(0u, missing.rfind("MainProcFunctLoadErr|no_such_symbol_here|", 0)) << missing;
    SharedLibrary program(ovrin_wstring(), nullptr);
    EXPECT_TRUE(program.GetSharedLibraryPath().IsNull());
}

TEST(SharedLibrary, LoadFailuresNameTheEscapedPath)
{
    // A quote inside the path is doubled and the whole path is put in quotes, so a"b.so becomes
    // "a""b.so". A null path is written as <NULL>, which keeps it apart from the empty path "".
    const std::string failure = KeyAndParams([]() { SharedLibrary(ovrin_wstring(L"/nonexistent/a\"b.so"), nullptr); });
    EXPECT_EQ(0u, failure.rfind("LibLoadErr|\"/nonexistent/a\"\"b.so\"|", 0)) << failure;
    EXPECT_NE(std::string::npos, failure.find("No such file")) << failure;
    EXPECT_EQ("<NULL>", SharedLibrary::Escape(ovrin_wstring()).GetAsUTF8());
    EXPECT_EQ("\"\"", SharedLibrary::Escape(ovrin_wstring::Empty()).GetAsUTF8());
}

TEST(SharedLibrary, CandidatesMissingRejectedAccepted)
{
    OvrinTest::RecordingLogger logger(LOG_TRACE);
    ExportsSymbol exportsCos("cos");
    // The candidates are tried in order: the first does not load, libc loads but has no cos, and
    // libm has it and is kept.
    SharedLibrary library(std::vector<ovrin_wstring>{ovrin_wstring(L"/nonexistent/libx.so"),
                                                     ovrin_wstring(L"libc.so.6"), ovrin_wstring(L"libm.so.6")},
                          exportsCos, &logger);
    EXPECT_EQ("libm.so.6", library.GetSharedLibraryPath().GetAsUTF8()) << "the object holds the third";
    EXPECT_NE(nullptr, library.GetSymbol("cos", true));
    // The two calls are for libc and libm.
    EXPECT_EQ(2, exportsCos.calls) << "only loaded candidates are asked";
    // Fatal, because the lines are indexed below.
    ASSERT_EQ(3u, logger.lines.size());
    EXPECT_EQ(0u, logger.lines[0].rfind("WARNING:Failed to load \"/nonexistent/libx.so\": ", 0)) << logger.lines[0];
    EXPECT_EQ("WARNING:\"libc.so.6\" rejected by passed-in predicate.", logger.lines[1]);
    EXPECT_EQ("DEBUG:\"libm.so.6\" accepted by passed-in predicate.", logger.lines[2]);

    OvrinTest::RecordingLogger quiet(LOG_ERROR);
    SharedLibrary again(std::vector<ovrin_wstring>{ovrin_wstring(L"libm.so.6")}, exportsCos, &quiet);
    EXPECT_TRUE(quiet.lines.empty()) << "warnings and debug lines only at their levels";
}

TEST(SharedLibrary, NoAcceptableCandidate)
{
    ExportsSymbol never("no_such_symbol_here");
    const std::string failure = KeyAndParams(
        [&]()
        {
            SharedLibrary(std::vector<ovrin_wstring>{ovrin_wstring(L"/nonexistent/1.so"), ovrin_wstring(L"libm.so.6"),
                                                     ovrin_wstring(L"/nonexistent/3.so")},
                          never, nullptr);
        });
    // The failure names the whole list in its order as one parameter, whether a path failed to
    // load or was rejected.
    EXPECT_EQ("LibsLoadErr|\"/nonexistent/1.so\", \"libm.so.6\", \"/nonexistent/3.so\"", failure);
    // An empty list is a broken precondition, so it ends in an assertion and not in a load
    // failure.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&]() { SharedLibrary(std::vector<ovrin_wstring>(), never, nullptr); },
                                           "!in_sharedLibraryPaths.empty()"));
    Throws throws;
    EXPECT_EQ("predicate failed",
              OvrinTest::RuntimeErrorText(
                  [&]() { SharedLibrary(std::vector<ovrin_wstring>{ovrin_wstring(L"libm.so.6")}, throws, nullptr); }));
}

TEST(SharedLibrary, StaticOpenReportsWithoutThrowing)
{
    OvrinTest::RecordingLogger logger(LOG_ERROR);
    // The static function returns null like the system's dlopen, but also logs the failure as an
    // error.
    EXPECT_EQ(nullptr, SharedLibrary::dlopen("/nonexistent/liby.so", RTLD_LAZY, &logger));
    ASSERT_EQ(1u, logger.errors.size());
    EXPECT_NE(std::string::npos, logger.errors[0].find("LibLoadErr")) << logger.errors[0];
    void* handle = SharedLibrary::dlopen("libm.so.6", RTLD_LAZY | RTLD_LOCAL, &logger);
    EXPECT_NE(nullptr, handle);
    // The static function returns a bare handle that no object owns, so the caller closes it.
    dlclose(handle);
    // Still the one error from the first call: the successful load added none.
    EXPECT_EQ(1u, logger.errors.size());
}

TEST(DirectoryUtil, PathsOfTheImageHoldingTheLibrary)
{
    char executable[PATH_MAX];
    // /proc/self/exe is a link to the running executable; realpath gives the full path behind it.
    ASSERT_NE(nullptr, realpath("/proc/self/exe", executable));
    const std::string path = executable;
    // Linked statically into this test program, the library's image is the executable itself.
    EXPECT_EQ(path, DirectoryUtil::GetBinaryPath().GetAsUTF8());
    // The + 1 keeps the slash: "/a/b/test" gives "/a/b/".
    EXPECT_EQ(path.substr(0, path.rfind('/') + 1), DirectoryUtil::GetDirectoryPath().GetAsUTF8());
    DirectoryUtil::ExtractDriverLibDirPathAndLibFileName(ovrin_wstring(L"no-separator.so"));
    EXPECT_EQ(path, DirectoryUtil::GetBinaryPath().GetAsUTF8()) << "a path without \"/\" changes nothing";
}

TEST(DirectoryUtil, IsPathRelative)
{
    // An empty path and a null one both count as not relative, although neither starts with "/".
    EXPECT_FALSE(DirectoryUtil::IsPathRelative(ovrin_wstring::Empty()));
    EXPECT_FALSE(DirectoryUtil::IsPathRelative(ovrin_wstring()));
    EXPECT_TRUE(DirectoryUtil::IsPathRelative(ovrin_wstring(L"ovrin.ini")));
    EXPECT_TRUE(DirectoryUtil::IsPathRelative(ovrin_wstring(L"./x")));
    EXPECT_FALSE(DirectoryUtil::IsPathRelative(ovrin_wstring(L"/etc")));
}
} // namespace
