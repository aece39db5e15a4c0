// Connection options: keyword/value arrays, connection texts and URIs, defaults, the service file, the password
// file and the checks made before a socket is opened. Every test runs with the PG* variables cleared and HOME
// pointing to a fresh temporary directory.
#include "libpq/pq_conn.h"
#include "libpq/pq_conn_accessors.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_option_files.h"
#include "libpq/pq_options.h"
#include "libpq/pq_result.h"
#include "libpq/pq_secret.h"
#include "libpq/support/TestConnections.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using namespace LibpqTest;
using Settings = std::map<std::string, std::string>;

// GoogleTest builds a new fixture object for every test, so the environment is prepared before
// each body runs. Variables that a body sets stay in force until its end, and several tests build
// on that from one step to the next.
class Options : public ::testing::Test
{
protected:
    CleanEnvironment env;
};

// The options set by parsing (no defaults), as keyword -> value.
Settings parsed(PQconninfoOption* options)
{
    // An option without a value is left out, while one set to the empty text is kept as "". A null
    // list, the result of a failed parse, gives an empty map.
    Settings out;
    for (PQconninfoOption* o = options; o != nullptr && o->keyword != nullptr; o++)
    {
        if (o->val != nullptr)
            out[o->keyword] = o->val;
    }
    return out;
}

// Parses keyword/value arrays; null arrays end at the first null keyword.
struct ArrayParse
{
    Settings settings;
    std::string error;
    // True when the parser returned a list. It is kept apart from the error text so that the tests
    // can check that the two agree.
    bool ok = false;
};

// Turns the pairs into two parallel arrays and parses them. With expand, a connection text in the
// first dbname pair is taken apart; with defaults, options not given are filled from the service
// file, the environment and the table.
ArrayParse parseArrays(const std::vector<std::pair<const char*, const char*>>& pairs, bool expand,
                       bool defaults = false)
{
    std::vector<const char*> keys, values;
    for (const auto& p : pairs)
    {
        keys.push_back(p.first);
        values.push_back(p.second);
    }
    // Both arrays need the end mark. The parser gets no length and stops at the null keyword.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PQExpBufferData err;
    initPQExpBuffer(&err);
    PQconninfoOption* options = conninfo_array_parse(keys.data(), values.data(), &err, defaults, expand ? 1 : 0);
    ArrayParse out;
    out.ok = options != nullptr;
    // The settings and the error are copied into strings here, before the list and the buffer that
    // own the originals are released below.
    out.settings = parsed(options);
    out.error = err.data;
    PQconninfoFree(options);
    termPQExpBuffer(&err);
    return out;
}

ArrayParse parseText(const char* text)
{
    PQExpBufferData err;
    initPQExpBuffer(&err);
    // The last argument turns defaults off, so the map holds just what the text itself says and
    // can be compared as a whole.
    PQconninfoOption* options = parse_connection_string(text, &err, false);
    ArrayParse out;
    out.ok = options != nullptr;
    out.settings = parsed(options);
    out.error = err.data;
    PQconninfoFree(options);
    termPQExpBuffer(&err);
    return out;
}

TEST_F(Options, TableHasItsRowsAndFields)
{
    int n = 0;
    int withoutField = 0;
    // The table has no stored length; a row with a null keyword ends it.
    for (const PqOptionRow* r = PQ_CONNINFO_OPTIONS; r->keyword != nullptr; r++, n++)
    {
        // A negative offset marks an option that has no field of its own in the connection.
        if (r->connofs < 0)
            withoutField++;
    }
    // Adding or removing an option changes this count, the last index 49 and the end mark at 50
    // below, so they have to be updated together.
    EXPECT_EQ(n, 50);
    EXPECT_EQ(withoutField, 1); // service
    EXPECT_STREQ(PQ_CONNINFO_OPTIONS[0].keyword, "service");
    EXPECT_STREQ(PQ_CONNINFO_OPTIONS[49].keyword, "target_session_attrs");
    // The list handed to applications keeps the row order of the table, which is why fixed
    // positions can be tested. Its end mark follows the last of the 50 entries.
    PQconninfoOption* list = conninfo_init(nullptr);
    EXPECT_STREQ(list[2].keyword, "password");
    EXPECT_STREQ(list[2].dispchar, "*");
    EXPECT_EQ(list[31].dispsize, 16384); // aad_token
    EXPECT_EQ(list[50].keyword, nullptr);
    PQconninfoFree(list);
}

