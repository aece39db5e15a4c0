// Digests, HMAC, base64, the MD5 password text, SCRAM keys, SASLprep and Unicode normalisation.
#include "libpq/crypto/pq_crypto.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Writes two digits per byte, high half first, so 0x0a gives "0a" and 0xc1 gives "c1". The digits
// are lowercase because the expected texts in the tests are lowercase and are compared character
// by character.
std::string hex(const uint8_t* b, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; i++)
    {
        out.push_back(digits[b[i] >> 4]);
        out.push_back(digits[b[i] & 15]);
    }
    return out;
}

// Runs create, init, update and final in that order and returns the digest as hex text. A step
// that fails ends the chain and leaves the result empty, so a comparison with a known digest fails
// without unset bytes of the buffer being read.
std::string digestOf(pg_cryptohash_type type, const std::string& data)
{
    // Room for the longest digest used here, SHA-512 with 64 bytes. The full size is passed for
    // shorter digests too, so final must accept a buffer larger than it needs.
    uint8_t out[64];
    pg_cryptohash_ctx* ctx = pg_cryptohash_create(type);
    std::string result;
    if (pg_cryptohash_init(ctx) == 0 &&
        pg_cryptohash_update(ctx, reinterpret_cast<const uint8_t*>(data.data()), data.size()) == 0 &&
        pg_cryptohash_final(ctx, out, sizeof(out)) == 0)
    {
        // Indexed by the value of the enumerator, so the entries must keep the order MD5, SHA-1,
        // SHA-224, SHA-256, SHA-384, SHA-512, starting at zero. PG_SHA256 picks 32 this way, and
        // hex then returns 64 digits. An algorithm added to the enumeration needs an entry here.
        const size_t lengths[] = {16, 20, 28, 32, 48, 64};
        result = hex(out, lengths[type]);
    }
    pg_cryptohash_free(ctx);
    return result;
}

// Works like digestOf, with the same empty result on failure, but takes the number of bytes to
// print from the caller. That number must be the digest length of the algorithm and may not exceed
// the 64 bytes of the buffer.
std::string hmacOf(pg_cryptohash_type type, const std::string& key, const std::string& data, size_t len)
{
    uint8_t out[64];
    pg_hmac_ctx* ctx = pg_hmac_create(type);
    std::string result;
    if (pg_hmac_init(ctx, reinterpret_cast<const uint8_t*>(key.data()), key.size()) == 0 &&
        pg_hmac_update(ctx, reinterpret_cast<const uint8_t*>(data.data()), data.size()) == 0 &&
        pg_hmac_final(ctx, out, sizeof(out)) == 0)
        result = hex(out, len);
    pg_hmac_free(ctx);
    return result;
}

