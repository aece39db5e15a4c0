// Hex, Base64 and digest shortcuts, the name hash, UUIDs, the running-operation counter, the enum overflow store
// and the owned arrays.
#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/CryptoFixture.h"

#include "kiv-sdk-core/utils/EnumParseOverflowContainer.h"
#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/RAIICounter.h"
#include "kiv-sdk-core/utils/UUID.h"
#include "kiv-sdk-core/utils/base64/Base64.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace
{
using namespace Kiv::Utils;

// Takes a std::string and passes an explicit length, so bytes after a zero are kept. A plain
// literal with a zero inside is cut there before it gets this far.
ByteBuffer bufferOf(const std::string& bytes)
{
    return ByteBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// An empty buffer has length 0 and gives "", so rows expecting no bytes can be compared like the
// others.
std::string bytesOf(const ByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetUnderlyingData()), buffer.GetLength());
}

TEST(KivHashingUtils, HexBothWays)
{
    // The length 3 is spelled out because the literal's last byte is zero and would otherwise end
    // the string after two bytes.
    EXPECT_EQ(HashingUtils::HexEncode(bufferOf(std::string("\x0a\xff\x00", 3))), "0aff00");
    struct Case
    {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"0x0aFF", "\x0a\xff"}, // prefix and either case
        {"0X01", "\x01"},
        {"abc", ""}, // odd length
        {"a", ""},   // shorter than 2
        {"0x", ""},  // the prefix alone
        {"zz", "S"}, // characters are not checked: 16 * 35 + 35 = 595, truncated to 83
    };
    // With the prefix skipped, "0aFF" is taken in pairs: 0 * 16 + 10 = 10 and 15 * 16 + 15 = 255.
    // Unusable lengths give an empty buffer, not an error.
    for (const Case& c : cases)
        EXPECT_EQ(bytesOf(HashingUtils::HexDecode(c.text)), c.bytes) << c.text;
}

TEST(KivHashingUtils, NameHash)
{
    // Null and the empty text both hash to 0, so 0 does not tell them apart.
    EXPECT_EQ(HashingUtils::HashString(nullptr), 0);
    EXPECT_EQ(HashingUtils::HashString(""), 0);
    EXPECT_EQ(HashingUtils::HashString("ab"), 3105); // 97 * 31 + 98
    EXPECT_EQ(HashingUtils::HashString("\xff"), -1); // bytes above 127 count as negative
    // Wraps in 32 bits: the hash of a long text, computed here the same way with unsigned arithmetic.
    std::string text = "ThrottlingException";
    // Unsigned arithmetic wraps by definition, while overflow in a signed int would be undefined
    // behaviour in the test itself.
    uint32_t expected = 0;
    for (char c : text)
        expected = expected * 31 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    EXPECT_EQ(HashingUtils::HashString(text.c_str()), static_cast<int>(expected));
}