TEST_F(Options, ConnectionTexts)
{
    // In the URI with two hosts the port list is "5439,": the empty second entry keeps ports and
    // hosts in step. The position in the "[::1]x" message counts from 1: 13 characters of prefix
    // and 5 of address put the x at 19. In "it''s" the second quote closes the value, so 's' is
    // read as a new keyword.
    struct Case
    {
        const char* text;
        Settings expected; // empty with an error
        const char* error;
    } cases[] = {
        {"host=h port=5439 dbname=d", {{"host", "h"}, {"port", "5439"}, {"dbname", "d"}}, ""},
        {"  user = 'it''s'", {}, "missing \"=\" after \"'s'\" in connection info string\n"}, // a quote ends the value
        {"password='a b\\'c' user=x\\ y", {{"password", "a b'c"}, {"user", "x y"}}, ""},     // quoting and escapes
        {"host='unterminated", {}, "unterminated quoted string in connection info string\n"},
        {"nosuch=1", {}, "invalid connection option \"nosuch\"\n"},
        {"requiressl=1", {{"sslmode", "require"}}, ""}, // old keyword
        {"requiressl=0", {{"sslmode", "prefer"}}, ""},
        {"proxyhost=p proxyport=3128", {{"proxyhost", "p"}, {"proxyport", "3128"}}, ""}, // service options
        {"host", {}, "missing \"=\" after \"host\" in connection info string\n"},
        // URIs.
        {"postgresql://u:p%40ss@[::1]:5439,h2/db?ssl=true",
         {{"user", "u"},
          {"password", "p@ss"},
          {"host", "::1,h2"},
          {"port", "5439,"},
          {"dbname", "db"},
          {"sslmode", "require"}},
         ""},
        {"postgres://h", {{"host", "h"}}, ""},          // short prefix, no port
        {"postgresql:///d%62", {{"dbname", "db"}}, ""}, // no host, decoded name
        {"postgresql://h?application_name=a%20b&connect_timeout=5",
         {{"host", "h"}, {"application_name", "a b"}, {"connect_timeout", "5"}},
         ""},
        {"postgresql://[::1",
         {},
         "end of string reached when looking for matching \"]\" in IPv6 host address in URI: "
         "\"postgresql://[::1\"\n"},
        {"postgresql://[]/d", {}, "IPv6 host address may not be empty in URI: \"postgresql://[]/d\"\n"},
        {"postgresql://[::1]x",
         {},
         "unexpected character \"x\" at position 19 in URI (expected \":\" or \"/\"): "
         "\"postgresql://[::1]x\"\n"},
        {"postgresql://h?a=b=c", {}, "extra key/value separator \"=\" in URI query parameter: \"a\"\n"},
        {"postgresql://h?novalue", {}, "missing key/value separator \"=\" in URI query parameter: \"novalue\"\n"},
        {"postgresql://h?nosuch=1", {}, "invalid URI query parameter: \"nosuch\"\n"},
        {"postgresql://h/%zz", {}, "invalid percent-encoded token: \"%zz\"\n"},
        {"postgresql://h/a%00", {}, "forbidden value %00 in percent-encoded value: \"a%00\"\n"},
    };
    for (const Case& c : cases)
    {
        ArrayParse r = parseText(c.text);
        EXPECT_EQ(r.error, c.error) << c.text;
        // An error text and a returned list exclude each other: an empty message must come with
        // success and any message with failure.
        EXPECT_EQ(r.ok, c.error[0] == '\0') << c.text;
        if (r.ok)
        {
            EXPECT_EQ(r.settings, c.expected) << c.text;
        }
    }
    // An equals sign or a URI prefix makes a text a connection string. A plain name has neither,
    // so as a dbname value it stays a database name.
    EXPECT_TRUE(recognized_connection_string("a=b"));
    EXPECT_TRUE(recognized_connection_string("postgres://x"));
    EXPECT_FALSE(recognized_connection_string("plain_db_name"));
}

