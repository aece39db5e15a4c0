// GSSAPIWrapper: loading on first use, the failures of a missing library or of missing functions (retried on
// the next call), unloading, concurrent first calls and the text of status codes.
#include "Support/Security/GSSAPIWrapper.h"

#include "FakeGssFixture.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

using Ovrin::Support::GSSAPIWrapper;
using OvrinTest::KeyAndParams;
using OvrinTest::Utf8;

namespace
{
/// A private copy of the scripted library at a path of its own, so that only the binding maps it.
class LibraryCopy
{
public:
    LibraryCopy() : m_directory(std::filesystem::temp_directory_path() / ("ovrin-gss-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_directory);
        path = (m_directory / ("libfake-" + std::to_string(++s_count) + ".so")).string();
    }

    ~LibraryCopy() { std::filesystem::remove_all(m_directory); }

    void Create() const { std::filesystem::copy_file(OvrinTest::BesideTestProgram(OVRIN_FAKE_GSSAPI), path); }

    std::string path;

private:
    static int s_count;
    std::filesystem::path m_directory;
};
int LibraryCopy::s_count = 0;

TEST(GSSAPIWrapper, AMissingLibraryFailsEachCallNamingItAndIsTriedAgain)
{
    LibraryCopy later;
    GSSAPIWrapper binding(std::vector<std::string>{later.path});
    const std::string failure = "GSSAPILoadFailed(" + later.path + ")";
    EXPECT_EQ(failure, KeyAndParams([&] { binding.GetErrorMessage(1, 0); }));
    OM_uint32 minor = 0;
    gss_name_t name = nullptr;
    EXPECT_EQ(failure, KeyAndParams([&] { binding.gss_release_name(&minor, &name); }));

    later.Create(); // nothing of the failure was kept
    EXPECT_EQ("Supplementary Info: \ncontinue needed\nMajor: 1 Minor: 0", Utf8(binding.GetErrorMessage(1, 0)));
}

TEST(GSSAPIWrapper, ALibraryWithoutTheFunctionsFailsAndIsClosedAgain)
{
    const std::string library = OvrinTest::BesideTestProgram(OVRIN_NO_GSSAPI);
    GSSAPIWrapper binding(std::vector<std::string>{library});
    EXPECT_EQ("GSSAPILoadFailed(" + library + ")", KeyAndParams([&] { binding.GetErrorMessage(1, 0); }));
    EXPECT_FALSE(OvrinTest::IsMapped(library));
}

TEST(GSSAPIWrapper, UnloadClosesAndTheNextCallOpensAgain)
{
    LibraryCopy copy;
    copy.Create();
    GSSAPIWrapper binding(std::vector<std::string>{copy.path});
    binding.Unload(); // nothing loaded: nothing happens
    EXPECT_FALSE(OvrinTest::IsMapped(copy.path));
    binding.GetErrorMessage(1, 0);
    EXPECT_TRUE(OvrinTest::IsMapped(copy.path));
    binding.Unload();
    EXPECT_FALSE(OvrinTest::IsMapped(copy.path));
    binding.GetErrorMessage(1, 0);
    EXPECT_TRUE(OvrinTest::IsMapped(copy.path));
}

TEST(GSSAPIWrapper, ConcurrentFirstCallsOpenTheLibraryOnce)
{
    LibraryCopy copy;
    copy.Create();
    for (int round = 0; round < 20; ++round)
    {
        GSSAPIWrapper binding(std::vector<std::string>{copy.path});
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back(
                [&]
                {
                    ++ready;
                    while (ready.load() < 4)
                    {
                    }
                    binding.GetErrorMessage(1, 0);
                });
        }
        for (std::thread& thread : threads)
            thread.join();
        // One close undoes the load only if the library was opened once.
        binding.Unload();
        ASSERT_FALSE(OvrinTest::IsMapped(copy.path)) << "round " << round;
    }
}

class GSSAPIWrapperText : public OvrinTest::FakeGssFixture
{
};

TEST_F(GSSAPIWrapperText, SectionsInOrderWithOneLinePerPiece)
{
    const struct
    {
        OM_uint32 major;
        OM_uint32 minor;
        const char* text;
    } cases[] = {
        // no section: only the final line
        {0, 0, "Major: 0 Minor: 0"},
        // supplementary information alone
        {1, 0, "Supplementary Info: \ncontinue needed\nMajor: 1 Minor: 0"},
        // a routine error and a mechanism text of two pieces
        {0x000D0000, 42,
         "Routine Error: \nunspecified failure\nMechanism Info: \nfirst piece\nsecond piece\n"
         "Major: 851968 Minor: 42"},
        // routine, calling and supplementary sections in that order; a code the library cannot describe
        {0x010D0001, 13,
         "Routine Error: \nunspecified failure\nCalling Error: \ninaccessible read\n"
         "Supplementary Info: \ncontinue needed\nMechanism Info: \nError retrieving GSS error message.\n"
         "Major: 17629185 Minor: 13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Utf8(binding.GetErrorMessage(c.major, c.minor))) << c.major << "/" << c.minor;
    EXPECT_EQ(0, control->liveBuffers) << "every piece is released";
}

TEST(GSSAPIWrapperSystemLibrary, StatusTextOfTheSystemLibrary)
{
    GSSAPIWrapper binding;
    EXPECT_EQ("Major: 0 Minor: 0", Utf8(binding.GetErrorMessage(0, 0)));
    const std::string text = Utf8(binding.GetErrorMessage(1, 0));
    const std::string head = "Supplementary Info: \n";
    const std::string tail = "\nMajor: 1 Minor: 0";
    ASSERT_GT(text.size(), head.size() + tail.size()) << text;
    EXPECT_EQ(head, text.substr(0, head.size())) << text;
    EXPECT_EQ(tail, text.substr(text.size() - tail.size())) << text;
    EXPECT_EQ(std::string::npos, text.substr(head.size(), text.size() - head.size() - tail.size()).find('\n'))
        << "one line of the library's text: " << text;
}
} // namespace
