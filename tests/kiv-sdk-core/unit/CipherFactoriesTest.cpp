// The built-in cipher factories and their adapter over the runtime ciphers, the secure-random object and the
// self-wiping buffer.
#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/CryptoFixture.h"

#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/crypto/CRTSecureRandomBytes.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace Kiv::Utils;
using namespace Kiv::Utils::Crypto;

// The length comes from the string and not from a terminator, so text that holds zero bytes, as
// cipher output may, converts whole.
CryptoBuffer cryptoBytesOf(const std::string& text)
{
    return CryptoBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The inverse of cryptoBytesOf. GetLength bounds the text, so output with zero bytes stays whole
// and an empty buffer gives an empty string.
std::string cryptoText(const CryptoBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetUnderlyingData()), buffer.GetLength());
}

// One whole message through the cipher: the buffer, then the finalisation, in that order.
CryptoBuffer encryptAll(SymmetricCipher& cipher, const CryptoBuffer& input)
{
    // Taken in a statement of its own because the operands of + have no fixed order of evaluation:
    // in one expression the finalisation could run before the input was processed.
    std::string first = cryptoText(cipher.EncryptBuffer(input));
    return cryptoBytesOf(first + cryptoText(cipher.FinalizeEncryption()));
}

CryptoBuffer decryptAll(SymmetricCipher& cipher, const CryptoBuffer& input)
{
    // A separate statement fixes the order here too. Joining both pieces means the caller need not
    // know how many bytes the cipher holds back until the end.
    std::string first = cryptoText(cipher.DecryptBuffer(input));
    return cryptoBytesOf(first + cryptoText(cipher.FinalizeDecryption()));
}

class CipherFactories : public CloudTest::CryptoFixture
{
};

TEST_F(CipherFactories, CbcRoundTripWithARandomIv)
{
    // The 32 key bytes count from 0 to 31, all different, so the GetKey comparison below would
    // notice bytes that were lost or out of order.
    CryptoBuffer key(32);
    for (size_t i = 0; i < 32; ++i)
        key[i] = static_cast<unsigned char>(i);
    std::shared_ptr<SymmetricCipher> encryptor = GetAES_CBCFactory()->CreateImplementation(key);
    // Asserted, since the lines below dereference the pointer; the null test has to come before
    // the call to Good.
    ASSERT_TRUE(encryptor != nullptr && encryptor->Good());
    ASSERT_EQ(encryptor->GetIV().GetLength(), 16u); // drawn by the runtime
    EXPECT_EQ(encryptor->GetKey(), key);
    EXPECT_EQ(encryptor->GetTag().GetLength(), 0u);

    CryptoBuffer first = encryptor->EncryptBuffer(cryptoBytesOf("0123456789"));
    EXPECT_EQ(first.GetLength(), 0u); // 10 bytes wait for the rest of their block
    CryptoBuffer last = encryptor->FinalizeEncryption();
    // Finalising pads the 10 waiting bytes with 6 more to fill one 16-byte block, and the buffer's
    // length and size agree on it.
    EXPECT_EQ(last.GetLength(), 16u);
    EXPECT_EQ(last.GetSize(), 16u);
    EXPECT_TRUE(encryptor->Good());                                             // finalised still counts as good
    EXPECT_EQ(encryptor->EncryptBuffer(cryptoBytesOf("more")).GetLength(), 0u); // refused until Reset

    // The decryptor must get the IV that the encryptor drew, or the first block would come out
    // wrong. The last two buffers are the tag and the additional data, which CBC does not use.
    std::shared_ptr<SymmetricCipher> decryptor =
        GetAES_CBCFactory()->CreateImplementation(key, encryptor->GetIV(), CryptoBuffer(), CryptoBuffer());
    EXPECT_EQ(cryptoText(decryptAll(*decryptor, last)), "0123456789");

    encryptor->Reset(); // the same key and IV again give the same bytes
    EXPECT_EQ(encryptAll(*encryptor, cryptoBytesOf("0123456789")), last);
}