TEST_F(Options, KeywordArraysAndDbnameExpansion)
{
    // Later pairs replace earlier ones, and an expanded text counts as if its settings stood in
    // place of its pair. In the first row port goes from 1 to 5439 and then to 2, while host and
    // sslmode have no later rival and stay.
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> pairs;
        bool expand;
        Settings expected;
        const char* error;
    } cases[] = {
        // The connection text's settings sit at the position of its dbname pair.
        {{{"port", "1"}, {"dbname", "host=x port=5439 sslmode=require"}, {"port", "2"}},
         true,
         {{"host", "x"}, {"port", "2"}, {"sslmode", "require"}},
         ""},
        {{{"dbname", "host=x port=5439"}, {"port", "1"}}, true, {{"host", "x"}, {"port", "1"}}, ""},
        {{{"port", "1"}, {"dbname", "host=x port=5439"}}, true, {{"host", "x"}, {"port", "5439"}}, ""},
        // Without expansion, or for a later dbname pair, the value is a plain name.
        {{{"dbname", "host=x"}}, false, {{"dbname", "host=x"}}, ""},
        {{{"dbname", "first"}, {"dbname", "host=x"}}, true, {{"dbname", "host=x"}}, ""},
        // Empty and null values are skipped; unknown keywords fail.
        {{{"host", ""}, {"user", nullptr}, {"port", "7"}}, false, {{"port", "7"}}, ""},
        {{{"bogus", "1"}}, false, {}, "invalid connection option \"bogus\"\n"},
        {{{"dbname", "postgresql://[::1"}},
         true,
         {},
         "end of string reached when looking for matching \"]\" in IPv6 host address in URI: \"postgresql://[::1\"\n"},
    };
    for (const Case& c : cases)
    {
        ArrayParse r = parseArrays(c.pairs, c.expand);
        EXPECT_EQ(r.error, c.error) << c.pairs.size();
        if (c.error[0] == '\0')
        {
            // Settings are compared only for rows without an error, since a failed parse returns
            // no list to read them from.
            EXPECT_EQ(r.settings, c.expected) << c.pairs[0].second;
        }
    }
}

TEST_F(Options, DefaultsFromEnvironmentAndTable)
{
    // The last argument asks for defaults. One given option is enough to show that the others are
    // filled in around it.
    ArrayParse r = parseArrays({{"host", "h"}}, false, true);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.settings["min_tls"], "0");
    EXPECT_EQ(r.settings["server_protocol_version"], "0");
    EXPECT_EQ(r.settings["sslsni"], "1");
    EXPECT_EQ(r.settings["port"], "5432");
    EXPECT_EQ(r.settings["gssencmode"], "disable");
    EXPECT_EQ(r.settings["sslmode"], "prefer");
    EXPECT_EQ(r.settings["options"], "");
    EXPECT_FALSE(r.settings["user"].empty()); // the account's name

    // The old variable has no option of its own; the value 1 is turned into sslmode=require in
    // place of the table's "prefer".
    setenv("PGREQUIRESSL", "1", 1);
    EXPECT_EQ(parseArrays({}, false, true).settings["sslmode"], "require");
    // PGREQUIRESSL is still set at this point, so the result shows which of the two variables
    // takes precedence. Clearing it first would make the check empty.
    setenv("PGSSLMODE", "verify-ca", 1);
    EXPECT_EQ(parseArrays({}, false, true).settings["sslmode"], "verify-ca"); // PGSSLMODE wins
    setenv("PGPORT", "", 1);
    EXPECT_EQ(parseArrays({}, false, true).settings["port"], ""); // set, even empty, beats the default
}

TEST_F(Options, ServiceFile)
{
    // The wanted section stands between two others, so reading too early would give host=wrong and
    // reading too far would give port=1. The blanks around its header must be ignored.
    std::string file = env.writeFile("services.conf", "# comment\n"
                                                      "[other]\nhost=wrong\n"
                                                      "  [mysvc]  \n"
                                                      "host=svc-host\n"
                                                      "port=6000\n"
                                                      "[next]\nport=1\n");
    setenv("PGSERVICEFILE", file.c_str(), 1);
    // The port is given both here and in the file, with different values; the host comes from the
    // file alone. One parse thus shows the filling of a gap and the keeping of a given value.
    ArrayParse r = parseArrays({{"service", "mysvc"}, {"port", "7000"}}, false, true);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.settings["host"], "svc-host");
    EXPECT_EQ(r.settings["port"], "7000"); // a value already given wins over the file
}

