// Answers to authentication requests against scripted backends: the salted digest (13), the identity-provider token
// (14), MD5, channel-binding refusals, and SCRAM-SHA-256(-PLUS) against a server side written here over OpenSSL.
#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/TlsTestServer.h"
#include "libpq/support/WireBuilder.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using namespace LibpqTest;

// The digest comes back as 32 raw bytes, not hex, so that calls nest: the salted-digest test
// hashes one digest into the next, and ScramServer keys an HMAC with the result. The length is
// passed explicitly, so zero bytes in the data are hashed too.
std::string sha256(const std::string& data)
{
    unsigned char md[32];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), md);
    return std::string(reinterpret_cast<char*>(md), 32);
}

// Lower-case hex is returned because the MD5 answer hashes the 32 hex characters of the inner
// digest, not its 16 raw bytes.
std::string md5Hex(const std::string& data)
{
    unsigned char md[16];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), md, &len, EVP_md5(), nullptr);
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : md)
    {
        // The high half goes first: byte 0x3a gives '3' and then 'a'.
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// The first argument is the key and the second the message. Both are strings, so swapping them
// still compiles and makes the SCRAM checks fail.
std::string hmac256(const std::string& key, const std::string& msg)
{
    unsigned char md[32];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(msg.data()),
         msg.size(), md, &len);
    return std::string(reinterpret_cast<char*>(md), len);
}