TEST_F(CipherFactories, RefusedMaterialGivesAnAdapterThatIsNotGood)
{
    // The key lengths 31 and 33 lie on either side of the 32 bytes used elsewhere. A 16-byte IV
    // has the length CBC and CTR draw, but GCM draws 12 bytes.
    struct Case
    {
        const char* what;
        std::shared_ptr<SymmetricCipher> cipher;
    } cases[] = {
        {"a 31-byte key", GetAES_CBCFactory()->CreateImplementation(CryptoBuffer(31))},
        {"a 33-byte key", GetAES_CTRFactory()->CreateImplementation(CryptoBuffer(33))},
        {"CBC's four-buffer form with an empty IV (passed on and refused)",
         GetAES_CBCFactory()->CreateImplementation(CryptoBuffer(32), CryptoBuffer(), CryptoBuffer(), CryptoBuffer())},
        {"GCM with a 16-byte IV",
         GetAES_GCMFactory()->CreateImplementation(CryptoBuffer(32), CryptoBuffer(16), CryptoBuffer(), CryptoBuffer())},
    };
    for (const Case& c : cases)
    {
        // Asserted because the checks below dereference it; a null adapter ends the whole test, so
        // later cases would not run.
        ASSERT_NE(c.cipher, nullptr) << c.what; // the factory still returns the adapter
        EXPECT_FALSE(c.cipher->Good()) << c.what;
        // The conversion to bool has to agree with Good, as a caller may test either.
        EXPECT_FALSE(static_cast<bool>(*c.cipher)) << c.what;
        EXPECT_EQ(c.cipher->EncryptBuffer(cryptoBytesOf("x")).GetLength(), 0u) << c.what;
        EXPECT_EQ(c.cipher->FinalizeEncryption().GetLength(), 0u) << c.what;
        EXPECT_EQ(c.cipher->GetKey().GetLength(), 0u) << c.what;
        c.cipher->Reset(); // changes nothing
        EXPECT_FALSE(c.cipher->Good()) << c.what;
    }
}

TEST_F(CipherFactories, CtrAndGcmDrawTheirIvs)
{
    std::shared_ptr<SymmetricCipher> ctr = GetAES_CTRFactory()->CreateImplementation(CryptoBuffer(32));
    ASSERT_EQ(ctr->GetIV().GetLength(), 16u);
    // Bytes 12 to 15 hold the number 1 in big-endian order, the block counter at its start, so
    // only the 12 bytes before it can differ between drawn IVs.
    EXPECT_EQ(HashingUtils::HexEncode(ByteBuffer(ctr->GetIV().GetUnderlyingData() + 12, 4)), "00000001");
    // CTR works as a stream: 5 bytes in give 5 bytes out at once, with nothing held back for the
    // finalisation, unlike CBC above.
    EXPECT_EQ(ctr->EncryptBuffer(cryptoBytesOf("12345")).GetLength(), 5u);
    EXPECT_EQ(ctr->FinalizeEncryption().GetLength(), 0u);

    // GCM's four-buffer form passes only non-empty material: an empty IV is drawn.
    std::shared_ptr<SymmetricCipher> gcm =
        GetAES_GCMFactory()->CreateImplementation(CryptoBuffer(32), CryptoBuffer(), CryptoBuffer(), CryptoBuffer());
    // CBC's same form with an empty IV is refused in the test above; here the cipher is good.
    EXPECT_TRUE(gcm->Good());
    EXPECT_EQ(gcm->GetIV().GetLength(), 12u);
}

