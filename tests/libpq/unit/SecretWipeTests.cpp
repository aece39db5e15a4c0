// Memory that held a secret is overwritten with zeros before it goes back to the allocator. This suite supplies
// its own pqReleaseWipedBlock (the library's is weak), which notes every block it gets and whether the block is
// all zero: the tests below check the releases of each kind of secret, and every other test of the suite fails
// when it released a secret that was not wiped.
#include "libpq/pq_auth_scram.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_option_files.h"
#include "libpq/pq_options.h"
#include "libpq/pq_proxy.h"
#include "libpq/pq_secret.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/TlsTestServer.h"
#include "libpq/support/WireBuilder.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using namespace LibpqTest;

struct Release
{
    const void* block;
    size_t len;
    bool zero;
};

std::mutex g_lock;
std::vector<Release>* g_recording = nullptr; // the releases a test watches, when it watches
size_t g_unwiped = 0;                        // blocks that arrived with a byte left, over the whole run

// Notes the releases that happen while it lives.
class WatchReleases
{
public:
    WatchReleases()
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_recording = &m_releases;
    }
    ~WatchReleases()
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_recording = nullptr;
    }
    std::vector<Release> releases() const
    {
        std::lock_guard<std::mutex> g(g_lock);
        return m_releases;
    }
    // The latest release of this address (an earlier block may have lived there), or null.
    const Release* of(const void* block) const
    {
        std::lock_guard<std::mutex> g(g_lock);
        for (auto r = m_releases.rbegin(); r != m_releases.rend(); ++r)
        {
            if (r->block == block)
                return &*r;
        }
        return nullptr;
    }

private:
    std::vector<Release> m_releases;
};

// Fails the run when any test released a secret that was not wiped.
class EveryReleaseWiped : public ::testing::Environment
{
public:
    void TearDown() override { EXPECT_EQ(g_unwiped, 0u) << "secret blocks released without being wiped"; }
};
[[maybe_unused]] const auto* g_environment = ::testing::AddGlobalTestEnvironment(new EveryReleaseWiped);

// Expects `block` to have been released wiped, `len` bytes long.
void expectWipedRelease(const WatchReleases& watch, const void* block, size_t len, const char* what)
{
    const Release* r = watch.of(block);
    ASSERT_NE(r, nullptr) << what << " was not released through the wipe";
    EXPECT_EQ(r->len, len) << what;
    EXPECT_TRUE(r->zero) << what;
}

void expectAllWiped(const WatchReleases& watch)
{
    for (const Release& r : watch.releases())
        EXPECT_TRUE(r.zero) << r.len << "-byte block";
}
} // namespace

void pqReleaseWipedBlock(void* block, size_t len)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    bool zero = std::all_of(bytes, bytes + len, [](unsigned char c) { return c == 0; });
    {
        std::lock_guard<std::mutex> g(g_lock);
        if (g_recording != nullptr)
            g_recording->push_back({block, len, zero});
        if (!zero)
            g_unwiped++;
    }
    free(block);
}

