// CRC-32, CRC-32C and CRC-64/NVME: the catalogue's check values, continuation at every split point, every length
// and alignment against bitwise references written here, and CRC-32 against Python's zlib.crc32 on random data.
#include "cloud/TestSupport.h"

#include "kiv-c-checksums/crc.h"
#include "kiv-c-compression/compression.h"

#include "kiv-c-common/error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The definition itself: one bit at a time over the reflected polynomial, no tables.
template <typename Word> Word bitwise(Word polynomial, const uint8_t* data, size_t length, Word previous)
{
    // A finished CRC is the complement of the working register, so inverting previous recovers the
    // register where an earlier call stopped. For previous 0 this gives the usual all-ones start.
    // With length 0 the two inversions cancel and previous comes back unchanged.
    Word crc = ~previous;
    for (size_t i = 0; i < length; ++i)
    {
        // The polynomial is reflected, so bits leave at the low end and each byte enters there
        // too. A register of 1 has its low bit set and turns into the polynomial itself in one
        // step; a register of 2 just shifts to 1.
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ polynomial : crc >> 1;
    }
    return ~crc;
}

// One row per checksum. All the functions share a 64-bit signature so that the same loops can test
// 32-bit and 64-bit checksums alike.
struct Check
{
    const char* name;
    uint64_t (*ex)(const uint8_t*, size_t, uint64_t);
    // The length is an int here, not a size_t, so a negative length can reach this function and
    // has to be tested.
    uint64_t (*sw)(const uint8_t*, int, uint64_t);
    uint64_t (*reference)(const uint8_t*, size_t, uint64_t);
    uint64_t checkValue; // of the nine ASCII digits 123456789
};

// The lambdas capture nothing, which lets them convert to plain function pointers. The 32-bit rows
// cut previous down to its low 32 bits, so a test value for previous must fit in 32 bits; a wider
// one would not come back from an empty input unchanged.
const Check kChecks[] = {
    {"CRC-32",
     [](const uint8_t* d, size_t n, uint64_t p) -> uint64_t
     { return kiv_checksums_crc32_ex(d, n, static_cast<uint32_t>(p)); },
     [](const uint8_t* d, int n, uint64_t p) -> uint64_t
     { return kiv_checksums_crc32_sw(d, n, static_cast<uint32_t>(p)); },
     [](const uint8_t* d, size_t n, uint64_t p) -> uint64_t
     { return bitwise<uint32_t>(0xEDB88320u, d, n, static_cast<uint32_t>(p)); },
     0xCBF43926u},
    {"CRC-32C",
     [](const uint8_t* d, size_t n, uint64_t p) -> uint64_t
     { return kiv_checksums_crc32c_ex(d, n, static_cast<uint32_t>(p)); },
     [](const uint8_t* d, int n, uint64_t p) -> uint64_t
     { return kiv_checksums_crc32c_sw(d, n, static_cast<uint32_t>(p)); },
     [](const uint8_t* d, size_t n, uint64_t p) -> uint64_t
     { return bitwise<uint32_t>(0x82F63B78u, d, n, static_cast<uint32_t>(p)); },
     0xE3069283u},
    {"CRC-64/NVME", [](const uint8_t* d, size_t n, uint64_t p) { return kiv_checksums_crc64nvme_ex(d, n, p); },
     [](const uint8_t* d, int n, uint64_t p) { return kiv_checksums_crc64nvme_sw(d, n, p); },
     [](const uint8_t* d, size_t n, uint64_t p) { return bitwise<uint64_t>(0x9A6C9329AC4BC9B5ull, d, n, p); },
     0xAE8B14860A799888ull},
};

const uint8_t* digits()
{
    return reinterpret_cast<const uint8_t*>("123456789");
}

TEST(Crc, CheckValuesAndContinuationAtEverySplit)
{
    for (const Check& check : kChecks)
    {
        EXPECT_EQ(check.ex(digits(), 9, 0), check.checkValue) << check.name;
        EXPECT_EQ(check.sw(digits(), 9, 0), check.checkValue) << check.name;
        EXPECT_EQ(check.reference(digits(), 9, 0), check.checkValue) << check.name; // the reference is right too
        // The CRC of the first part is handed on as previous for the rest: split 4 feeds the
        // result for 1234 into 56789. Splits 0 and 9 make one half empty.
        for (size_t split = 0; split <= 9; ++split)
            EXPECT_EQ(check.ex(digits() + split, 9 - split, check.ex(digits(), split, 0)), check.checkValue)
                << check.name << " split at " << split;
    }
}