TEST_F(Options, ServiceFileErrors)
{
    struct Case
    {
        const char* contents;
        const char* error;
    } cases[] = {
        {"[s]\nhost=h\nport=1\n", ""},
        {"[s]\nnoequals\n", "syntax error in service file, line 2\n"},
        {"[s]\nservice=x\n", "nested service specifications not supported in service file, line 2\n"},
        {"[s]\nbogus=1\n", "syntax error in service file \"FILE\", line 2\n"},
        {"[t]\nhost=h\n", "definition of service \"s\" not found\n"},
        {"[s]\nhost=h\n[s2]\nbogus=1\n", ""}, // the next section ends the wanted one
    };
    for (const Case& c : cases)
    {
        std::string file = env.writeFile("svc.conf", c.contents);
        setenv("PGSERVICEFILE", file.c_str(), 1);
        // When the user's file has no such section the search goes on in this directory. Pointing
        // it to the test's own home keeps a service file installed on the machine from changing
        // the result.
        setenv("PGSYSCONFDIR", env.home().c_str(), 1); // no pg_service.conf there
        ArrayParse r = parseArrays({{"service", "s"}}, false, true);
        std::string expected = c.error;
        // The search is case-sensitive, so the lowercase "service file" in the messages is not
        // touched. Rows without the mark are compared as they stand.
        size_t at = expected.find("FILE");
        if (at != std::string::npos)
            expected.replace(at, 4, file);
        EXPECT_EQ(r.error, expected) << c.contents;
        if (expected.empty())
        {
            EXPECT_EQ(r.settings["host"], "h") << c.contents;
        }
    }

    // The setting line has 1105 characters, "host=" and 1100 letters. It must be refused with its
    // line number, not cut and used in part.
    std::string longLine = "[s]\nhost=" + std::string(1100, 'h') + "\n";
    setenv("PGSERVICEFILE", env.writeFile("long.conf", longLine).c_str(), 1);
    EXPECT_EQ(parseArrays({{"service", "s"}}, false, true).error, "line 2 too long in service file\n");

    // Not found in the user's file, found in the system directory's.
    setenv("PGSERVICEFILE", env.writeFile("user.conf", "[other]\nport=1\n").c_str(), 1);
    // PGSYSCONFDIR still names the home directory from the loop above, and this file is what that
    // search now finds. The user's file must lack the section, since it is read first.
    env.writeFile("pg_service.conf", "[s]\nhost=from-sysconf\n");
    ArrayParse r = parseArrays({{"service", "s"}}, false, true);
    EXPECT_EQ(r.settings["host"], "from-sysconf") << r.error;
    // With no service keyword in the arrays, the variable names the service, and the same two
    // files are searched.
    setenv("PGSERVICE", "s", 1);
    EXPECT_EQ(parseArrays({}, false, true).settings["host"], "from-sysconf");
}