namespace
{
TEST(SecretRelease, TheWipeComesBeforeTheRelease)
{
    WatchReleases watch;
    void* block = malloc(64);
    memset(block, 'x', 64);
    pqFreeSecret(block, 64);
    expectWipedRelease(watch, block, 64, "a filled block");

    char* text = strdup("hunter2");
    pq_free_secret(text);
    expectWipedRelease(watch, text, 8, "a text with its terminator");
    pqFreeSecret(nullptr, 10);
    pq_free_secret(nullptr);
    EXPECT_EQ(watch.releases().size(), 2u);

    // The check itself sees a byte left behind.
    block = malloc(16);
    memset(block, 0, 16);
    static_cast<char*>(block)[15] = 1;
    pqReleaseWipedBlock(block, 16);
    ASSERT_EQ(watch.releases().size(), 3u);
    EXPECT_FALSE(watch.releases()[2].zero);
    std::lock_guard<std::mutex> g(g_lock);
    g_unwiped--;
}

TEST(SecretRelease, ConnectionSecretsGoWithTheConnection)
{
    CleanEnvironment env;
    const char* keys[] = {"host", "user", "password", "sslpassword", "proxycredentials", "aad_token", nullptr};
    const char* values[] = {"h", "u", "pw", "key pass", "user:secret", "token", nullptr};
    PQExpBufferData err;
    initPQExpBuffer(&err);
    PQconninfoOption* options = conninfo_array_parse(keys, values, &err, false, 0);
    ASSERT_NE(options, nullptr) << err.data;
    pg_conn* conn = makeEmptyPGconn();
    ASSERT_TRUE(fillPGconn(conn, options));
    PQconninfoFree(options);
    termPQExpBuffer(&err);
    struct Field
    {
        const char* name;
        const void* block;
        size_t len;
    } fields[] = {{"password", conn->password, 3},
                  {"sslpassword", conn->sslpassword, 9},
                  {"proxycredentials", conn->proxycredentials, 12},
                  {"aad_token", conn->aad_token, 6}};
    {
        WatchReleases watch;
        PQfinish(conn);
        for (const Field& f : fields)
            expectWipedRelease(watch, f.block, f.len, f.name);
    }

    // A host entry's password from the password file.
    std::string passfile = env.writeFile("pgpass", "h:5432:u:u:from file\n");
    const char* fileKeys[] = {"host", "user", "passfile", nullptr};
    const char* fileValues[] = {"h", "u", passfile.c_str(), nullptr};
    initPQExpBuffer(&err);
    options = conninfo_array_parse(fileKeys, fileValues, &err, false, 0);
    conn = makeEmptyPGconn();
    ASSERT_TRUE(fillPGconn(conn, options));
    PQconninfoFree(options);
    termPQExpBuffer(&err);
    ASSERT_TRUE(connectOptions2(conn)) << PQerrorMessage(conn);
    ASSERT_STREQ(conn->connhost[0].password, "from file");
    const void* hostPassword = conn->connhost[0].password;
    WatchReleases watch;
    PQfinish(conn);
    expectWipedRelease(watch, hostPassword, 10, "the host entry's password");
}

TEST(SecretRelease, OptionListsAndConnectionTexts)
{
    struct Case
    {
        const char* text;
        const char* secrets[4]; // keywords whose values are secret
    } cases[] = {
        {"host=h password=pw sslpassword=kp proxycredentials=c aad_token=t",
         {"password", "sslpassword", "proxycredentials", "aad_token"}},
        {"postgresql://u:pw@h/d?aad_token=t&sslpassword=kp", {"password", "aad_token", "sslpassword", nullptr}},
    };
    for (const Case& c : cases)
    {
        WatchReleases watch;
        PQExpBufferData err;
        initPQExpBuffer(&err);
        PQconninfoOption* options = parse_connection_string(c.text, &err, false);
        ASSERT_NE(options, nullptr) << err.data;
        termPQExpBuffer(&err);
        // The parser's copy of the text held the password too.
        bool textReleased = false;
        for (const Release& r : watch.releases())
            textReleased = textReleased || r.len == strlen(c.text) + 1;
        EXPECT_TRUE(textReleased) << c.text;
        struct Value
        {
            const char* keyword;
            const void* block;
            size_t len;
        };
        std::vector<Value> values;
        for (const char* keyword : c.secrets)
        {
            const char* value = keyword != nullptr ? conninfo_getval(options, keyword) : nullptr;
            if (value != nullptr)
                values.push_back({keyword, value, strlen(value) + 1});
        }
        EXPECT_EQ(values.size(), c.secrets[3] != nullptr ? 4u : 3u) << c.text;
        PQconninfoFree(options);
        for (const Value& v : values)
            expectWipedRelease(watch, v.block, v.len, v.keyword);
        expectAllWiped(watch);
    }
}

TEST(SecretRelease, PasswordFileStorage)
{
    CleanEnvironment env;
    // A line longer than the first line storage, so that the storage grows while it holds the password.
    std::string filler(300, 'f');
    std::string path = env.writeFile("pgpass", "# " + filler + "\nh:5432:d:u:" + filler + "\\:\\\\tail:" + filler +
                                                   "\nh:*:*:*:other\n");
    WatchReleases watch;
    char* password = passwordFromFile("h", "5432", "d", "u", path.c_str(), nullptr);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(std::string(password), filler + ":\\tail");
    // The stream buffer, the line storage given up when it grew, and the last line storage.
    EXPECT_GE(watch.releases().size(), 3u);
    expectAllWiped(watch);
    // The copy is just the password's size: nothing of the line (the escaped password's last bytes among it) waits
    // behind its terminator, where the wipe of a text would not reach.
    EXPECT_LT(malloc_usable_size(password), strlen(password) + 1 + 32);
    pq_free_secret(password);
    expectWipedRelease(watch, password, filler.size() + 7, "the password copy");
}

TEST(SecretRelease, ServiceFileStorage)
{
    CleanEnvironment env;
    setenv("PGSERVICEFILE", env.writeFile("svc.conf", "[s]\nhost=h\npassword=hunter2\n").c_str(), 1);
    setenv("PGSYSCONFDIR", env.home().c_str(), 1); // no pg_service.conf there
    PQExpBufferData err;
    initPQExpBuffer(&err);
    PQconninfoOption* options = conninfo_init(&err);
    ASSERT_NE(options, nullptr);
    {
        WatchReleases watch;
        EXPECT_EQ(parseServiceInfo("s", options, &err), 0) << err.data;
        // The stream buffer the file was read through, wiped.
        const std::vector<Release> releases = watch.releases();
        EXPECT_EQ(std::count_if(releases.begin(), releases.end(), [](const Release& r) { return r.len == 4096; }), 1);
        expectAllWiped(watch);
    }
    const PQconninfoOption* password = conninfo_find(options, "password");
    ASSERT_TRUE(password != nullptr && password->val != nullptr);
    EXPECT_STREQ(password->val, "hunter2");
    termPQExpBuffer(&err);
    PQconninfoFree(options);
}

TEST(SecretRelease, ScramFinalMessage)
{
    // A server that takes SCRAM's first message, answers it with a valid server-first message and then reads the
    // client's final message (which holds the proof) before it goes away.
    std::string clientFinal;
    {
        LoopbackServer server(
            [&clientFinal](int fd)
            {
                BackendStream s(fd);
                if (s.startup(nullptr).empty())
                    return;
                s.write(message('R', Body().i32(10).raw(std::string("SCRAM-SHA-256") + '\0' + '\0')));
                char type;
                std::string body;
                if (!s.readMessage(&type, &body) || type != 'p')
                    return;
                const std::string nonce = body.substr(body.find("r=") + 2);
                s.write(message('R', Body().i32(11).raw("r=" + nonce + "server,s=MDEyMzQ1Njc4OWFiY2RlZg==,i=4096")));
                if (s.readMessage(&type, &body) && type == 'p')
                    clientFinal = body;
            });
        WatchReleases watch;
        pg_conn* conn = connectWith({{"host", "127.0.0.1"},
                                     {"port", server.portText()},
                                     {"user", "u"},
                                     {"password", "pencil"},
                                     {"sslmode", "disable"}});
        PQfinish(conn);
        ASSERT_NE(clientFinal.find(",p="), std::string::npos) << clientFinal;
        // The final message's storage went through the wipe: its text and terminator.
        const std::vector<Release> releases = watch.releases();
        EXPECT_GE(std::count_if(releases.begin(), releases.end(),
                                [&](const Release& r) { return r.len == clientFinal.size() + 1; }),
                  1);
        expectAllWiped(watch);
    }
}

TEST(SecretRelease, ProxyRequest)
{
    std::string request;
    {
        LoopbackServer proxy(
            [&request](int fd)
            {
                request = readHttpRequest(fd);
                writeAll(fd, "HTTP/1.1 200 OK\r\n\r\n");
            });
        int sock = socket(AF_INET, SOCK_STREAM, 0);
        struct sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(proxy.port()));
        PqProxyRequest req{"db.test", "5439", "Basic", "dXNlcjpzZWNyZXQ=", 5};
        PQExpBufferData err;
        initPQExpBuffer(&err);
        int sysErrno = 0;
        WatchReleases watch;
        EXPECT_EQ(pqProxyTunnel(sock, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr), req, &err, &sysErrno), 0)
            << err.data;
        ASSERT_EQ(watch.releases().size(), 1u);
        EXPECT_GE(watch.releases()[0].len, 100u);
        expectAllWiped(watch);
        close(sock);
        termPQExpBuffer(&err);
    }
    EXPECT_NE(request.find("Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n"), std::string::npos) << request;
}

TEST(SecretRelease, ScramState)
{
    SocketPairConn t;
    fe_scram_state* state = pg_fe_scram_init(t.conn, "pencil", SCRAM_SHA_256_NAME);
    ASSERT_NE(state, nullptr);
    char* output = nullptr;
    int outputlen = 0;
    bool done = false, success = false;
    pg_fe_scram_exchange(state, nullptr, -1, &output, &outputlen, &done, &success);
    free(output);
    WatchReleases watch;
    pg_fe_scram_free(state);
    const Release* r = watch.of(state);
    ASSERT_NE(r, nullptr) << "the state was not released through the wipe";
    EXPECT_TRUE(r->zero);
    // The prepared password goes the same way.
    EXPECT_GE(watch.releases().size(), 2u);
    expectAllWiped(watch);
}
} // namespace
