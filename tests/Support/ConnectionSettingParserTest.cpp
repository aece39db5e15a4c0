// Connection strings: parsing into settings and raw values, the builders, value formatting and the round trip.
#include "Support/ConnectionSettingParser.h"
#include "SettingsTestUtilities.h"
#include "Support/Exceptions/SupportException.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Ovrin::Support;

namespace
{
ovrin_wstring W(const std::string& in_utf8)
{
    return ovrin_wstring::CreateFromUTF8(in_utf8);
}

/// What one connection string gives: the result, the decoded settings and the raw values ("throws" for a parse
/// error, with the pairs added before it).
struct Parsed
{
    std::string result;
    std::string settings;
    std::string raw;
};

Parsed Parse(const std::string& in_connectionString)
{
    VariantMap settings;
    VariantMap raw;
    Parsed parsed;
    try
    {
        parsed.result =
            ConnectionSettingParser::ParseConnectionString(W(in_connectionString), settings, raw) ? "driver" : "dsn";
    }
    catch (const SupportException& e)
    {
        parsed.result = "throws " + e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
    }
    parsed.settings = OvrinTest::DumpSettings(settings);
    parsed.raw = OvrinTest::DumpSettings(raw);
    return parsed;
}

TEST(ConnectionSettingParser, ParsesTheEdgeCases)
{
    struct Case
    {
        const char* input;
        const char* result;
        const char* settings;
        const char* raw;
    };
    const Case cases[] = {
        {"DSN=a;DRIVER={b}", "dsn", "DRIVER=b|DSN=a", "DRIVER={b}|DSN=a"}, // the first of DSN and DRIVER decides
        {"DRIVER={b};DSN=a", "driver", "DRIVER=b|DSN=a", "DRIVER={b}|DSN=a"},
        {"UID=x", "dsn", "UID=x", "UID=x"},                                  // neither: false
        {"driver=d", "driver", "driver=d", "driver=d"},                      // keys compare in any case
        {"PWD={a;b}}c}", "dsn", "PWD=a;b}c", "PWD={a;b}}c}"},                // braces, "}}", raw kept doubled
        {"PWD= x ;", "dsn", "PWD=x ", "PWD=x "},                             // leading blanks skipped, trailing kept
        {"PWD=;", "dsn", "PWD=", "PWD="},                                    // empty value
        {"PWD={}", "dsn", "PWD=", "PWD={}"},                                 // empty braced value
        {"PWD={ a=b; }", "dsn", "PWD= a=b; ", "PWD={ a=b; }"},               // blanks, "=" and ";" inside braces
        {"UID=a;uid=b", "dsn", "UID=a", "UID=a"},                            // the first occurrence wins
        {"UID=a;junk;PWD=b", "dsn", "junk;PWD=b|UID=a", "junk;PWD=b|UID=a"}, // a junk segment joins the next key
        {"K={v}tail;L=1", "dsn", "K=v|tail;L=1", "K={v}|tail;L=1"},          // text after a brace starts a key
        {"K={v} ; L=1", "dsn", "K=v|L=1", "K={v}|L=1"},                      // blanks around the ";"
        {"K=a{b}c", "dsn", "K=a{b}c", "K=a{b}c"},                            // braces later in a value are text
        {"  K = v  ", "dsn", "K=v  ", "K=v  "},                              // the key is trimmed
        {";;", "dsn", "", ""},                                               // only empty pairs
        {"  ", "dsn", "", ""},                                               // only blanks
        {"", "dsn", "", ""},                                                 // empty string
        {"K=\xC3\xA9;", "dsn", "K=\xC3\xA9", "K=\xC3\xA9"},                  // non-ASCII text
        {"UID={abc", "throws InvalidConnStr", "", ""},                       // unterminated brace
        {"UID=a;PWD={x", "throws InvalidConnStr", "UID=a", "UID=a"},         // earlier pairs stay
        {"UID", "throws InvalidConnStr", "", ""},                            // no "="
        {"=x", "throws InvalidConnStr", "", ""},                             // "=" at the start
        {"A=1; =x", "throws InvalidConnStr", "A=1", "A=1"},                  // empty key after a pair
    };
    for (const Case& c : cases)
    {
        const Parsed parsed = Parse(c.input);
        EXPECT_EQ(c.result, parsed.result) << "input: '" << c.input << "'";
        EXPECT_EQ(c.settings, parsed.settings) << "input: '" << c.input << "'";
        EXPECT_EQ(c.raw, parsed.raw) << "input: '" << c.input << "'";
    }
}

TEST(ConnectionSettingParser, NullStringAndEntriesAlreadyInTheMap)
{
    VariantMap settings;
    VariantMap raw;
    EXPECT_THROW(ConnectionSettingParser::ParseConnectionString(ovrin_wstring(), settings, raw), SupportException);

    settings[W("uid")] = Variant(W("caller"));
    EXPECT_TRUE(ConnectionSettingParser::ParseConnectionString(W("UID=x;DRIVER=d"), settings, raw));
    EXPECT_EQ("caller", settings[W("UID")].GetStringValue()) << "an entry the caller put in wins";
    EXPECT_EQ(0u, raw.count(W("UID"))) << "the dropped pair leaves no raw value either";
}

TEST(ConnectionSettingParser, TurkishMapKeepsItsFoldingForDriverAndDsn)
{
    VariantMap settings{ovrin_wstring::CaseInsensitiveComparator(ovrin_wstring::TURKISH_CASE_FOLDING)};
    VariantMap raw{ovrin_wstring::CaseInsensitiveComparator(ovrin_wstring::TURKISH_CASE_FOLDING)};
    // Under Turkish folding the dotless i of "drıver" does not equal I; the dotted capital does.
    EXPECT_FALSE(ConnectionSettingParser::ParseConnectionString(W("dr\xC4\xB1ver=x;DSN=y"), settings, raw));
    settings.clear();
    EXPECT_TRUE(ConnectionSettingParser::ParseConnectionString(W("DR\xC4\xB0VER=x;DSN=y"), settings, raw));
}

TEST(ConnectionSettingParser, BuildsConnectionStrings)
{
    VariantMap settings;
    EXPECT_FALSE(ConnectionSettingParser::BuildConnectionString(settings, true).IsNull()) << "empty, not NULL";
    EXPECT_EQ("", ConnectionSettingParser::BuildConnectionString(settings, true).GetAsUTF8());

    settings[W("UID")] = Variant(W("u"));
    settings[W("DRIVER")] = Variant(W("d"));
    settings[W("DSN")] = Variant(W("s"));
    settings[W("pwd")] = Variant(W("{a;b}"));
    EXPECT_EQ("DRIVER=d;DSN=s;pwd={a;b};UID=u;",
              ConnectionSettingParser::BuildConnectionString(settings, true).GetAsUTF8());
    EXPECT_EQ("DSN=s;DRIVER=d;pwd={a;b};UID=u;",
              ConnectionSettingParser::BuildConnectionString(settings, false).GetAsUTF8());
    settings.erase(W("DSN"));
    EXPECT_EQ("DRIVER=d;pwd={a;b};UID=u;", ConnectionSettingParser::BuildConnectionString(settings, false).GetAsUTF8())
        << "without the front key the order is the map's";
}

TEST(ConnectionSettingParser, BuildsTheBrowseConnectString)
{
    ConnectionSettingMap settings;
    EXPECT_EQ("", ConnectionSettingParser::BuildConnectionString(settings).GetAsUTF8());

    ConnectionSetting uid(SETTING_REQUIRED);
    uid.SetLabel(W("User ID"));
    ConnectionSetting database(SETTING_OPTIONAL);
    database.InsertValue(Variant(W("a")));
    database.InsertValue(Variant(W("b")));
    ConnectionSetting server(SETTING_REQUIRED);
    server.InsertValue(Variant(REQ_INDICATOR));
    settings.emplace(W("UID"), uid);
    settings.emplace(W("DATABASE"), database);
    settings.emplace(W("SERVER"), server);
    EXPECT_EQ("*DATABASE={a,b};SERVER=?;UID:User ID={};",
              ConnectionSettingParser::BuildConnectionString(settings).GetAsUTF8());
}

TEST(ConnectionSetting, StatusValuesAndLabel)
{
    ConnectionSetting processed(SETTING_PROCESSED);
    EXPECT_TRUE(processed.IsProcessed());
    EXPECT_FALSE(processed.IsRequired() || processed.IsOptional());
    EXPECT_TRUE(processed.AllowsEmpty()) << "allowed when made";
    processed.InsertValue(Variant());
    EXPECT_TRUE(processed.GetValues().empty()) << "no value is ignored";
    processed.InsertValue(Variant(W("first")));
    processed.InsertValue(Variant(W("second")));
    ASSERT_EQ(1u, processed.GetValues().size()) << "a processed setting holds one value";
    EXPECT_EQ("first", processed.GetValues()[0].GetStringValue());

    ConnectionSetting optional(SETTING_OPTIONAL);
    optional.InsertValue(Variant(W("1")));
    optional.InsertValue(Variant(W("2")));
    EXPECT_EQ(2u, optional.GetValues().size());
    optional.SetAllowEmpty(false);
    EXPECT_FALSE(optional.AllowsEmpty());
    ovrin_wstring label(L"old");
    optional.GetLabel(label);
    EXPECT_TRUE(label.IsEmpty());
}

TEST(ConnectionSettingParser, FormatAttrValue)
{
    struct Case
    {
        const char* value;
        const char* formatted;
    };
    const Case cases[] = {
        {"abc", "abc"},                                      // nothing special
        {"a b", "a b"},                                      // inner blanks are fine
        {"a b ", "a b "},                                    // so are trailing ones
        {"", ""},                                            // empty stays empty
        {"a;b", "{a;b}"},                                    // ";" needs braces
        {"a}b", "{a}}b}"},                                   // "}" is doubled
        {"}", "{}}}"},     {"{", "{{}"},   {"x@y", "{x@y}"}, // each of ! ( ) * , ; = ? [ ] { } @
        {"!", "{!}"},      {"(", "{(}"},   {")", "{)}"},     {"*", "{*}"},   {",", "{,}"}, {"=", "{=}"},
        {"?", "{?}"},      {"[", "{[}"},   {"]", "{]}"},     {" a", "{ a}"}, // a leading blank would be dropped by the
                                                                             // parser
        {"\ta", "{\ta}"},  {"  ", "{  }"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.formatted, ConnectionSettingParser::FormatAttrValue(W(c.value)).GetAsUTF8()) << c.value;
}

/// Any value, formatted and built into a connection string, parses back to itself.
TEST(ConnectionSettingParser, RoundTripOfFormattedValues)
{
    static const char32_t s_alphabet[] = {U'a',  U'Z',  U'0',      U' ',      U'\t',        U'\n', U'\r', U'\v',
                                          U'\f', U';',  U'=',      U'{',      U'}',         U'!',  U'(',  U')',
                                          U'*',  U',',  U'?',      U'[',      U']',         U'@',  U'"',  U'\'',
                                          U'#',  U'\\', U'\u00E9', U'\u3000', U'\U0001F600'};
    std::mt19937 random(20240517);
    for (int round = 0; round < 2000; ++round)
    {
        std::u32string value;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            value.push_back(s_alphabet[random() % (sizeof(s_alphabet) / sizeof(s_alphabet[0]))]);
        const ovrin_wstring original(value.data(), static_cast<int>(value.size() * 4), ENC_UTF_32LE);

        VariantMap built;
        built[W("DRIVER")] = Variant(W("d"));
        built[W("KEY")] = Variant(ConnectionSettingParser::FormatAttrValue(original));
        built[W("Z")] = Variant(W("tail"));
        const ovrin_wstring connectionString = ConnectionSettingParser::BuildConnectionString(built, true);

        VariantMap settings;
        VariantMap raw;
        ASSERT_NO_THROW(ConnectionSettingParser::ParseConnectionString(connectionString, settings, raw))
            << connectionString.GetAsUTF8();
        EXPECT_EQ(original.GetAsUTF8(), settings[W("KEY")].GetStringValue()) << connectionString.GetAsUTF8();
        EXPECT_EQ("tail", settings[W("Z")].GetStringValue()) << connectionString.GetAsUTF8();
        EXPECT_EQ(3u, settings.size()) << connectionString.GetAsUTF8();
    }
}
} // namespace