TEST(Crc, EmptyAndNullInputReturnThePreviousValue)
{
    // Previous 0 alone could not tell a function that returns previous from one that returns 0 for
    // empty input; 0x12345678 can.
    for (const Check& check : kChecks)
        for (uint64_t previous : {uint64_t{0}, uint64_t{0x12345678}})
        {
            EXPECT_EQ(check.ex(digits(), 0, previous), previous) << check.name;
            EXPECT_EQ(check.ex(nullptr, 0, previous), previous) << check.name;
            EXPECT_EQ(check.sw(digits(), 0, previous), previous) << check.name;
            EXPECT_EQ(check.sw(digits(), -1, previous), previous) << check.name; // below 1
        }
}

TEST(Crc, EveryPathAndAlignmentAgreesWithTheBitwiseReference)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(38);
    // The furthest read is offset 7 plus length 4096, which ends at byte 4103 and stays inside the
    // 4112 bytes. Longer lengths or larger offsets need more storage.
    std::vector<uint8_t> storage(4096 + 16);
    for (uint8_t& byte : storage)
        byte = static_cast<uint8_t>(random());
    // Lengths on both sides of every block size (4, 8, 16) and long runs through the sliced loops.
    const size_t lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 255, 1000, 4096};
    for (const Check& check : kChecks)
        for (size_t length : lengths)
            for (size_t offset = 0; offset < 8; ++offset)
            {
                // Eight consecutive start addresses cover every remainder modulo 8, wherever the
                // vector's buffer begins.
                const uint8_t* data = storage.data() + offset;
                // The second value checks that a carried-in CRC also works on each path. ASSERT
                // stops at the first mismatch, since a single broken path could otherwise report
                // hundreds of the 864 comparisons.
                for (uint64_t previous : {uint64_t{0}, uint64_t{0xDEADBEEF}})
                    ASSERT_EQ(check.ex(data, length, previous), check.reference(data, length, previous))
                        << check.name << " length " << length << " offset " << offset;
            }
}

TEST(Crc, Crc32AgreesWithPythonZlib)
{
    CloudTest::TemporaryDirectory directory;
    std::mt19937 random(3894);
    std::vector<uint8_t> data(1 << 16);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(random());
    std::string path = (directory.Path() / "random.bin").string();
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Python opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));

    std::vector<size_t> lengths = {0, 1, 13, 64, 1000, 4095, 4096, 65535, 65536};
    // Python gets the file as argv[1] and the lengths after it, and prints one decimal CRC per
    // length, separated by spaces and in the order given. The reading loop below relies on that
    // order.
    std::string command = std::string(CloudTest::Python3()) +
                          " -c 'import sys, zlib; data = open(sys.argv[1], \"rb\")"
                          ".read(); print(*(zlib.crc32(data[:int(n)]) for n in "
                          "sys.argv[2:]))' " +
                          path;
    for (size_t length : lengths)
        command += " " + std::to_string(length);
    CloudTest::CommandResult python = CloudTest::RunCommand(command);
    ASSERT_EQ(python.exitCode, 0) << python.output;
    std::istringstream values(python.output);
    for (size_t length : lengths)
    {
        uint64_t expected = 0;
        // Output with too few numbers fails here instead of being compared as 0, which would pass
        // for length 0.
        ASSERT_TRUE(values >> expected);
        EXPECT_EQ(kiv_checksums_crc32_ex(data.data(), length, 0), expected) << length;
    }
}

TEST(CompressionLibrary, StartsOnceAndRegistersItsOneError)
{
    // Two starts are followed by a single clean-up that already removes the texts, so starts are
    // not counted.
    kiv_compression_library_init(kiv_default_allocator());
    kiv_compression_library_init(kiv_default_allocator());
    EXPECT_EQ(KIV_ERROR_COMPRESSION_UNKNOWN_SYMBOL, 3072);
    EXPECT_STREQ(kiv_error_str(3072), "Compression encountered an unknown symbol.");
    EXPECT_STREQ(kiv_error_debug_str(3072),
                 "kiv-c-compression: KIV_ERROR_COMPRESSION_UNKNOWN_SYMBOL, Compression encountered an unknown symbol.");
    // 3073 falls in the same slot as 3072 but past its only entry.
    EXPECT_STREQ(kiv_error_str(3073), "Unknown Error Code");
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_OOM), "Out of memory."); // the common library underneath
    kiv_compression_library_clean_up();
    // The one clean-up takes the common library's texts away as well, as the next line shows.
    EXPECT_STREQ(kiv_error_str(3072), "Unknown Error Code");
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_OOM), "Unknown Error Code");
    kiv_compression_library_clean_up();
}
} // namespace