TEST_F(CipherFactories, GcmTagRoundTripAndAChangedTag)
{
    // The additional data is covered by the tag but not encrypted, so the decryptors below need
    // the same bytes or their tags would not match.
    CryptoBuffer key(32), aad = cryptoBytesOf("header");
    std::shared_ptr<SymmetricCipher> encryptor = GetAES_GCMFactory()->CreateImplementation(key, &aad);
    CryptoBuffer cipherText = encryptAll(*encryptor, cryptoBytesOf("secret text"));
    // GCM adds no padding, so 11 characters give 11 bytes. The tag is not part of them: it is read
    // separately, after encryptAll has finalised.
    EXPECT_EQ(cipherText.GetLength(), 11u);
    ASSERT_EQ(encryptor->GetTag().GetLength(), 16u);

    std::shared_ptr<SymmetricCipher> decryptor =
        GetAES_GCMFactory()->CreateImplementation(key, encryptor->GetIV(), encryptor->GetTag(), aad);
    // The plain text is handed out before the tag is compared. Only the finalisation decides, so a
    // caller has to look at Good afterwards before relying on the text.
    CryptoBuffer plain = decryptor->DecryptBuffer(cipherText);
    EXPECT_EQ(decryptor->FinalizeDecryption().GetLength(), 0u);
    EXPECT_TRUE(decryptor->Good()); // the tag matched: finalised
    EXPECT_EQ(cryptoText(plain), "secret text");

    // Reset keeps the expected tag: the same decryption succeeds again.
    decryptor->Reset();
    EXPECT_EQ(cryptoText(decryptor->DecryptBuffer(cipherText)), "secret text");
    decryptor->FinalizeDecryption();
    EXPECT_TRUE(decryptor->Good());

    // A copy is changed, by one bit, so the encryptor's own tag still serves the last case.
    CryptoBuffer changedTag = encryptor->GetTag();
    changedTag[0] ^= 0x01;
    std::shared_ptr<SymmetricCipher> refused =
        GetAES_GCMFactory()->CreateImplementation(key, encryptor->GetIV(), changedTag, aad);
    refused->DecryptBuffer(cipherText);
    // An empty result does not show the refusal, since a matching tag also returns nothing here;
    // only Good tells the two apart.
    EXPECT_EQ(refused->FinalizeDecryption().GetLength(), 0u);
    EXPECT_FALSE(refused->Good());

    // By move, the same: the four buffers are taken over.
    std::shared_ptr<SymmetricCipher> moved = GetAES_GCMFactory()->CreateImplementation(
        CryptoBuffer(key), CryptoBuffer(encryptor->GetIV()), CryptoBuffer(encryptor->GetTag()), CryptoBuffer(aad));
    EXPECT_EQ(cryptoText(moved->DecryptBuffer(cipherText)), "secret text");
}

TEST_F(CipherFactories, KeyWrapHasOnlyTheKeyForms)
{
    std::shared_ptr<SymmetricCipherFactory> keyWrap = GetAES_KeyWrapFactory();
    // With an IV or without one, the four-buffer form gives a null pointer, not an adapter that is
    // not good, so callers of this factory must test for null first.
    EXPECT_EQ(keyWrap->CreateImplementation(CryptoBuffer(32), CryptoBuffer(), CryptoBuffer(), CryptoBuffer()), nullptr);
    EXPECT_EQ(keyWrap->CreateImplementation(CryptoBuffer(32), CryptoBuffer(16), CryptoBuffer(), CryptoBuffer()),
              nullptr);
    CryptoBuffer aad(4);
    // Additional data passed by pointer does not stop the wrapper from being good.
    std::shared_ptr<SymmetricCipher> wrapper = keyWrap->CreateImplementation(CryptoBuffer(32), &aad);
    ASSERT_TRUE(wrapper->Good());
    EXPECT_EQ(wrapper->EncryptBuffer(CryptoBuffer(16)).GetLength(), 0u); // collected
    // Key wrap adds an 8-byte check block, so 16 bytes become 24, and they appear only once the
    // whole input is known.
    EXPECT_EQ(wrapper->FinalizeEncryption().GetLength(), 24u);           // the whole wrapped key
}

TEST_F(CipherFactories, SecureRandomAndTheWipingBuffer)
{
    CRTSecureRandomBytes random;
    // Zeroed first, so that bytes GetBytes failed to write would be counted below.
    unsigned char bytes[64] = {};
    random.GetBytes(bytes, sizeof(bytes));
    int zeros = 0;
    for (unsigned char byte : bytes)
        zeros += byte == 0 ? 1 : 0;
    // Random data holds about 64 / 256 = 0.25 zero bytes on average, so 16 is out of reach by
    // chance, while an untouched array would count 64.
    EXPECT_LT(zeros, 16); // 64 random bytes are not mostly zero

    CryptoBuffer key = cryptoBytesOf("a key that must not linger");
    key.Zero();
    // 26 is the length of the text above, so the two must be changed together.
    EXPECT_EQ(key, CryptoBuffer(26)); // all zeros, same length
    CryptoBuffer empty;
    empty.Zero(); // nothing to wipe
}
} // namespace