// Runs the option checks on a connection made from the pairs; returns the connection (finished by the caller).
pg_conn* checkedConn(const std::vector<std::pair<const char*, const char*>>& pairs, bool* ok)
{
    // The connection exists before any parsing, so its own error buffer can collect the messages
    // of all three steps and PQerrorMessage can read them later.
    pg_conn* conn = makeEmptyPGconn();
    std::vector<const char*> keys, values;
    for (const auto& p : pairs)
    {
        keys.push_back(p.first);
        values.push_back(p.second);
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // Parses with defaults and dbname expansion. The steps below run in order and stop at the
    // first failure: no list means nothing is copied into the connection, and a failed copy means
    // the checks do not run.
    PQconninfoOption* options = conninfo_array_parse(keys.data(), values.data(), &conn->errorMessage, true, 1);
    *ok = options != nullptr && fillPGconn(conn, options) && connectOptions2(conn);
    // The list ends here while callers go on reading the connection, so the connection must not
    // depend on strings that the list owns.
    PQconninfoFree(options);
    return conn;
}

TEST_F(Options, ChecksBeforeConnecting)
{
    // A single port serves all hosts, but a longer list must have one entry per host, and host
    // names must match the addresses in number. The protocol rows differ in whether a minimum is
    // given: TLSv1 as maximum passes with TLSv1 as minimum and fails against the default one.
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> pairs;
        const char* error;
    } cases[] = {
        {{{"host", "a,b"}, {"port", "1,2,3"}}, "could not match 3 port numbers to 2 hosts\n"},
        {{{"host", "a,b,c"}, {"hostaddr", "1.1.1.1,2.2.2.2"}}, "could not match 3 host names to 2 hostaddr values\n"},
        {{{"sslmode", "sometimes"}}, "invalid sslmode value: \"sometimes\"\n"},
        {{{"channel_binding", "maybe"}}, "invalid channel_binding value: \"maybe\"\n"},
        {{{"gssencmode", "require"}}, "gssencmode value \"require\" invalid when GSSAPI support is not compiled in\n"},
        {{{"gssencmode", "sometimes"}}, "invalid gssencmode value: \"sometimes\"\n"},
        {{{"ssl_min_protocol_version", "TLSv1.3"}, {"ssl_max_protocol_version", "TLSv1.2"}},
         "invalid SSL protocol version range\n"},
        {{{"ssl_min_protocol_version", "TLSv1"}, {"ssl_max_protocol_version", "TLSv1"}}, ""}, // TLSv1 minimum: any
        {{{"ssl_max_protocol_version", "TLSv1"}}, "invalid SSL protocol version range\n"},    // below the default
        {{{"ssl_min_protocol_version", "SSLv3"}}, "invalid ssl_min_protocol_version value: \"SSLv3\"\n"},
        {{{"target_session_attrs", "whatever"}}, "invalid target_session_attrs value: \"whatever\"\n"},
        {{{"target_session_attrs", "prefer-standby"}}, ""},
    };
    for (const Case& c : cases)
    {
        bool ok;
        pg_conn* conn = checkedConn(c.pairs, &ok);
        EXPECT_EQ(ok, c.error[0] == '\0') << c.error;
        EXPECT_STREQ(PQerrorMessage(conn), c.error);
        // The status is tested only for refused options. When the checks pass, no connection
        // attempt has been made yet.
        if (!ok)
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
        }
        // Needed after a refusal too. checkedConn returns a connection in both cases and the
        // caller has to finish it.
        PQfinish(conn);
    }
}

TEST_F(Options, HostEntries)
{
    bool ok;
    pg_conn* conn = checkedConn({{"host", "h1,h2"}, {"port", "5433"}, {"dbname", "db"}}, &ok);
    ASSERT_TRUE(ok) << PQerrorMessage(conn);
    ASSERT_EQ(conn->nconnhost, 2);
    EXPECT_STREQ(conn->connhost[1].host, "h2");
    EXPECT_STREQ(conn->connhost[0].port, "5433"); // one port for every host
    EXPECT_STREQ(conn->connhost[1].port, "5433");
    EXPECT_EQ(conn->connhost[0].type, CHT_HOST_NAME);
    PQfinish(conn);

    // Both lists have three entries, the last one empty. The first has an address, which decides
    // its type even though the host is a path. The second is a socket name starting with "@". The
    // third has neither and falls back to the default socket directory, /tmp.
    conn = checkedConn({{"host", "/var/run,@abstract,"}, {"hostaddr", "1.2.3.4,,"}, {"user", "u"}}, &ok);
    ASSERT_TRUE(ok) << PQerrorMessage(conn);
    EXPECT_EQ(conn->connhost[0].type, CHT_HOST_ADDRESS);
    EXPECT_EQ(conn->connhost[1].type, CHT_UNIX_SOCKET);
    EXPECT_EQ(conn->connhost[2].type, CHT_UNIX_SOCKET);
    EXPECT_STREQ(conn->connhost[2].host, "/tmp");
    EXPECT_STREQ(PQdb(conn), "u"); // the database defaults to the user name
    PQfinish(conn);
}

/// Notice hooks that keep every text the library reports.
struct RecordedNotices
{
    std::vector<std::string> texts;
    // The default receiver turns a notice into text and passes it to the processor, here Keep,
    // with this object as its argument. The stored pointer means the object must stay where it is:
    // the hooks of a copy would still write to the original.
    PGNoticeHooks hooks{defaultNoticeReceiver, nullptr, &RecordedNotices::Keep, this};