TEST(KivBase64, LenientCodec)
{
    Base64::Base64 codec;
    // Three bytes fill four characters; two bytes need one "=" and a single byte needs two.
    EXPECT_EQ(codec.Encode(bufferOf("abc")), "YWJj");
    EXPECT_EQ(codec.Encode(bufferOf("ab")), "YWI=");
    EXPECT_EQ(codec.Encode(bufferOf("a")), "YQ==");
    EXPECT_EQ(codec.Encode(ByteBuffer()), "");
    // These two bytes are chosen because they hit the last two places of the alphabet: their bits
    // split into 62, 63 and 60, giving "+", "/" and "8". The alphabets further down differ in just
    // those places.
    EXPECT_EQ(HashingUtils::Base64Encode(bufferOf("\xfb\xff")), "+/8=");
    struct Case
    {
        std::string text;
        // "\x63" is written out for the letter c, because a c directly after \x02 would be read as
        // part of that escape.
        std::string bytes;
    } cases[] = {
        {"YWI=", "ab"},
        {"YWJjZA", std::string("abc\0", 4)}, // the incomplete group is dropped, its byte stays zero
        {"YQ==", "a"},
        {"Y", ""},                             // under 2 characters
        {"==", ""},                            // padding without data: empty, not a negative size
        {"====", std::string(1, '\0')},        // 3 - 2 bytes: one, and it stays zero
        {"Y!Jj", std::string("`\x02\x63", 3)}, // outside the alphabet counts as 0
    };
    // In "Y!Jj" the values are 24, 0, 9 and 35. They pack into 24 * 4 = 0x60, 9 / 4 = 2 and 1 * 64
    // + 35 = 0x63, so a stray character yields wrong bytes rather than a failure.
    for (const Case& c : cases)
        EXPECT_EQ(bytesOf(codec.Decode(c.text)), c.bytes) << c.text;

    Base64::Base64 urlSafe("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
    EXPECT_EQ(urlSafe.Encode(bufferOf("\xfb\xff")), "-_8=");
    Base64::Base64 shortAlphabet("ABC"); // not 64 characters: the standard alphabet
    EXPECT_EQ(shortAlphabet.Encode(bufferOf("\xfb\xff")), "+/8=");
}

// The digest shortcuts work through the factory slots, so these tests need the crypto fixture.
class KivHashingUtilsDigests : public CloudTest::CryptoFixture
{
};

TEST_F(KivHashingUtilsDigests, ShortcutsOverTheFactories)
{
    EXPECT_EQ(HashingUtils::HexEncode(HashingUtils::CalculateSHA256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HashingUtils::HexEncode(HashingUtils::CalculateSHA1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    std::stringstream stream("123456789");
    // Starts off 0 on purpose: the checksum must still cover all nine digits and then return to 4.
    // The CRC32C call below begins from 4 as well.
    stream.seekg(4);
    EXPECT_EQ(HashingUtils::HexEncode(HashingUtils::CalculateCRC32(stream)), "cbf43926");
    EXPECT_EQ(stream.tellg(), 4);
    EXPECT_EQ(HashingUtils::HexEncode(HashingUtils::CalculateCRC32C(stream)), "e3069283");
    EXPECT_EQ(HashingUtils::HexEncode(HashingUtils::CalculateMD5(stream)), "25f9e794323b453885f5181f1b624d0b");
    // The digest moved the stream to 0 and did not return it to 4. The SHA calls after it still
    // see the full text.
    EXPECT_EQ(stream.tellg(), 0);
    EXPECT_EQ(HashingUtils::HexEncode(HashingUtils::CalculateSHA256(stream)),
              "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225");
    EXPECT_EQ(HashingUtils::HexEncode(HashingUtils::CalculateSHA1(stream)), "f7c3bc1d808e04732adf679965ccc34ca7ae3441");
    // The data comes first and the key second. Both are byte buffers, so swapping them would
    // compile and give another value.
    EXPECT_EQ(HashingUtils::HexEncode(
                  HashingUtils::CalculateSHA256HMAC(bufferOf("what do ya want for nothing?"), bufferOf("Jefe"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// Runs without the fixture, so the slot is empty. The shortcut returns a bare buffer, and length 0
// is the sign of failure.
TEST(KivHashingUtilsWithoutCrypto, EmptyWhenNoFactoryIsInstalled)
{
    EXPECT_EQ(HashingUtils::CalculateSHA256("abc").GetLength(), 0u);
}

TEST(KivUuid, LayoutAndVariety)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i)
    {
        std::string text = UUID::PseudoRandomUUID();
        ASSERT_EQ(text.size(), 36u);
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23, and make 32 + 4 =
        // 36 characters.
        for (size_t dash : {8u, 13u, 18u, 23u})
            EXPECT_EQ(text[dash], '-') << text;
        // Index 14 is the version digit, 4 for random UUIDs. Index 19 holds the variant, whose top
        // bits 10 leave only 8, 9, A or B.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);

    const unsigned char bytes[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                     0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    // Given bytes are printed unchanged: the version place shows 6 here, so the constructor does
    // not force the random layout on them.
    EXPECT_EQ(static_cast<std::string>(UUID(bytes)), "00112233-4455-6677-8899-AABBCCDDEEFF");
    EXPECT_NE(GetCurrentThreadRandomSeed(), GetCurrentThreadRandomSeed());
}

TEST(KivRaiiCounter, CountsAndNotifiesAtZero)
{
    std::atomic<size_t> count{0};
    {
        RAIICounter onlyCounts(count); // no condition variable: it only counts
        EXPECT_EQ(count.load(), 1u);
    }
    EXPECT_EQ(count.load(), 0u);
    std::condition_variable cv;
    std::mutex lock;
    {
        RAIICounter first(count, &cv);
        // Destroyed in reverse order: second takes the count from 2 to 1, then first takes it to
        // 0.
        RAIICounter second(count, &cv);
        EXPECT_EQ(count.load(), 2u);
    }
    std::unique_lock<std::mutex> held(lock);
    // With a zero time-out, wait_for gives the predicate's value, which is true because the count
    // is back at 0.
    EXPECT_TRUE(cv.wait_for(held, std::chrono::milliseconds(0), [&] { return count.load() == 0; }));
}

TEST(KivEnumOverflow, StoresTheLastTextAndWarns)
{
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Warn);
    EnumParseOverflowContainer container;
    container.StoreOverflow(HashingUtils::HashString("NEW_VALUE"), "NEW_VALUE");
    // Same hash with another text: each store writes its own warning, even when the hash is
    // already held, hence two lines.
    container.StoreOverflow(HashingUtils::HashString("NEW_VALUE"), "NEW_VALUE again");
    std::vector<std::string> lines = log->LinesContaining(" EnumParseOverflowContainer [");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with("] Encountered enum member NEW_VALUE which is not modeled in your clients. You "
                                   "should update your clients when you get a chance.\n"))
        << lines[0];
}

TEST(KivArray, OwnershipAndCopies)
{
    ByteBuffer empty;
    EXPECT_EQ(empty.GetLength(), 0u);
    EXPECT_EQ(empty.GetUnderlyingData(), nullptr);
    ByteBuffer zeros(4);
    EXPECT_EQ(bytesOf(zeros), std::string(4, '\0'));
    ByteBuffer copy = bufferOf("abc");
    ByteBuffer moved(std::move(copy));
    EXPECT_EQ(copy.GetLength(), 0u); // NOLINT(bugprone-use-after-move): the moved-from state is the subject
    EXPECT_EQ(bytesOf(moved), "abc");
    // A moved-from buffer can be assigned again. The write to copy[0] below must not reach moved,
    // so the assignment has to duplicate the bytes.
    copy = moved;
    EXPECT_EQ(copy, moved);
    copy[0] = 'x';
    EXPECT_NE(copy, moved);

    // Covers elements that own memory. They must be copied one by one; a raw byte copy would leave
    // two strings owning the same storage, and both would free it.
    Array<std::string> texts(2);
    texts[0] = "a text long enough to allocate storage of its own";
    Array<std::string> textsCopy = texts;
    EXPECT_EQ(textsCopy[0], texts[0]);
    EXPECT_EQ(textsCopy.GetSize(), 2u);
}
} // namespace