TEST(Digests, KnownVectors)
{
    struct Case
    {
        pg_cryptohash_type type;
        std::string data;
        const char* expected;
    } cases[] = {
        {PG_MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {PG_MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {PG_SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {PG_SHA224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {PG_SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {PG_SHA384, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {PG_SHA512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digestOf(c.type, c.data), c.expected) << "algorithm " << c.type << " of \"" << c.data << "\"";
}

TEST(Digests, OutputTooSmallOrNoContext)
{
    pg_cryptohash_ctx* ctx = pg_cryptohash_create(PG_SHA256);
    ASSERT_NE(ctx, nullptr);
    uint8_t out[32];
    ASSERT_EQ(pg_cryptohash_init(ctx), 0);
    EXPECT_EQ(pg_cryptohash_final(ctx, out, 31), -1); // one byte short of a SHA-256 digest
    // The refused call above must not use up the context: without a new init, the same context
    // still delivers its digest once the size is right.
    EXPECT_EQ(pg_cryptohash_final(ctx, out, 32), 0);
    pg_cryptohash_free(ctx);
    // A null context is reported as -1. This is what lets digestOf go on without testing the
    // result of pg_cryptohash_create: a failed create ends in an empty result.
    EXPECT_EQ(pg_cryptohash_init(nullptr), -1);
    EXPECT_EQ(pg_cryptohash_final(nullptr, out, 32), -1);
    // Freeing null must do nothing. There is no result to test; the call only has to return.
    pg_cryptohash_free(nullptr);

    pg_hmac_ctx* h = pg_hmac_create(PG_SHA512);
    ASSERT_EQ(pg_hmac_init(h, reinterpret_cast<const uint8_t*>("k"), 1), 0);
    uint8_t big[64];
    // The HMAC of SHA-512 has 64 bytes, so 63 is one short, the same limit as for the plain digest
    // above.
    EXPECT_EQ(pg_hmac_final(h, big, 63), -1);
    pg_hmac_free(h);
    EXPECT_EQ(pg_hmac_update(nullptr, big, 1), -1);
}

TEST(Hmac, KnownVectors)
{
    // One message and one key go through four algorithms. The last argument of hmacOf follows the
    // algorithm, so 16 bytes give 32 hex digits for MD5 and 64 bytes give 128 for SHA-512.
    const std::string data = "what do ya want for nothing?";
    EXPECT_EQ(hmacOf(PG_MD5, "Jefe", data, 16), "750c783e6ab0b503eaa86e310a5db738");           // RFC 2104
    EXPECT_EQ(hmacOf(PG_SHA1, "Jefe", data, 20), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");   // RFC 2202
    EXPECT_EQ(hmacOf(PG_SHA256, "Jefe", data, 32),                                              // RFC 4231
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(hmacOf(PG_SHA512, "Jefe", data, 64),
              "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaea"
              "b1a34d4a6b4b636e070a38bce737");
    EXPECT_EQ(hmacOf(PG_SHA256, "", "", 32), // an empty key is a key, not "keep the previous one"
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Md5Password, TextForms)
{
    // The text is "md5" followed by 32 hex digits, 35 characters in all, and the extra byte holds
    // the terminating NUL.
    char buf[MD5_PASSWD_LEN + 1];
    ASSERT_TRUE(pg_md5_encrypt("", "", 0, buf));
    EXPECT_STREQ(buf, "md5d41d8cd98f00b204e9800998ecf8427e"); // no bytes at all
    // The 4 is the length of the salt "user". The salt is hashed behind the password, so swapping
    // the two would give the digest of "userpw".
    ASSERT_TRUE(pg_md5_encrypt("pw", "user", 4, buf));
    EXPECT_STREQ(buf, "md5871c429757b7a0bf1654fad112b77bd4"); // MD5 of "pwuser"
    // 32 hex digits and the NUL. Unlike the password text, this form has no "md5" prefix.
    char hexsum[33];
    ASSERT_TRUE(pg_md5_hash("abc", 3, hexsum));
    EXPECT_STREQ(hexsum, "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Base64, EncodeAndDecodeRfc4648Vectors)
{
    // The lengths 0 to 6 cover an empty text and each kind of last group: one byte left over gives
    // two padding characters, two bytes give one, and three give none.
    const char* const vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                      {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                      {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors)
    {
        std::string plain = v[0], text = v[1];
        char enc[64], dec[64];
        int plainLen = static_cast<int>(plain.size()), textLen = static_cast<int>(text.size());
        // The size passed is exactly what pg_b64_enc_len returns, not the 64 bytes of the array.
        // The test thereby also shows that the helper never promises too little for these inputs.
        int n = pg_b64_encode(plain.data(), plainLen, enc, pg_b64_enc_len(plainLen));
        // This has to stop the test on a mismatch. A result of -1 cast to size_t below would
        // become a huge length for the string constructor.
        ASSERT_EQ(n, static_cast<int>(text.size())) << plain;
        EXPECT_EQ(std::string(enc, static_cast<size_t>(n)), text);
        n = pg_b64_decode(text.data(), textLen, dec, pg_b64_dec_len(textLen));
        ASSERT_EQ(n, static_cast<int>(plain.size())) << text;
        EXPECT_EQ(std::string(dec, static_cast<size_t>(n)), plain);
    }
}

TEST(Base64, RefusalsZeroTheWholeOutput)
{
    const char* const bad[] = {
        "Zm9 v",    // a blank inside
        "Zm9",      // last group of three characters
        "Zm9vY",    // last group of one character
        "Zg=a",     // data after padding
        "Z===",     // three padding characters
        "Zg==Zm9v", // padding in a group that is not the last
        "Zm9v\n",   // a line break
        "Zm-v",     // URL alphabet character
    };
    for (const char* text : bad)
    {
        char out[16];
        // A fill that is not zero makes the check below meaningful: zeros in the buffer can then
        // come only from the decoder.
        memset(out, 0xAA, sizeof(out));
        EXPECT_EQ(pg_b64_decode(text, static_cast<int>(strlen(text)), out, sizeof(out)), -1) << text;
        // All 16 bytes are compared, also those that a good decode of the text would not have
        // reached. "Zg==Zm9v", for instance, must leave no trace of the groups before the error.
        EXPECT_EQ(std::string(out, sizeof(out)), std::string(sizeof(out), '\0')) << text;
    }
    // Output one byte too small, for either direction.
    char out[8];
    memset(out, 0xAA, sizeof(out));
    // Four bytes need two groups, so eight characters, and only seven are offered. The array has
    // an eighth byte that the call is not told about.
    EXPECT_EQ(pg_b64_encode("foob", 4, out, 7), -1);
    EXPECT_EQ(std::string(out, 7), std::string(7, '\0'));
    EXPECT_EQ(static_cast<unsigned char>(out[7]), 0xAA); // nothing outside the given area
    // Eight characters without padding decode to six bytes, one more than the five offered.
    EXPECT_EQ(pg_b64_decode("Zm9vYmFy", 8, out, 5), -1);
    EXPECT_EQ(std::string(out, 5), std::string(5, '\0'));
}

// A failed encode returns a text that contains "<", which is not in the base64 alphabet, so it
// cannot match an expected value. The buffer is ample for the 32-byte keys used here, which take
// 44 characters.
std::string b64(const uint8_t* b, int n)
{
    char out[128];
    int len = pg_b64_encode(reinterpret_cast<const char*>(b), n, out, sizeof(out));
    return len < 0 ? "<error>" : std::string(out, static_cast<size_t>(len));
}

// The SCRAM-SHA-256 example of RFC 7677, section 3, computed with the key functions.
TEST(ScramKeys, Rfc7677Example)
{
    // The bare message leaves out the header "n,,", which comes back in the final message as
    // c=biws, its base64 form.
    const std::string clientFirstBare = "n=user,r=rOprNGfwEbeRWgbNEkqO";
    const std::string serverFirst =
        "r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096";
    const std::string clientFinalBare = "c=biws,r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0";
    // Both sides compute their signatures over this exact text, the three messages joined by
    // commas. One differing byte, such as a missing comma, changes both results completely.
    const std::string authMessage = clientFirstBare + "," + serverFirst + "," + clientFinalBare;
    char salt[32];
    // The 24 characters are six groups, 18 bytes, less two for the padding, so the salt has 16
    // bytes. The key functions take these raw bytes and not the base64 text.
    int saltLen = pg_b64_decode("W22ZaJ0SNY7soEsUEjb6gQ==", 24, salt, sizeof(salt));
    ASSERT_EQ(saltLen, 16);

    uint8_t salted[SCRAM_KEY_LEN], clientKey[SCRAM_KEY_LEN], storedKey[SCRAM_KEY_LEN], serverKey[SCRAM_KEY_LEN];
    // The count 4096 repeats the i=4096 of the server's message. The other keys all derive from
    // this value, so it is checked first and a wrong proof below can be traced to the right step.
    ASSERT_EQ(scram_SaltedPassword("pencil", salt, saltLen, 4096, salted), 0);
    EXPECT_EQ(hex(salted, SCRAM_KEY_LEN), "c4a49510323ab4f952cac1fa99441939e78ea74d6be81ddf7096e87513dc615d");
    ASSERT_EQ(scram_ClientKey(salted, clientKey), 0);
    // The server keeps this hash and not the client key. The order matters: client key from the
    // salted password, then stored key from the client key.
    ASSERT_EQ(scram_H(clientKey, SCRAM_KEY_LEN, storedKey), 0);
    ASSERT_EQ(scram_ServerKey(salted, serverKey), 0);

    // Uses the non-fatal EXPECT checks because the fatal ASSERT ones work only in functions that
    // return void, and this lambda returns the digest.
    auto hmac = [&](const uint8_t* key, const std::string& msg) {
        uint8_t out[SCRAM_KEY_LEN];
        pg_hmac_ctx* ctx = pg_hmac_create(PG_SHA256);
        EXPECT_EQ(pg_hmac_init(ctx, key, SCRAM_KEY_LEN), 0);
        EXPECT_EQ(pg_hmac_update(ctx, reinterpret_cast<const uint8_t*>(msg.data()), msg.size()), 0);
        EXPECT_EQ(pg_hmac_final(ctx, out, sizeof(out)), 0);
        pg_hmac_free(ctx);
        return std::vector<uint8_t>(out, out + SCRAM_KEY_LEN);
    };
    // Starts as the client signature, HMAC(stored key, message), and becomes the proof once the
    // client key is mixed in by XOR. A server that computes the same signature gets the client key
    // back by a second XOR and can compare its hash with the stored key.
    std::vector<uint8_t> proof = hmac(storedKey, authMessage);
    for (int i = 0; i < SCRAM_KEY_LEN; i++)
        proof[static_cast<size_t>(i)] ^= clientKey[i];
    EXPECT_EQ(b64(proof.data(), SCRAM_KEY_LEN), "dHzbZapWIk4jUhN+Ute9ytag9zjfMHgsqmmiz7AndVQ=");
    // The server's answer uses the server key over the same message and needs no XOR, because it
    // is sent as a plain signature.
    EXPECT_EQ(b64(hmac(serverKey, authMessage).data(), SCRAM_KEY_LEN), "6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4=");
}

// With one iteration the salted password is U1 = HMAC(password, salt || 00 00 00 01) alone.
TEST(ScramKeys, OneIterationIsTheFirstBlock)
{
    uint8_t salted[SCRAM_KEY_LEN];
    ASSERT_EQ(scram_SaltedPassword("pencil", "salt", 4, 1, salted), 0);
    // The length 8 must be given: four letters and the four-byte block number 1, high byte first.
    // Without it the string would end at the first NUL and the block number would be lost.
    EXPECT_EQ(hex(salted, SCRAM_KEY_LEN), hmacOf(PG_SHA256, "pencil", std::string("salt\0\0\0\1", 8), 32));
}

TEST(SaslPrep, Cases)
{
    // Some literals below are split, as in "\xC2\xA0" "b". A hex escape takes every hex digit that
    // follows, so an unsplit b would be read as part of the escape.
    struct Case
    {
        const char* input;
        pg_saslprep_rc rc;
        const char* output; // when rc is success
    } cases[] = {
        {"user", SASLPREP_SUCCESS, "user"},                           // ASCII: unchanged
        {"a\x07\x7f", SASLPREP_SUCCESS, "a\x07\x7f"},                 // ASCII: controls too, no test at all
        {"I\xC2\xADX", SASLPREP_SUCCESS, "IX"},                       // RFC 4013: soft hyphen mapped to nothing
        {"a\xC2\xA0" "b", SASLPREP_SUCCESS, "a b"},                   // no-break space becomes a space
        {"\xC2\xAA", SASLPREP_SUCCESS, "a"},                          // RFC 4013: NFKC of U+00AA
        {"\xE2\x85\xA8", SASLPREP_SUCCESS, "IX"},                     // RFC 4013: NFKC of U+2168
        {"\xEF\xAC\x81", SASLPREP_SUCCESS, "fi"},                     // ligature decomposed
        {"\xC2\xAD", SASLPREP_PROHIBITED, nullptr},                   // empty once mapped
        {"\xC3\xA9\x07", SASLPREP_PROHIBITED, nullptr},               // RFC 4013: control character
        {"\xC3\xA9\xEE\x80\x80", SASLPREP_PROHIBITED, nullptr},       // private use U+E000
        {"\xC8\xA1", SASLPREP_PROHIBITED, nullptr},                   // U+0221, unassigned in Unicode 3.2
        {"\xD8\xA7" "1", SASLPREP_PROHIBITED, nullptr},               // RFC 4013: R/AL text not ending in R/AL
        {"\xD8\xA7" "a\xD8\xA7", SASLPREP_PROHIBITED, nullptr},       // R/AL and L mixed
        {"\xD8\xA7" "1\xD8\xA7", SASLPREP_SUCCESS, "\xD8\xA7" "1\xD8\xA7"}, // R/AL at both ends
        {"\xFF", SASLPREP_INVALID_UTF8, nullptr},                     // not UTF-8 at all
        {"\xC3", SASLPREP_INVALID_UTF8, nullptr},                     // sequence cut short
        {"\xED\xA0\x80", SASLPREP_INVALID_UTF8, nullptr},             // encoded surrogate
    };
    for (const Case& c : cases)
    {
        // Starts as a non-null value that is no real address, so the null check for refused inputs
        // shows that the function set the pointer itself.
        char* out = reinterpret_cast<char*>(1);
        pg_saslprep_rc rc = pg_saslprep(c.input, &out);
        EXPECT_EQ(rc, c.rc) << "input \"" << c.input << "\"";
        if (c.rc == SASLPREP_SUCCESS)
        {
            ASSERT_NE(out, nullptr);
            EXPECT_STREQ(out, c.output);
        }
        else
            EXPECT_EQ(out, nullptr);
        // Goes by the returned code and not the expected one. An unexpected success is still
        // freed, while after an error the pointer is left alone, since it might still hold the
        // starting value 1.
        free(rc == SASLPREP_SUCCESS ? out : nullptr);
    }
    // 0x7F is the highest ASCII value and still counts; the two bytes of the accented letter below
    // have the top bit set.
    EXPECT_TRUE(pg_is_ascii("plain \x7f"));
    EXPECT_FALSE(pg_is_ascii("caf\xC3\xA9"));
}

// Takes the text by value because it appends a terminator. Zero ends both input and output, so
// code point 0 cannot be part of a text. The returned array belongs to the caller and is freed
// after copying; null gives an empty result.
std::vector<pg_wchar> normalize(UnicodeNormalizationForm form, std::vector<pg_wchar> in)
{
    in.push_back(0);
    pg_wchar* out = unicode_normalize(form, in.data());
    std::vector<pg_wchar> result;
    for (pg_wchar* p = out; p != nullptr && *p != 0; p++)
        result.push_back(*p);
    free(out);
    return result;
}

TEST(UnicodeNormalize, Cases)
{
    using V = std::vector<pg_wchar>;
    // The Hangul rows follow from arithmetic: 0xAC01 is 0xAC00 plus trailing index 1, so the last
    // part is 0x11A7 + 1 = 0x11A8. Index 0 stands for no trailing consonant, which is why 0x11A7
    // itself does not combine. In the ordering rows, U+0316 has class 220 and U+0301 class 230, so
    // the first sorts ahead and lets the second pass to the letter.
    struct Case
    {
        UnicodeNormalizationForm form;
        V input;
        V expected;
        const char* pins;
    } cases[] = {
        {UNICODE_NFKC, {0xFB01}, {0x66, 0x69}, "compatibility decomposition of the fi ligature"},
        {UNICODE_NFC, {0x41, 0x301}, {0xC1}, "canonical composition"},
        {UNICODE_NFD, {0xAC01}, {0x1100, 0x1161, 0x11A8}, "Hangul LVT split arithmetically"},
        {UNICODE_NFC, {0x1100, 0x1161, 0x11A8}, {0xAC01}, "Hangul L+V then LV+T composed"},
        {UNICODE_NFC, {0xAC00, 0x11A7}, {0xAC00, 0x11A7}, "U+11A7 is no trailing consonant: kept"},
        {UNICODE_NFD, {0x41, 0x301, 0x316}, {0x41, 0x316, 0x301}, "canonical ordering by class"},
        {UNICODE_NFC, {0x41, 0x316, 0x301}, {0xC1, 0x316}, "a lower class does not block"},
        {UNICODE_NFC, {0x41, 0x301, 0x301}, {0xC1, 0x301}, "an equal class blocks"},
        {UNICODE_NFC, {0x212B}, {0xC5}, "singleton decomposition, never recomposed to itself"},
        {UNICODE_NFC, {0x958}, {0x915, 0x93C}, "composition exclusion"},
        {UNICODE_NFD, {0xBD}, {0xBD}, "compatibility mapping ignored by NFD"},
        {UNICODE_NFKD, {0xBD}, {0x31, 0x2044, 0x32}, "compatibility mapping used by NFKD"},
        {UNICODE_NFKC, {0x1E9B, 0x323}, {0x1E69}, "compatibility then canonical recomposition (UAX #15 example)"},
        {UNICODE_NFC, {}, {}, "empty text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalize(c.form, c.input), c.expected) << c.pins;
}

// Every code point, each form, against Python's unicodedata (the same data the table is generated from).
TEST(UnicodeNormalize, AgreesWithPythonOnEveryCodePoint)
{
    // The program is in single quotes for the shell, so its own strings use double quotes. It
    // prints a line only for code points that some form changes: the code point, then NFC, NFD,
    // NFKC and NFKD. U+00BD gives "BD:BD:BD:31 2044 32:31 2044 32".
    FILE* py = popen("/usr/bin/python3 -c '"
                     "import unicodedata as u\n"
                     "for cp in range(0x110000):\n"
                     "    c = chr(cp)\n"
                     "    forms = [u.normalize(f, c) for f in (\"NFC\", \"NFD\", \"NFKC\", \"NFKD\")]\n"
                     "    if any(f != c for f in forms):\n"
                     "        print(\"%X:\" % cp + \":\".join(\" \".join(\"%X\" % ord(x) for x in f) for f in forms))\n"
                     "' 2>/dev/null",
                     "r");
    if (py == nullptr)
        GTEST_SKIP() << "no /usr/bin/python3";
    std::map<pg_wchar, std::string> expected;
    char line[512];
    while (fgets(line, sizeof(line), py) != nullptr)
    {
        std::string l(line);
        if (!l.empty() && l.back() == '\n')
            l.pop_back();
        // The conversion stops at the first colon, so the key is the code point at the head. The
        // whole line is kept, since it is compared as text later.
        expected[static_cast<pg_wchar>(strtoul(l.c_str(), nullptr, 16))] = l;
    }
    // popen starts a shell, so a missing interpreter shows up here as a non-zero exit status and
    // not as a null stream above. The test is then skipped, not failed.
    if (pclose(py) != 0 || expected.empty())
        GTEST_SKIP() << "/usr/bin/python3 did not run";

    // Must match the Python output exactly: uppercase hex without leading zeros and one blank
    // between code points.
    auto text = [](const std::vector<pg_wchar>& v) {
        std::string s;
        char buf[16];
        for (pg_wchar c : v)
        {
            snprintf(buf, sizeof(buf), s.empty() ? "%X" : " %X", c);
            s += buf;
        }
        return s;
    };
    int mismatches = 0;
    // Starts at 1 because normalize uses 0 as the end of the text. Surrogates are included, as
    // they are in Python's range.
    for (pg_wchar cp = 1; cp <= 0x10FFFF; cp++)
    {
        std::string forms[4];
        bool changed = false;
        for (int f = 0; f < 4; f++)
        {
            // The numbers 0 to 3 must mean NFC, NFD, NFKC and NFKD, the order of the Python list;
            // otherwise the fields would be compared crosswise.
            std::vector<pg_wchar> out = normalize(static_cast<UnicodeNormalizationForm>(f), {cp});
            // Mirrors the any() in the Python program: one changed form is enough for a full line
            // to be expected.
            changed |= out != std::vector<pg_wchar>{cp};
            forms[f] = text(out);
        }
        char head[16];
        snprintf(head, sizeof(head), "%X:", cp);
        std::string ours = std::string(head) + forms[0] + ":" + forms[1] + ":" + forms[2] + ":" + forms[3];
        auto it = expected.find(cp);
        // A code point without a line was left unchanged by Python, which the empty text stands
        // for on both sides of the comparison.
        std::string theirs = it != expected.end() ? it->second : "";
        // The counter goes up only on a mismatch, because && skips it otherwise. The first ten are
        // reported in detail and the rest are just counted, so one table error does not flood the
        // log.
        if ((changed ? ours : "") != theirs && ++mismatches <= 10)
            ADD_FAILURE() << "ours " << (changed ? ours : "(unchanged)") << ", Python " << theirs;
    }
    EXPECT_EQ(mismatches, 0);
}
} // namespace