    // Static because the hooks hold a plain function pointer; the object comes back through the
    // first argument.
    static void Keep(void* in_self, const char* in_message)
    {
        static_cast<RecordedNotices*>(in_self)->texts.push_back(in_message);
    }
};

TEST_F(Options, PasswordFile)
{
    RecordedNotices notices;
    // The first matching line wins, so the wildcard line has to come last. The h1 line holds
    // first\:pass\\x in the file and ends in CR and LF; both must be dropped, or the password
    // would carry an invisible character.
    std::string file = env.writeFile("pgpass", "# comment\n"
                                               "\n"
                                               "other:5432:db:u:nope\n"
                                               "h1:*:db:u:first\\:pass\\\\x\r\n"
                                               "*:*:*:*:any:thing\n");
    struct Case
    {
        const char* host;
        const char* port;
        const char* db;
        const char* user;
        const char* password; // null: no lookup or no match
    } cases[] = {
        {"h1", "5439", "db", "u", "first:pass\\x"}, // escapes removed, escaped colon kept
        {"h2", "5432", "db", "u", "any"},           // wildcard line; the password ends at an unescaped colon
        {"", "", "db", "u", "any"},                 // empty host is localhost
        {"h1", "5439", "", "u", nullptr},           // no database: no lookup
    };
    for (const Case& c : cases)
    {
        // The caller owns the returned password and hands it back through pq_free_secret, which is
        // also called with null for the row without a lookup.
        char* pw = passwordFromFile(c.host, c.port, c.db, c.user, file.c_str(), &notices.hooks);
        if (c.password == nullptr)
        {
            EXPECT_EQ(pw, nullptr) << c.host;
        }
        else
        {
            EXPECT_STREQ(pw, c.password) << c.host;
        }
        pq_free_secret(pw);
    }

    // Nothing of a line is taken behind a NUL byte, also when the byte starts it (fuzzer input).
    std::string nul = env.writeFile("pgpass4", std::string("\0x\nh:*:*:*:after\n", 16));
    char* pw = passwordFromFile("h", "1", "d", "u", nul.c_str(), &notices.hooks);
    EXPECT_STREQ(pw, "after");
    pq_free_secret(pw);

    std::string escaped = env.writeFile("pgpass2", "*:*:*:*:a\\:b\n");
    pw = passwordFromFile("h", "1", "d", "u", escaped.c_str(), &notices.hooks);
    EXPECT_STREQ(pw, "a:b");
    pq_free_secret(pw);

    // A file others may read is ignored, with a notice to the connection's hooks (the application's standard
    // error is not the library's to write).
    std::string open = env.writeFile("pgpass3", "*:*:*:*:secret\n", 0644);
    EXPECT_TRUE(notices.texts.empty());
    // Capturing has to start before the three lookups and ends with the GetCapturedStderr call
    // below. Anything printed in between would appear in that text.
    testing::internal::CaptureStderr();
    pw = passwordFromFile("h", "1", "d", "u", open.c_str(), &notices.hooks);
    EXPECT_EQ(pw, nullptr);
    EXPECT_EQ(passwordFromFile("h", "1", "d", "u", env.home().c_str(), &notices.hooks), nullptr);
    // A missing file is normal and stays silent: three lookups return null, but just two notices
    // are expected below, in the order of the calls.
    EXPECT_EQ(passwordFromFile("h", "1", "d", "u", (env.home() + "/missing").c_str(), &notices.hooks), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(notices.texts,
              (std::vector<std::string>{"WARNING: password file has group or world access; permissions should be "
                                        "u=rw (0600) or less\n",
                                        "WARNING: password file is not a plain file\n"}));

    // The checks look the password up for each host entry when none was given.
    bool ok;
    // The file is named by the passfile option this time. The first host matches its own line,
    // where * accepts port 1, and h9 falls through to the wildcard line, so each entry gets a
    // password of its own.
    pg_conn* conn = checkedConn(
        {{"host", "h1,h9"}, {"port", "1"}, {"dbname", "db"}, {"user", "u"}, {"passfile", file.c_str()}}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(conn->connhost[0].password, "first:pass\\x");
    EXPECT_STREQ(conn->connhost[1].password, "any");
    PQfinish(conn);
}
} // namespace