std::string base64(const std::string& raw)
{
    // EVP_EncodeBlock writes 4 characters for each started group of 3 bytes and then a NUL. A
    // 16-byte salt needs 4 * 6 + 1 = 25 bytes here, and the resize below cuts the NUL off to leave
    // 24.
    std::string out(4 * ((raw.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(raw.data()), static_cast<int>(raw.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Text that the decoder rejects gives an empty string, which run() then treats as a proof of the
// wrong size.
std::string unbase64(const std::string& text)
{
    std::string out(text.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts padding as decoded zero bytes, so its result is a multiple of 3. A
    // 32-byte proof arrives as 44 characters ending in one '=', decodes to 33 bytes and is cut
    // back to 32.
    size_t pad = text.size() >= 2 && text[text.size() - 1] == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

// Reads a big-endian word, as the protocol sends integers. The caller must know that four bytes
// exist at `at`, since there is no bounds check; memcpy keeps unaligned offsets such as 5 valid.
int32_t readInt(const std::string& s, size_t at)
{
    uint32_t n;
    memcpy(&n, s.data() + at, 4);
    return static_cast<int32_t>(ntohl(n));
}

// A one-connection scripted backend: `script` runs after the start-up packet; the messages it reads are kept.
struct Scripted
{
    std::function<void(BackendStream&)> script;
    // Borrowed, not owned: the context must outlive the server that uses it. The tests without TLS
    // leave it null.
    const TlsServerContext* tls = nullptr;
};

// The Scripted is captured by value, so callers may pass a temporary. Whatever its script captured
// by reference, and the TLS context, must still outlive the server.
LoopbackServer::Handler scripted(const Scripted& s)
{
    return [s](int fd)
    {
        BackendStream stream(fd);
        // An empty start-up result ends the connection before the script runs, so the script can
        // assume that it is the first to speak after start-up.
        if (stream.startup(s.tls).empty())
            return;
        s.script(stream);
        stream.drain(200);
    };
}

// Client messages after the start-up packet, when the script just listens.
struct Recorded
{
    // The handler adds messages while the test's own thread is busy connecting, so the vector is
    // guarded.
    std::mutex lock;
    std::vector<FrontendMessage> messages;
    void add(char type, const std::string& body)
    {
        std::lock_guard<std::mutex> g(lock);
        messages.push_back({type, body});
    }
};

// The bytes are copied into the closure but `rec` is held by reference, so a test must declare its
// Recorded before the server; it is then destroyed after it. Recording goes on until readMessage
// returns false.
std::function<void(BackendStream&)> sendThenRecord(const std::string& bytes, Recorded& rec)
{
    return [bytes, &rec](BackendStream& s)
    {
        s.write(bytes);
        char type;
        std::string body;
        while (s.readMessage(&type, &body, 300))
            rec.add(type, body);
    };
}

// A login as u/secret without TLS; `changes` replace options of the same name (an empty value drops the option).
Pairs plainLogin(const LoopbackServer& server, const Pairs& changes = {})
{
    return withChanges({{"host", "127.0.0.1"},
                        {"port", server.portText()},
                        {"user", "u"},
                        {"password", "secret"},
                        {"sslmode", "disable"}},
                       changes);
}

// Salt and nonce each follow their own length word and have no terminator. For "sa" and "non" the
// body is 4 + 4 + 4 + 2 + 4 + 3 = 21 bytes.
std::string digestRequest(int algorithm, const std::string& salt, const std::string& nonce)
{
    return message('R', Body()
                            .i32(13)
                            .i32(algorithm)
                            .i32(static_cast<int32_t>(salt.size()))
                            .raw(salt)
                            .i32(static_cast<int32_t>(nonce.size()))
                            .raw(nonce));
}

// The same script serves two logins with a fixed salt and server nonce, so the client's nonce is
// the one input that can differ between the two answers.
TEST(SaltedDigest, AnswerCarriesTheDigestAndAFreshClientNonce)
{
    Recorded rec;
    std::function<void(BackendStream&)> script = [&rec](BackendStream& s)
    {
        s.write(digestRequest(0, "sa", "non"));
        char type;
        std::string body;
        // The login is completed only once an answer has arrived, so CONNECTION_OK below implies
        // that the client replied to the digest request.
        if (s.readMessage(&type, &body))
        {
            rec.add(type, body);
            s.write(loginOk());
        }
    };
    LoopbackServer server(scripted({script}), 2);
    for (int i = 0; i < 2; i++)
    {
        pg_conn* conn = connectWith(plainLogin(server));
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        EXPECT_TRUE(conn->password_needed);
        PQfinish(conn);
    }
    std::lock_guard<std::mutex> g(rec.lock);
    ASSERT_EQ(rec.messages.size(), 2u);
    std::string nonces[2];
    for (int i = 0; i < 2; i++)
    {
        const FrontendMessage& m = rec.messages[static_cast<size_t>(i)];
        EXPECT_EQ(m.type, 'd');
        // The layout is digest length at 0, digest at 4, nonce length at 36 and nonce at 40, which
        // makes 4 + 32 + 4 + 16 = 56.
        ASSERT_EQ(m.body.size(), 56u); // length word 60
        EXPECT_EQ(readInt(m.body, 0), 32);
        EXPECT_EQ(readInt(m.body, 36), 16);
        nonces[i] = m.body.substr(40, 16);
        // The inner hash covers password and then salt. The outer one covers its 32 raw bytes, the
        // server's nonce and the client's nonce, in that order.
        EXPECT_EQ(m.body.substr(4, 32), sha256(sha256("secretsa") + "non" + nonces[i]));
    }
    EXPECT_NE(nonces[0], nonces[1]);
}

// The last case asks for algorithm 1 without a password and expects the password error, which pins
// that a missing password is reported before an unsupported algorithm.
TEST(SaltedDigest, Refusals)
{
    // The unsupported-algorithm cases expect this line after their own, so the exact comparison
    // below covers both lines and their order.
    const std::string sendingFailed = "fe_sendauth: error sending password authentication\n";
    struct Case
    {
        std::string request;
        bool replaced; // the text replaces everything before it (no host prefix)
        std::string text;
        Pairs extra;
    } cases[] = {
        {digestRequest(1, "sa", "non"), true, "Scrypt authentication not supported\n" + sendingFailed, {}},
        {digestRequest(2, "sa", "non"), true, "Argon2 authentication not supported\n" + sendingFailed, {}},
        {digestRequest(5, "sa", "non"), false, sendingFailed, {}},                          // unknown algorithm
        {message('R', Body().i32(13).i32(0).i32(100).raw("sa")), false, sendingFailed, {}}, // salt beyond the payload
        {message('R', Body().i32(13).i32(0).i32(2).raw("sa").i32(-1)), false, sendingFailed, {}}, // negative length
        {message('R', Body().i32(13).i32(0)), false, sendingFailed, {}},                          // payload ends early
        {digestRequest(1, "sa", "non"), false, "fe_sendauth: no password supplied\n", {{"password", ""}}},
    };
    for (const Case& c : cases)
    {
        Recorded rec;
        LoopbackServer server(scripted({sendThenRecord(c.request, rec)}));
        pg_conn* conn = connectWith(plainLogin(server, c.extra));
        EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
        EXPECT_EQ(std::string(PQerrorMessage(conn)), (c.replaced ? "" : hostPrefix(server.port())) + c.text) << c.text;
        PQfinish(conn);
    }
}

TEST(Md5Password, AnswerIsTheSaltedDoubleDigest)
{
    Recorded rec;
    std::function<void(BackendStream&)> script = [&rec](BackendStream& s)
    {
        // The salt has no zero byte on purpose: the literal becomes a std::string through its NUL
        // terminator, so a zero inside would cut the salt short.
        s.write(message('R', Body().i32(5).raw("\x01\x02\x03\x04")));
        char type;
        std::string body;
        if (s.readMessage(&type, &body))
        {
            rec.add(type, body);
            s.write(loginOk());
        }
    };
    LoopbackServer server(scripted({script}));
    pg_conn* conn = connectWith(plainLogin(server));
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PQfinish(conn);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].type, 'p');
    // The user name "u" salts the inner digest and the four request bytes salt the outer one. The
    // body is "md5", 32 hex digits and a NUL, 36 bytes in all.
    EXPECT_EQ(rec.messages[0].body, "md5" + md5Hex(md5Hex("secretu") + "\x01\x02\x03\x04") + std::string(1, '\0'));
}

// With channel_binding "require" only SASL may be answered: the refusal comes before anything is sent.
TEST(ChannelBinding, RequiredRefusesEveryOtherRequest)
{
    const std::string notSupported = "channel binding required but not supported by server's authentication request\n";
    struct Case
    {
        std::string request;
        std::string text;
    } cases[] = {
        {authRequest(3), notSupported},
        {message('R', Body().i32(5).raw("salt")), notSupported},
        {digestRequest(0, "sa", "non"), notSupported},
        {authRequest(14), notSupported},
        {authRequest(7), notSupported},
        {loginOk(), "channel binding required, but server authenticated client without channel binding\n"}, // no SASL
    };
    for (const Case& c : cases)
    {
        Recorded rec;
        LoopbackServer server(scripted({sendThenRecord(c.request, rec)}));
        // A password and a token are both supplied, so no request can fail for want of a
        // credential; the expected text has to come from the channel-binding rule.
        pg_conn* conn = connectWith(plainLogin(server, {{"channel_binding", "require"}, {"aad_token", "t"}}));
        EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
        EXPECT_EQ(std::string(PQerrorMessage(conn)), hostPrefix(server.port()) + c.text) << c.text;
        PQfinish(conn);
        // The server is still in scope here and its handler may still be recording, so the
        // messages are read under the lock.
        std::lock_guard<std::mutex> g(rec.lock);
        // An 'X' (terminate) message is allowed, because the client may say goodbye when it gives
        // up. Offset 5 is the request code, after the type byte and the four-byte length word.
        for (const FrontendMessage& m : rec.messages)
            EXPECT_EQ(m.type, 'X') << "sent an answer to " << readInt(c.request, 5);
    }
}

// The aliases below reuse this fixture under other suite names. googletest runs the suite set-up
// and tear-down once for each suite name, so the certificate and context are made anew for each
// suite and shared by the tests inside it.
class TlsBackend : public ::testing::Test
{
protected:
    // The order matters: the CA issues the certificate, and the server context is built from that
    // certificate.
    static void SetUpTestSuite()
    {
        s_ca = new TestCa();
        s_cert = new TestCertificate(s_ca->issue("localhost", {"DNS:localhost"}));
        s_ctx = new TlsServerContext({*s_cert, "", "", false, ""});
    }
    // Deletes in the reverse order of creation, so that nothing outlives what it was made from.
    static void TearDownTestSuite()
    {
        delete s_ctx;
        delete s_cert;
        delete s_ca;
    }
    // These are static because googletest creates a new fixture object for each test, while the
    // objects have to last for the whole suite.
    static TestCa* s_ca;
    static TestCertificate* s_cert;
    static TlsServerContext* s_ctx;
};
TestCa* TlsBackend::s_ca = nullptr;
TestCertificate* TlsBackend::s_cert = nullptr;
TlsServerContext* TlsBackend::s_ctx = nullptr;

using IdentityToken = TlsBackend;

TEST_F(IdentityToken, SentOnlyOverTls)
{
    // The length is chosen so that the length word is easy to check: 20 characters and a NUL plus
    // the word's own 4 bytes give 25.
    const std::string token(20, 'k');
    {
        Recorded rec;
        std::function<void(BackendStream&)> script = [&rec](BackendStream& s)
        {
            s.write(authRequest(14));
            char type;
            std::string body;
            if (s.readMessage(&type, &body))
            {
                rec.add(type, body);
                s.write(loginOk());
            }
        };
        LoopbackServer server(scripted({script, s_ctx}));
        pg_conn* conn =
            connectWith(plainLogin(server, {{"sslmode", "require"}, {"aad_token", token}, {"password", ""}}));
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        // A token request must not mark the connection as needing a password, unlike the salted
        // digest, where the same flag is expected to be set.
        EXPECT_FALSE(conn->password_needed);
        PQfinish(conn);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].type, 'i');
        EXPECT_EQ(rec.messages[0].body.size() + 4, 25u); // length word: 4 + 20 + 1
        EXPECT_EQ(rec.messages[0].body, token + std::string(1, '\0'));
    }
    struct Case
    {
        Pairs extra;
        const char* text; // the whole error text: both replace what was there
    } cases[] = {
        {{{"sslmode", "require"}}, "fe_sendauth: no AzureAD token supplied\n"},
        {{{"sslmode", "require"}, {"aad_token", ""}}, "fe_sendauth: no AzureAD token supplied\n"},
        {{{"sslmode", "disable"}, {"aad_token", token}},
         "fe_sendauth: identity-provider token authentication requires an SSL connection\n"},
    };
    for (const Case& c : cases)
    {
        Recorded rec;
        // The backend has a TLS context in every case, also for sslmode "disable", so the missing
        // encryption there is the client's choice and not a limit of the server.
        LoopbackServer server(scripted({sendThenRecord(authRequest(14), rec), s_ctx}));
        pg_conn* conn = connectWith(plainLogin(server, c.extra));
        EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
        EXPECT_EQ(std::string(PQerrorMessage(conn)), c.text);
        PQfinish(conn);
        std::lock_guard<std::mutex> g(rec.lock);
        // Other messages, such as a terminate, may be recorded; what must not appear is an 'i',
        // the type that carries the token.
        for (const FrontendMessage& m : rec.messages)
            EXPECT_NE(m.type, 'i');
    }
}

// A message that carried a password, an MD5 answer, a salted digest or a token leaves no copy in the output
// buffer once it has gone.
TEST_F(TlsBackend, SecretAnswersAreWipedFromTheOutputBuffer)
{
    struct Case
    {
        const char* what;
        std::string request;
        Pairs changes;
        bool tls;
    } cases[] = {
        {"password", authRequest(3), {}, false},
        {"MD5 answer", message('R', Body().i32(5).raw("\x01\x02\x03\x04")), {}, false},
        {"salted digest", digestRequest(0, "sa", "non"), {}, false},
        {"token", authRequest(14), {{"sslmode", "require"}, {"aad_token", std::string(40, 'k')}}, true},
    };
    for (const Case& c : cases)
    {
        Recorded rec;
        // Capturing `c` and `rec` by reference works because both outlive the server, which is
        // destroyed at the end of each loop pass.
        std::function<void(BackendStream&)> script = [&rec, &c](BackendStream& s)
        {
            s.write(c.request);
            char type;
            std::string body;
            if (s.readMessage(&type, &body))
            {
                rec.add(type, body);
                s.write(loginOk());
            }
        };
        LoopbackServer server(scripted({script, c.tls ? s_ctx : nullptr}));
        pg_conn* conn = connectWith(plainLogin(server, c.changes));
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << c.what << ": " << PQerrorMessage(conn);
        {
            // The check has to come before PQfinish, which releases the connection together with
            // its buffer.
            std::lock_guard<std::mutex> g(rec.lock);
            ASSERT_EQ(rec.messages.size(), 1u) << c.what;
            const std::string& sent = rec.messages[0].body;
            // The whole allocated buffer is copied, not just the bytes still waiting to be sent,
            // since a leftover secret would lie in the part already counted as sent.
            std::string buffer(conn->outBuffer, static_cast<size_t>(conn->outBufSize));
            // The search text is the body exactly as the backend received it, so the test needs no
            // knowledge of how each kind of answer is computed.
            EXPECT_EQ(buffer.find(sent), std::string::npos) << c.what << " left in the output buffer";
        }
        PQfinish(conn);
    }
}

// The server side of SCRAM-SHA-256, from RFC 5802 and RFC 7677 directly (PBKDF2 is the Hi function).
struct ScramServer
{
    // The names are offered in this order, which lets a test check whether the order affects the
    // client's choice.
    std::vector<std::string> mechanisms{"SCRAM-SHA-256"};
    // Used byte for byte, with no SASLprep on this side. A test whose client password changes in
    // preparation must put the prepared form here.
    std::string password = "pencil";
    std::string certHash; // tls-server-end-point data of the server certificate, for PLUS
    // Optional rewrites of the messages the server sends (given the correct message).
    std::function<std::string(const std::string&)> serverFirst;
    std::function<std::string(const std::string&)> serverFinal;
    // 12 marks the final SASL message and 11 a continuation; a test can set 11 to send the final
    // data under the other code.
    int finalCode = 12;

    // What the server saw.
    struct Seen
    {
        // `gs2` is the header without its closing commas, while `channelBinding` is the decoded
        // "c=" value. `proofValid` stays false when the exchange stops before a client proof
        // arrives.
        std::string mechanism, gs2, channelBinding;
        bool proofValid = false;
    };
    // Shared pointers let the copy of this struct held by the handler and the test's own object
    // use one lock and one record. They also keep the struct copyable, which a plain mutex member
    // would prevent.
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();

    // Each name ends with a NUL, and an empty name closes the list. "SCRAM-SHA-256" alone gives 13
    // + 1 + 1 = 15 bytes.
    std::string mechanismList() const
    {
        std::string out;
        for (const std::string& m : mechanisms)
            out += m + std::string(1, '\0');
        return out + std::string(1, '\0');
    }

    // Plays one exchange: offer the mechanisms, read the client's first message, send salt and
    // nonce, read the proof, check it and answer with the server signature. A missing reply, or
    // one that is not of type 'p', ends it early, which is how a client that gives up shows here.
    // The method can be const because results go through the shared pointers.
    void run(BackendStream& s) const
    {
        s.write(message('R', Body().i32(10).raw(mechanismList())));
        char type;
        std::string body;
        if (!s.readMessage(&type, &body) || type != 'p')
            return;
        // Building from c_str() stops at the first NUL, which leaves just the mechanism name from
        // the front of the body.
        std::string mechanism(body.c_str());
        // Skips the name, its NUL and the four-byte length of the data: 13 + 5 = 18 for
        // "SCRAM-SHA-256".
        std::string clientFirst = body.substr(mechanism.size() + 5);
        // Separates the GS2 header from the bare message that is signed later. For "n,,n=,r=abc"
        // bareAt is 3, gs2 is "n", bare is "n=,r=abc" and the nonce is "abc".
        size_t bareAt = clientFirst.find(",,") + 2;
        std::string gs2 = clientFirst.substr(0, bareAt - 2);
        std::string bare = clientFirst.substr(bareAt);
        // Takes everything up to the end, so the nonce must be the last attribute of the client's
        // first message.
        std::string clientNonce = bare.substr(bare.find("r=") + 2);
        {
            std::lock_guard<std::mutex> g(*lock);
            seen->mechanism = mechanism;
            seen->gs2 = gs2;
        }
        const std::string salt = "0123456789abcdef";
        const int iterations = 4096;
        // The combined nonce must begin with the client's own; a first message that breaks this is
        // refused as a nonce mismatch.
        std::string nonce = clientNonce + "server-part";
        std::string first = "r=" + nonce + ",s=" + base64(salt) + ",i=" + std::to_string(iterations);
        // The rewritten text is kept because both sides sign what was really sent. Signing `first`
        // instead would make the proof check fail as soon as a test adds an extension.
        std::string sentFirst = serverFirst ? serverFirst(first) : first;
        s.write(message('R', Body().i32(11).raw(sentFirst)));
        if (!s.readMessage(&type, &body) || type != 'p')
            return;
        std::string clientFinal = body;
        // The proof signs everything before it, so it is cut off at the last ",p=" and the rest is
        // kept unchanged for the signature.
        size_t proofAt = clientFinal.rfind(",p=");
        std::string withoutProof = clientFinal.substr(0, proofAt);
        std::string proof = unbase64(clientFinal.substr(proofAt + 3));
        // Drops "c=" and stops before the nonce. In "c=biws,r=abc" the ",r=" is at 6, so 6 - 2 = 4
        // characters are taken and "biws" decodes to "n,,".
        std::string cbind = unbase64(withoutProof.substr(2, withoutProof.find(",r=") - 2));

        unsigned char saltedRaw[32];
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), 32, saltedRaw);
        std::string salted(reinterpret_cast<char*>(saltedRaw), 32);
        // Both sides must join the same three texts with commas, byte for byte: the client's bare
        // first message, the server's first message and the client's final message without its
        // proof.
        std::string authMessage = bare + "," + sentFirst + "," + withoutProof;
        std::string storedKey = sha256(hmac256(salted, "Client Key"));
        std::string signature = hmac256(storedKey, authMessage);
        // The proof is the client key XORed with the signature, so a second XOR gives the key
        // back. Its hash must equal the stored key, which proves the password without it being
        // sent.
        std::string clientKey = proof;
        for (size_t i = 0; i < clientKey.size() && i < signature.size(); i++)
            clientKey[i] = static_cast<char>(clientKey[i] ^ signature[i]);
        // The size test is needed because the loop above also stops quietly on a proof that is too
        // short.
        bool valid = proof.size() == 32 && sha256(clientKey) == storedKey;
        {
            std::lock_guard<std::mutex> g(*lock);
            seen->channelBinding = cbind;
            seen->proofValid = valid;
        }
        // Made with a different key over the same text, so that the client can check the server in
        // turn. It is sent even when the proof was wrong.
        std::string final = "v=" + base64(hmac256(hmac256(salted, "Server Key"), authMessage));
        s.write(message('R', Body().i32(finalCode).raw(serverFinal ? serverFinal(final) : final)));
        // Login completes only after a valid proof, so a successful connection in these tests also
        // means that the proof was accepted.
        if (valid)
            s.write(loginOk());
    }
};

// The handler gets a copy, so rewrites, password and mechanisms must be set before this call.
// Later changes to the caller's fields are not seen, though `seen` and `lock` remain shared.
LoopbackServer::Handler scramBackend(const ScramServer& scram, const TlsServerContext* tls = nullptr)
{
    return scripted({[scram](BackendStream& s) { scram.run(s); }, tls});
}

TEST(Scram, LogsInWithThePreparedPassword)
{
    struct Case
    {
        // The server password is the form the client should end up using: for the soft-hyphen case
        // it is "IX", without the two bytes of that character.
        std::string clientPassword, serverPassword;
        const char* pins;
    } cases[] = {
        {"pencil", "pencil", "plain ASCII password"},
        {"I\xC2\xADX", "IX", "SASLprep maps the soft hyphen to nothing"},
        {"\xC3\xA9\x07", "\xC3\xA9\x07", "a password SASLprep refuses is used as it is"},
    };
    for (const Case& c : cases)
    {
        ScramServer scram;
        scram.password = c.serverPassword;
        LoopbackServer server(scramBackend(scram));
        pg_conn* conn = connectWith(plainLogin(server, {{"password", c.clientPassword}}));
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << c.pins << ": " << PQerrorMessage(conn);
        PQfinish(conn);
        std::lock_guard<std::mutex> g(*scram.lock);
        EXPECT_TRUE(scram.seen->proofValid) << c.pins;
        EXPECT_EQ(scram.seen->mechanism, "SCRAM-SHA-256");
        EXPECT_EQ(scram.seen->gs2, "n"); // no TLS: the client cannot bind
        // The client repeats its GS2 header here, with both commas; nothing follows because there
        // is no channel-binding data.
        EXPECT_EQ(scram.seen->channelBinding, "n,,");
    }
}

// In the cases that rewrite only the final message the proof is valid and the server goes on to
// send a complete login. The connection must still fail, which shows that the client itself
// enforces the server's signature.
TEST(Scram, ServerMessagesThatEndTheExchange)
{
    struct Case
    {
        // A null rewrite keeps the correct message. The two bad signatures differ in length: 43
        // letters and a '=' decode to 32 bytes and reach the comparison, while 8 characters with
        // one '=' decode to 5 and are refused as malformed.
        std::function<std::string(const std::string&)> first, final;
        int finalCode;
        std::string text;
    } cases[] = {
        {[](const std::string&) { return std::string("r=other,s=c2FsdA==,i=4096"); }, nullptr, 12,
         "invalid SCRAM response (nonce mismatch)\n"},
        {[](const std::string& m) { return m.substr(0, m.find(",s=")) + ",s=!!!!,i=4096"; }, nullptr, 12,
         "malformed SCRAM message (invalid salt)\n"},
        {[](const std::string& m) { return m.substr(0, m.find(",i=")) + ",i=0"; }, nullptr, 12,
         "malformed SCRAM message (invalid iteration count)\n"},
        {[](const std::string& m) { return m.substr(0, m.find(",i=")) + ",i=12x"; }, nullptr, 12,
         "malformed SCRAM message (invalid iteration count)\n"},
        {[](const std::string& m) { return m.substr(0, m.find(",s=")) + ",i=4096"; }, nullptr, 12,
         "malformed SCRAM message (attribute \"s\" expected)\n"},
        {[](const std::string& m) { return "r" + m.substr(2); }, nullptr, 12,
         "malformed SCRAM message (expected character \"=\" for attribute \"r\")\n"},
        {[](const std::string& m) { return m + std::string(1, '\0') + "x"; }, nullptr, 12,
         "malformed SCRAM message (length mismatch)\n"},
        {[](const std::string&) { return std::string(); }, nullptr, 12, "malformed SCRAM message (empty message)\n"},
        {nullptr, [](const std::string&) { return std::string("e=invalid-proof"); }, 12,
         "error received from server in SCRAM exchange: invalid-proof\n"},
        {nullptr, [](const std::string&) { return "v=" + std::string(43, 'A') + "="; }, 12,
         "incorrect server signature\n"},
        {nullptr, [](const std::string&) { return std::string("v=c2hvcnQ="); }, 12,
         "malformed SCRAM message (invalid server signature)\n"},
        {nullptr, [](const std::string&) { return std::string("x=1"); }, 12,
         "malformed SCRAM message (attribute \"v\" expected)\n"},
    };
    for (const Case& c : cases)
    {
        ScramServer scram;
        scram.serverFirst = c.first;
        scram.serverFinal = c.final;
        scram.finalCode = c.finalCode;
        LoopbackServer server(scramBackend(scram));
        pg_conn* conn = connectWith(plainLogin(server, {{"password", "pencil"}}));
        EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
        EXPECT_EQ(std::string(PQerrorMessage(conn)), hostPrefix(server.port()) + c.text);
        PQfinish(conn);
    }
}

// A final message sent with the continue code still ends the exchange; text after the iteration count is only noted.
TEST(Scram, TolerantEndings)
{
    ScramServer scram;
    // The added attribute becomes part of the text both sides sign, so this login also checks that
    // the client signs the message as received, extension included.
    scram.serverFirst = [](const std::string& m) { return m + ",x=extension"; };
    scram.finalCode = 11;
    LoopbackServer server(scramBackend(scram));
    pg_conn* conn = connectWith(plainLogin(server, {{"password", "pencil"}}));
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PQfinish(conn);
}

TEST(Scram, RequestsOutOfTurn)
{
    // The NULs are appended as characters, since a literal would end at the first one. The second
    // NUL is the empty name that closes the list.
    const std::string plainList = std::string("SCRAM-SHA-256") + '\0' + '\0';
    struct Case
    {
        std::function<void(BackendStream&)> script;
        Pairs extra;
        std::string text;
    } cases[] = {
        {[](BackendStream& s) { s.write(message('R', Body().i32(11).raw("r=x,s=eA==,i=1"))); },
         {},
         "fe_sendauth: invalid authentication request from server: AUTH_REQ_SASL_CONT without AUTH_REQ_SASL\n"},
        {[](BackendStream& s) { s.write(message('R', Body().i32(12).raw("v=x"))); },
         {},
         "fe_sendauth: invalid authentication request from server: AUTH_REQ_SASL_CONT without AUTH_REQ_SASL\n"},
        {[plainList](BackendStream& s)
         {
             s.write(message('R', Body().i32(10).raw(plainList)));
             char type;
             std::string body;
             // Waits for the client's first SASL message, so that the repeated request arrives
             // when an exchange is already under way.
             s.readMessage(&type, &body);
             s.write(message('R', Body().i32(10).raw(plainList)));
         },
         {},
         "duplicate SASL authentication request\n"},
        {[plainList](BackendStream& s)
         {
             s.write(message('R', Body().i32(10).raw(plainList)));
             char type;
             std::string body;
             s.readMessage(&type, &body);
             // Extending the client's real nonce makes this a server-first message that passes the
             // nonce check. What is wrong is its code: 12 announces the end while the client still
             // has its proof to send.
             std::string nonce = body.substr(body.find("r=") + 2);
             s.write(message('R', Body().i32(12).raw("r=" + nonce + "x,s=eA==,i=1")));
         },
         {},
         "AuthenticationSASLFinal received from server, but SASL authentication was not completed\n"},
        {[](BackendStream& s)
         {
             // Plain SCRAM-SHA-256 is offered as well, yet the client must refuse and not fall
             // back to it.
             s.write(message(
                 'R', Body().i32(10).raw(std::string("SCRAM-SHA-256-PLUS") + '\0' + "SCRAM-SHA-256" + '\0' + '\0')));
         },
         {},
         "server offered SCRAM-SHA-256-PLUS authentication over a non-SSL connection\n"},
        {[](BackendStream& s) { s.write(message('R', Body().i32(10).raw(std::string("OTHER") + '\0' + '\0'))); },
         {},
         "none of the server's SASL authentication mechanisms are supported\n"},
        {[](BackendStream& s) { s.write(message('R', Body().i32(10).raw("SCRAM-SHA-256"))); },
         {},
         "fe_sendauth: invalid authentication request from server: invalid list of authentication mechanisms\n"},
        {[plainList](BackendStream& s) { s.write(message('R', Body().i32(10).raw(plainList))); },
         {{"channel_binding", "require"}},
         "channel binding required, but SSL not in use\n"},
        {[plainList](BackendStream& s) { s.write(message('R', Body().i32(10).raw(plainList))); },
         {{"password", ""}},
         "fe_sendauth: no password supplied\n"},
    };
    for (const Case& c : cases)
    {
        // No TLS context is given and plainLogin turns TLS off, so the channel-binding cases here
        // fail for lack of an encrypted connection.
        LoopbackServer server(scripted({c.script}));
        pg_conn* conn = connectWith(plainLogin(server, c.extra));
        EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
        EXPECT_EQ(std::string(PQerrorMessage(conn)), hostPrefix(server.port()) + c.text);
        PQfinish(conn);
    }
}

using ScramOverTls = TlsBackend;

// Which mechanism and GS2 header the client picks over TLS, and the channel-binding data it proves.
TEST_F(ScramOverTls, MechanismChoiceAndChannelBinding)
{
    struct Case
    {
        // The first two cases list the names in opposite orders and expect the same choice, so the
        // client's preference decides and not the server's order.
        std::vector<std::string> offered;
        const char* channelBinding;
        const char* mechanism; // null: the login fails with `text`
        const char* gs2;
        const char* text;
    } cases[] = {
        {{"SCRAM-SHA-256-PLUS", "SCRAM-SHA-256"}, "require", "SCRAM-SHA-256-PLUS", "p=tls-server-end-point", nullptr},
        {{"SCRAM-SHA-256", "SCRAM-SHA-256-PLUS"}, "prefer", "SCRAM-SHA-256-PLUS", "p=tls-server-end-point", nullptr},
        {{"SCRAM-SHA-256-PLUS", "SCRAM-SHA-256"}, "disable", "SCRAM-SHA-256", "n", nullptr},
        {{"SCRAM-SHA-256"}, "prefer", "SCRAM-SHA-256", "y", nullptr}, // could bind, server cannot
        {{"SCRAM-SHA-256"},
         "require",
         nullptr,
         nullptr,
         "channel binding is required, but server did not offer an authentication method that supports channel "
         "binding\n"},
    };
    for (const Case& c : cases)
    {
        ScramServer scram;
        scram.mechanisms = c.offered;
        LoopbackServer server(scramBackend(scram, s_ctx));
        pg_conn* conn = connectWith(plainLogin(
            server, {{"sslmode", "require"}, {"channel_binding", c.channelBinding}, {"password", "pencil"}}));
        // The refusal comes before the client picks a mechanism, so there is no exchange to
        // inspect and `seen` is left alone.
        if (c.mechanism == nullptr)
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
            EXPECT_EQ(std::string(PQerrorMessage(conn)), hostPrefix(server.port()) + c.text);
            PQfinish(conn);
            continue;
        }
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << c.channelBinding << ": " << PQerrorMessage(conn);
        PQfinish(conn);
        std::lock_guard<std::mutex> g(*scram.lock);
        EXPECT_EQ(scram.seen->mechanism, c.mechanism) << c.channelBinding;
        EXPECT_EQ(scram.seen->gs2, c.gs2) << c.channelBinding;
        // The bound data starts with the GS2 header, so "y" must give "y,,". With PLUS the
        // certificate hash follows directly, which ties the login to this TLS server.
        std::string expectedCbind = std::string(c.gs2) + ",,";
        if (std::string(c.gs2) == "p=tls-server-end-point")
            expectedCbind += s_cert->sha256; // the hash of an ECDSA-with-SHA-256 certificate is its SHA-256
        EXPECT_EQ(scram.seen->channelBinding, expectedCbind) << c.channelBinding;
        // The "c=" value is part of the signed text, so a valid proof also covers the
        // channel-binding data checked above.
        EXPECT_TRUE(scram.seen->proofValid);
    }
}
} // namespace
