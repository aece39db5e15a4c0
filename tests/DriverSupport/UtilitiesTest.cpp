// The library's small utilities: minimum TLS texts of the product file, Base64 with padding, size texts and the
// processor count under a restricted affinity.
#include "DriverSupport/DSCommonSSLUtils.h"
#include "DriverSupport/DSEncryptionUtils.h"
#include "DriverSupport/DSMessageKeys.h"
#include "DriverSupport/DSPlatformUtils.h"
#include "DriverSupport/DSStringUtils.h"
#include "DriverSupportTestSupport.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdint>
#include <limits>

using namespace Ovrin::DriverSupport;
using namespace Ovrin::Support;

namespace utilities_test
{
constexpr int UNCHANGED = -1;

TEST(DriverSupportUtilities, MinTlsTextsOfTheProductFile)
{
    struct Case
    {
        const wchar_t* text;
        int expected; // UNCHANGED: the result keeps its value
    };
    const Case cases[] = {
        {L" 1.2 ", DS_TLS_1_2}, // trimmed first
        {L"2", DS_TLS_1_2},     // the short form
        {L"1.0", DS_TLS_1_0},   {L"0", DS_TLS_1_0}, {L"1.1", DS_TLS_1_1},
        {L"1.3", DS_TLS_1_3},   {L"3", DS_TLS_1_3}, {L"UnRestricted", DS_TLS_UNRESTRICTED}, // any letter case
        {L"TLS1.2", UNCHANGED}, // compared exactly, not searched
        {L"12", UNCHANGED},     // the connection key's two-digit form is not known here
        {L"", UNCHANGED},
    };
    for (const Case& c : cases)
    {
        DSMinTLSVersion version = static_cast<DSMinTLSVersion>(77);
        DSCommonSSLUtils::ParseMinTlsVersion(ovrin_wstring(c.text), version);
        EXPECT_EQ(UNCHANGED == c.expected ? 77 : c.expected, static_cast<int>(version))
            << ovrin_wstring(c.text).GetAsUTF8();
    }
}

TEST(DriverSupportUtilities, Base64IsPaddedAndEndsWithAZeroByte)
{
    struct Case
    {
        const char* text;
        std::string expected; // the decoded bytes without the final zero
    };
    const Case cases[] = {
        {"YQ", "a"},                    // padded to YQ==
        {"YWI", "ab"},                  // padded to YWI=
        {"YWJj", "abc"},                // nothing to pad
        {"YQ==", "a"},                  // padding already there
        {"", ""},                       // a single zero byte
        {"*!*!", std::string(3, '\0')}, // not Base64: zeros
    };
    for (const Case& c : cases)
    {
        AutoArrayPtr<unsigned char> bytes;
        DSEncryptionUtils::Base64PadAndDecode(c.text, bytes);
        ASSERT_EQ(c.expected.size() + 1, bytes.GetLength()) << c.text;
        EXPECT_EQ(c.expected, std::string(reinterpret_cast<const char*>(bytes.Get()), c.expected.size())) << c.text;
        EXPECT_EQ(0, bytes[c.expected.size()]) << c.text;
    }
}

TEST(DriverSupportUtilities, Base64ReusesAnArrayOfTheRightLengthAndReplacesOthers)
{
    AutoArrayPtr<unsigned char> bytes(4);
    unsigned char* const kept = bytes.Get();
    bytes[3] = 'x';
    DSEncryptionUtils::Base64PadAndDecode("YWJj", bytes);
    EXPECT_EQ(kept, bytes.Get());
    EXPECT_EQ(0, bytes[3]); // zeroed again
    DSEncryptionUtils::Base64PadAndDecode("YQ", bytes);
    EXPECT_EQ(2u, bytes.GetLength());
}

TEST(DriverSupportUtilities, Base64OfLengthFourKPlusOneFails)
{
    for (const char* text : {"a", "YWJjZ"})
    {
        AutoArrayPtr<unsigned char> bytes;
        try
        {
            DSEncryptionUtils::Base64PadAndDecode(text, bytes);
            ADD_FAILURE() << text << " decoded";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            EXPECT_EQ(DS_ERROR, e.GetComponentId());
            EXPECT_EQ("DSInvalidBase64EncodedStringLenError|" + std::to_string(std::string(text).size()),
                      OvrinTest::ThrownKeyAndParams([&] { throw e; }));
        }
    }
}

TEST(DriverSupportUtilities, SizeTexts)
{
    constexpr std::uint64_t FALLBACK = 20971520;
    struct Case
    {
        const char* text;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {"10MB", 10ull * 1048576},                                            // unit and B
        {"1.5 k", 1536},                                                      // a fraction and a blank before the unit
        {"4096", 4096},                                                       // bytes
        {"2gb ", 2ull * 1073741824},                                          // either case, trailing blank
        {"99999999999999999999G", std::numeric_limits<std::uint64_t>::max()}, // saturates
        {"KB", FALLBACK},                                                     // no number
        {"B", FALLBACK},
        {"", FALLBACK},
        {"-5", FALLBACK},
        {"abc", FALLBACK},
        {"nan", FALLBACK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DSStringUtils::ConvertStringToMaxFileSize(c.text, FALLBACK)) << c.text;
}

// The count follows the processors the process may run on, so a run restricted with taskset sizes its workers
// right.
TEST(DriverSupportUtilities, CoresFollowTheAffinityMask)
{
    cpu_set_t original;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(original), &original));
    const int allowed = CPU_COUNT(&original);
    EXPECT_EQ(allowed, DSPlatformUtils::GetNumberOfCores());

    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &original))
        {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(0, sched_setaffinity(0, sizeof(one), &one));
    const int restricted = DSPlatformUtils::GetNumberOfCores();
    ASSERT_EQ(0, sched_setaffinity(0, sizeof(original), &original));
    EXPECT_EQ(1, restricted);
}
} // namespace utilities_test
