// Hashes, HMAC and checksums through their factory slots: InitCrypto's order and its rules for factories set
// before, the one-digest rule of the runtime hashes, where each kind leaves a stream, the accumulating checksums and
// the replayed digest.
#include "cloud/TestSupport.h"
#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/CryptoFixture.h"

#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/crypto/CRTHash.h"
#include "kiv-sdk-core/utils/crypto/ConvenienceHashes.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"
#include "kiv-sdk-core/utils/crypto/PrecalculatedHash.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace Kiv::Utils;
using namespace Kiv::Utils::Crypto;
using CloudTest::CryptoFixture;

// Folds success and digest into one string, so a single comparison checks both. "failed" cannot be
// mistaken for a digest because hex output holds only hex digits, while a successful but empty
// result gives "" instead.
std::string hexOf(const HashResult& result)
{
    return result.IsSuccess() ? HashingUtils::HexEncode(result.GetResult()) : "failed";
}

const char* kSha256OfNothing = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// Must stay free of white space: the stream test reads it with operator>>, which stops at the
// first blank and would then leave the end-of-file bit unset.
const std::string kStreamText = "0123456789abcdefghij"; // 20 bytes

class HashFactories : public CryptoFixture
{
};

TEST_F(HashFactories, ARuntimeDigestComputesExactlyOnce)
{
    Sha256 sha256;
    // An empty input still uses up the object. Success here is what makes the next Calculate on
    // the same object fail.
    HashResult first = sha256.Calculate("");
    ASSERT_TRUE(first.IsSuccess());
    EXPECT_EQ(HashingUtils::HexEncode(first.GetResult()), kSha256OfNothing);
    EXPECT_EQ(first.GetResult().GetLength(), 32u);
    EXPECT_EQ(first.GetResult().GetSize(), 32u);

    // A refused digest carries no error value either, so IsSuccess is the only sign of failure.
    // Its buffer is the default one, with length 0 and a null pointer.
    HashResult second = sha256.Calculate("");
    EXPECT_FALSE(second.IsSuccess()); // a new object per digest
    EXPECT_FALSE(second.GetError());
    EXPECT_EQ(second.GetResult().GetLength(), 0u);
    EXPECT_EQ(second.GetResult().GetUnderlyingData(), nullptr);

    // Updates then one GetHash; afterwards GetHash fails and says why.
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Error);
    MD5 md5;
    unsigned char a = 'a', b = 'b', c = 'c';
    md5.Update(&a, 1);
    md5.Update(&b, 1);
    md5.Update(&c, 1);
    EXPECT_EQ(hexOf(md5.GetHash()), "900150983cd24fb0d6963f7d28e17f72");
    // The single captured line counted below shows the silence: this Update adds no error line,
    // and only the second GetHash writes one.
    md5.Update(&a, 1); // refused silently
    EXPECT_EQ(hexOf(md5.GetHash()), "failed");
    std::vector<std::string> lines = log->LinesContaining(" CRTHash [");
    ASSERT_EQ(lines.size(), 1u);
    // Compares the end of the line only, since the front holds a prefix that the test does not
    // fix.
    EXPECT_TRUE(lines[0].ends_with("] CRT Hash Digest Failed with error code: 0\n")) << lines[0];

    Sha1 sha1;
    EXPECT_EQ(hexOf(sha1.Calculate("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// Each row puts the same 20 bytes at a different read position. The expected values cover the
// whole text, so both kinds must hash from the start and not from where the stream stands.
TEST_F(HashFactories, StreamsInTheMiddleAtTheEndAndBad)
{
    const std::string md5OfText = "644be06dfc54061fd1e67f5ebbabcd58";
    struct Case
    {
        const char* what;
        // Offset the stream stands at before each calculation. 0 and 7 are reached by a plain
        // seek, while -1 stands for a real read to the end, which also sets the end-of-file bit.
        std::streamoff readBefore; // -1: read to the end
        // Offset expected after the checksum. For 7 it is 7 again, although all 20 bytes were read
        // in between.
        std::streamoff crcLeavesAt;
    } cases[] = {
        {"at the start", 0, 0},
        {"in the middle", 7, 7},
        {"at its end", -1, 0}, // a CRC rewinds to 0 when it found the end-of-file bit
    };
    for (const Case& c : cases)
    {
        std::stringstream stream(kStreamText);
        auto position = [&](std::streamoff wanted)
        {
            // Clears the state first because seekg does nothing on a stream whose fail bit is set,
            // and the stream is shared by three calculations in turn.
            stream.clear();
            stream.seekg(0);
            if (wanted < 0)
            {
                // Extraction runs into the end of the text, so it sets the end-of-file bit but not
                // the fail bit, as characters were read.
                std::string all;
                stream >> all;
                EXPECT_TRUE(stream.eof());
            }
            else
            {
                stream.seekg(wanted);
            }
        };
        position(c.readBefore);
        MD5 md5;
        EXPECT_EQ(hexOf(md5.Calculate(stream)), md5OfText) << c.what;
        EXPECT_TRUE(stream.good()) << c.what;
        // tellg gives -1 on a failed stream, so 0 shows both the position and a usable state.
        EXPECT_EQ(stream.tellg(), 0) << c.what; // a digest leaves the stream at 0

        // The digest above left the stream at 0, so the row's starting position has to be set up
        // again before the next kind.
        position(c.readBefore);
        CRC32 crc;
        // The expected value comes from a fresh CRC32, because a used one would carry its earlier
        // bytes into the result.
        EXPECT_EQ(hexOf(crc.Calculate(stream)), HashingUtils::HexEncode(CRC32().Calculate(kStreamText).GetResult()))
            << c.what;
        EXPECT_EQ(stream.tellg(), c.crcLeavesAt) << c.what; // a checksum puts it back

        position(c.readBefore);
        Sha256 sha256;
        EXPECT_EQ(hexOf(sha256.Calculate(stream)), HashingUtils::HexEncode(Sha256().Calculate(kStreamText).GetResult()))
            << c.what;
    }

    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Error);
    std::stringstream bad(kStreamText);
    // The text is still in the buffer, so the state bit alone must cause the failure. The
    // temporary Sha256 below rules out a used-up object as the cause.
    bad.setstate(std::ios_base::badbit);
    EXPECT_EQ(hexOf(Sha256().Calculate(bad)), "failed");
    EXPECT_TRUE(bad.bad()); // left as it was
    EXPECT_TRUE(log->AnyLineContains(" CRTHash [") &&
                log->AnyLineContains("] CRT Hash Update Failed stream in valid state\n"));

    CRC32 crc;
    // Unlike a digest, a checksum gives a value here: 00000000, its value before any byte. Callers
    // that need to notice a bad stream have to look at the stream, as the result reports success.
    HashResult fromBad = crc.Calculate(bad);
    EXPECT_TRUE(fromBad.IsSuccess()); // reads nothing, still a success
    EXPECT_EQ(hexOf(fromBad), "00000000");
    EXPECT_TRUE(log->AnyLineContains(" CRCChecksum [") &&
                log->AnyLineContains("] Stream encountered an error while calculating CRC Checksum\n"));
}

TEST_F(HashFactories, ChecksumsAccumulateForTheirWholeLife)
{
    CRC32 crc;
    ASSERT_TRUE(crc.Calculate("a").IsSuccess());
    // "a" then "b" gives the checksum of "ab", not of "b". Use a new object for each independent
    // value.
    EXPECT_EQ(hexOf(crc.Calculate("b")), hexOf(CRC32().Calculate("ab"))); // the second continues the first
    EXPECT_EQ(hexOf(crc.GetHash()), hexOf(CRC32().Calculate("ab")));      // GetHash does not reset

    struct Case
    {
        // Each row owns a newly made implementation, so nothing accumulates from one row to the
        // next.
        std::shared_ptr<Hash> checksum;
        const char* value; // of the nine ASCII digits, most significant byte first
    } cases[] = {
        {CreateCRC32Implementation(), "cbf43926"},
        {CreateCRC32CImplementation(), "e3069283"},
        {GetCRC64Factory()->CreateImplementation(), "ae8b14860a799888"},
    };
    for (const Case& c : cases)
    {
        HashResult result = c.checksum->Calculate("123456789");
        EXPECT_EQ(hexOf(result), c.value);
        // Length and size must agree, so the buffer has no spare bytes beyond the checksum.
        EXPECT_EQ(result.GetResult().GetSize(), result.GetResult().GetLength());
    }
    std::shared_ptr<Hash> updated = GetCRC64Factory()->CreateImplementation();
    unsigned char digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // Splitting the nine digits into 4 and 5 bytes must give the same value as one Calculate over
    // all of them, so the state carries over between Updates.
    updated->Update(digits, 4);
    updated->Update(digits + 4, 5);
    EXPECT_EQ(hexOf(updated->GetHash()), "ae8b14860a799888");
}

TEST_F(HashFactories, PrecalculatedHashReplaysItsText)
{
    // The text is Base64 for the four bytes 00 01 02 03. Calculate returns them for a string and
    // for a stream alike, whatever the input holds.
    PrecalculatedHash valid("AAECAw==");
    EXPECT_EQ(hexOf(valid.Calculate("ignored")), "00010203");
    std::stringstream stream("ignored");
    EXPECT_EQ(hexOf(valid.Calculate(stream)), "00010203");

    // Undecodable text is not reported as a failure: the result is a success with length 0, so a
    // caller has to check the length. Update does not change that.
    PrecalculatedHash invalid("not base64!");
    HashResult result = invalid.GetHash();
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(result.GetResult().GetLength(), 0u);
    unsigned char byte = 1;
    invalid.Update(&byte, 1);
    EXPECT_EQ(invalid.GetHash().GetResult().GetLength(), 0u);
}

TEST_F(HashFactories, HmacSha256CanBeUsedRepeatedly)
{
    Sha256HMAC hmac;
    ByteBuffer key(reinterpret_cast<const unsigned char*>("Jefe"), 4);
    std::string data = "what do ya want for nothing?";
    ByteBuffer toSign(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    // The second pass uses the same object and must give the same 32 bytes. An HMAC object is thus
    // reusable, unlike the runtime digests, which refuse a second calculation.
    for (int i = 0; i < 2; ++i)
    {
        HashResult result = hmac.Calculate(toSign, key);
        EXPECT_EQ(hexOf(result), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
        EXPECT_EQ(result.GetResult().GetSize(), 32u);
    }
    // Default buffers have a null pointer and length 0. Both the key and the message may be empty,
    // and the result is still a full digest.
    EXPECT_EQ(hexOf(hmac.Calculate(ByteBuffer(), ByteBuffer())),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

// Counts its initialisations and clean-ups and the implementations it makes.
struct CountingHashFactory : HashFactory
{
    // Makes a working SHA-256, so the slot stays usable while creations are counted. The method is
    // const, hence the mutable counter.
    std::shared_ptr<Hash> CreateImplementation() const override
    {
        ++created;
        return std::make_shared<CRTHash>(Kiv::Crt::Crypto::Hash::CreateSHA256());
    }
    void InitStaticState() override { ++initialised; }
    void CleanupStaticState() override { ++cleanedUp; }
    mutable int created = 0;
    int initialised = 0;
    int cleanedUp = 0;
};

// Records the order of events rather than counts alone: whether the object was made after the
// factory's start, and whether it was gone before the factory's clean-up.
struct CountingRandomFactory : SecureRandomFactory
{
    struct Bytes : SecureRandomBytes
    {
        // Leaves the buffer untouched; the tests here look only at the object's lifetime, not at
        // its bytes.
        void GetBytes(unsigned char*, size_t) override {}
    };
    std::shared_ptr<SecureRandomBytes> CreateImplementation() const override
    {
        auto bytes = std::make_shared<Bytes>();
        // Keeps a weak reference only. A strong one would hold the object alive and
        // releasedBeforeCleanup could not become true.
        made = bytes;
        createdAfterInit = initialised > 0;
        return bytes;
    }
    void InitStaticState() override { ++initialised; }
    // expired() is also true if no object was ever made, so this flag means something only
    // together with the earlier check that made had not expired.
    void CleanupStaticState() override { releasedBeforeCleanup = made.expired(); }
    mutable std::weak_ptr<SecureRandomBytes> made;
    mutable bool createdAfterInit = false;
    int initialised = 0;
    bool releasedBeforeCleanup = false;
};

// Uses a plain TEST without the crypto fixture, because the slots must be empty when it begins.
TEST(KivCryptoFactories, AFactorySetBeforeInitCryptoIsKeptInitialisedOnceAndEmptied)
{
    EXPECT_EQ(GetSha256Factory(), nullptr); // empty until InitCrypto
    EXPECT_EQ(CreateSha256Implementation(), nullptr);
    EXPECT_FALSE(Sha256().Calculate("").IsSuccess()); // an empty slot fails instead of crashing

    auto sha256 = std::make_shared<CountingHashFactory>();
    auto random = std::make_shared<CountingRandomFactory>();
    // Both factories have to be in their slots before InitCrypto runs. It then keeps them, starts
    // each once and fills the other slots checked below with its own.
    SetSha256Factory(sha256);
    SetSecureRandomFactory(random);
    InitCrypto();
    EXPECT_EQ(GetSha256Factory(), sha256);
    EXPECT_EQ(sha256->initialised, 1);
    EXPECT_EQ(random->initialised, 1);
    EXPECT_TRUE(random->createdAfterInit); // the secure-random object is made after its factory's start
    EXPECT_FALSE(random->made.expired());  // and kept by the process
    // Constructing the object asks the slot for one implementation. A count of 1 also shows that
    // InitCrypto itself made no hash from this factory.
    Sha256 viaFactory;
    EXPECT_EQ(sha256->created, 1);
    for (auto factory : {GetMD5Factory(), GetCRC32Factory(), GetCRC32CFactory(), GetCRC64Factory(), GetSha1Factory()})
        EXPECT_NE(factory, nullptr);
    EXPECT_NE(GetSha256HMACFactory(), nullptr);
    EXPECT_NE(GetAES_CBCFactory(), nullptr);
    EXPECT_NE(GetAES_KeyWrapFactory(), nullptr);

    CleanupCrypto();
    // The local shared pointers keep both factories alive after their slots are emptied, which is
    // why their counters can still be read here.
    EXPECT_EQ(sha256->cleanedUp, 1);
    EXPECT_TRUE(random->releasedBeforeCleanup);
    EXPECT_EQ(GetSha256Factory(), nullptr);
    EXPECT_EQ(GetSecureRandomFactory(), nullptr);
    EXPECT_EQ(GetMD5Factory(), nullptr);
    EXPECT_EQ(GetCRC64Factory(), nullptr);
    CleanupCrypto(); // empty slots are skipped
}

} // namespace
