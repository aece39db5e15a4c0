// The library's own runtime: formatter, error texts, encodings, display widths, addresses, text buffers.
#include "libpq/port/pq_encnames.h"
#include "libpq/pq_expbuffer.h"
#include "libpq/pq_port.h"

#include <errno.h>
#include <math.h>
#include <netdb.h>
#include <string.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks the library's own versions of common C services: formatted output, error texts, encoding
// lookup and measuring, address conversion and the growing text buffer. Many tests are tables of
// inputs and expected answers, walked by one loop. Both format and uncheckedFormat hand their
// arguments to pg_vsnprintf, but only format lets the compiler check them against the format
// string. Where errno is examined, the test first gives it a known value, so that the code found
// there comes from the call under test.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...)
{
    char buf[2048];
    va_list args;
    va_start(args, fmt);
    int n = pg_vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    // Only a negative count is reported as an error. A text of 2048 bytes or more would come back
    // cut, so the cases must stay shorter.
    return n < 0 ? std::string("<error>") : std::string(buf);
}

TEST(Formatter, ConversionsMatchTheirDefinitions)
{
    // The volatile pointer keeps the compiler from seeing a constant null for %s in a format that
    // it checks.
    const char* volatile nullText = nullptr;
    // The width includes the sign: "%010.3f" of -1.5 is a minus, four zeros and "1.500", ten
    // characters in all. "%.0d" of 0 prints nothing, hence the two adjacent bars. In "%1$*2$d" the
    // value is argument 1 and the width argument 2, so 5 and 3 give two spaces and a 5.
    struct Case
    {
        std::string got;
        const char* expected;
    } cases[] = {
        {format("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, -42, 42, 42), "42|   42|42   |-0042|+42| 42"}, // int flags
        {format("%.3d|%.0d|%x|%#x|%X|%#o|%o", 7, 0, 255, 255, 255, 8, 0), "007||ff|0xff|FF|010|0"}, // precision, bases
        {format("%ld|%lld|%zu|%hd|%u", -5L, 1LL << 40, static_cast<size_t>(7), static_cast<short>(3), 4000000000u),
         "-5|1099511627776|7|3|4000000000"},                                                        // length modifiers
        {format("%s|%.2s|%5s|%-4s|", "abc", "abc", "ab", "ab"), "abc|ab|   ab|ab  |"},              // strings
        {format("%s", nullText), "(null)"},                                                         // null string
        {format("%c%c|%%", 'o', 'k'), "ok|%"},                                                      // chars, percent
        {format("%.2f|%e|%g|%G", 3.14159, 1234.5, 0.0001, 1e20), "3.14|1.234500e+03|0.0001|1E+20"}, // floats
        {format("%f|%f|%+f|%5f", NAN, -INFINITY, INFINITY, NAN), "NaN|-Infinity|+Infinity|  NaN"},  // specials
        {format("%*d|%-*d|%.*s", 4, 1, 3, 2, 2, "xyz"), "   1|2  |xy"},                             // star width
        {format("%2$s %1$s", "world", "hello"), "hello world"},                                     // positional swap
        {format("%1$*2$d|", 5, 3), "  5|"},                                                         // positional width
        {format("%010.3f", -1.5), "-00001.500"},                                                    // zero pad float
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Formatter, SizedOutputIsCutButCountsTheWholeLength)
{
    char buf[5];
    // Filling the buffer first means the terminator found after "0123" was written by the
    // formatter. Five bytes hold four characters and that terminator, while the return value is
    // still the full length 10.
    memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(pg_snprintf(buf, sizeof(buf), "%s", "0123456789"), 10);
    EXPECT_STREQ(buf, "0123");
    // With size 0 nothing is written, so a null buffer is allowed and the call only measures:
    // "12345" gives 5.
    EXPECT_EQ(pg_snprintf(nullptr, 0, "%d", 12345), 5);
}

// Formats without the compiler's format check, for formats that are wrong on purpose.
int uncheckedFormat(char* buf, size_t size, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int n = pg_vsnprintf(buf, size, fmt, args);
    va_end(args);
    return n;
}

TEST(Formatter, MixedOrSkippedPositionsAreErrors)
{
    char buf[64];
    errno = 0;
    EXPECT_EQ(uncheckedFormat(buf, sizeof(buf), "%1$d %d", 1, 2), -1); // positional and plain mixed
    EXPECT_EQ(errno, EINVAL);
    // Without a conversion for argument 1 its type is unknown, and a va_list cannot be stepped
    // over an argument of unknown type.
    EXPECT_EQ(uncheckedFormat(buf, sizeof(buf), "%2$d", 1, 2), -1);      // argument 1 skipped
    EXPECT_EQ(uncheckedFormat(buf, sizeof(buf), "%1$d %1$s", 1), -1);    // one argument, two types
    EXPECT_EQ(uncheckedFormat(buf, sizeof(buf), "%y", 1), -1);           // unknown conversion
}

TEST(Formatter, PercentMPrintsTheErrorCurrentAtEntryAndHugePrecisionPadsZeros)
{
    // The number is set directly before the call, since any library call in between could change
    // errno and with it the text of %m.
    errno = ENOENT;
    std::string text = format("%m");
    char expected[256];
    EXPECT_EQ(text, pg_strerror_r(ENOENT, expected, sizeof(expected)));

    std::string wide = format("%.360f", 1.0);
    // "1." and 360 zeros make 362 characters, well within the buffer of format.
    ASSERT_EQ(wide.size(), 2u + 360u);
    EXPECT_EQ(wide.substr(0, 2), "1.");
    EXPECT_EQ(wide.find_first_not_of('0', 2), std::string::npos);
    std::string e = format("%.352e", 1.0);
    // With %e the padding zeros belong before the exponent, so the text must still end in "e+00".
    EXPECT_EQ(e.substr(e.size() - 4), "e+00");
}

TEST(ErrorTexts, UnknownNumbersGetAGenericText)
{
    char buf[64];
    EXPECT_STREQ(pg_strerror_r(99999, buf, sizeof(buf)), "operating system error 99999");
    EXPECT_STRNE(pg_strerror_r(EPIPE, buf, sizeof(buf)), "");
}

TEST(Text, CaseInsensitiveComparisonAndLineEnds)
{
    EXPECT_EQ(pg_strcasecmp("TLSv1.2", "tlsv1.2"), 0);
    EXPECT_LT(pg_strcasecmp("TLSv1.2", "TLSv1.3"), 0);
    char line[] = "text\r\n\n";
    // All three trailing line-end characters go and the new length is returned. The text is cut in
    // place, so it has to be a writable array and not a pointer to a literal.
    EXPECT_EQ(pg_strip_crlf(line), 4);
    EXPECT_STREQ(line, "text");
}

TEST(Encodings, NamesAndAliases)
{
    struct Case
    {
        const char* name;
        int encoding;
    } cases[] = {
        {"Latin-1", PG_LATIN1}, {"LATIN1", PG_LATIN1}, {"iso_8859_1", PG_LATIN1}, // cleaning of punctuation and case
        {"UTF-8", PG_UTF8},     {"unicode", PG_UTF8},  {"win", PG_WIN1251},       // aliases
        {"windows-932", PG_SJIS}, {"koi8", PG_KOI8R}, {"", -1},                   // empty name
        {"no-such-encoding", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pg_char_to_encoding(c.name), c.encoding) << c.name;
    EXPECT_EQ(pg_char_to_encoding(std::string(64, 'a').c_str()), -1);
    // A number without an encoding gives an empty string, not null, so the answer can be printed
    // unchecked.
    EXPECT_STREQ(pg_encoding_to_char(42), "");
    EXPECT_STREQ(pg_encoding_to_char(PG_SHIFT_JIS_2004), "SHIFT_JIS_2004");
}

// The alias table is sorted for binary search, and every server name finds its own encoding through it.
TEST(Encodings, AliasTableIsWholeAndSorted)
{
    // Strictly smaller also rules out duplicate names, and strcmp order is the order a binary
    // search over the names relies on.
    for (int i = 1; i < PQ_ENCODING_ALIAS_COUNT; i++)
        EXPECT_LT(strcmp(PQ_ENCODING_ALIASES[i - 1].name, PQ_ENCODING_ALIASES[i].name), 0) << i;
    for (int enc = 0; enc < PG_ENCODING_COUNT; enc++)
        EXPECT_EQ(pg_char_to_encoding(pg_encoding_to_char(enc)), enc) << pg_encoding_to_char(enc);
    for (const PqEncodingAlias& entry : PQ_LOCALE_CODESETS)
    {
        ASSERT_NE(entry.name, nullptr);
        EXPECT_GE(entry.encoding, 0);
        EXPECT_LT(entry.encoding, PG_ENCODING_COUNT);
    }
}

TEST(Encodings, CharacterLengthAndWidth)
{
    // Length counts bytes and width counts screen columns: "\xC3\xA9" is 2 bytes but 1 column.
    // Width -1 marks something unprintable, yet its length is still 1, so a scan moves on. In
    // GB18030 the second byte decides: after 0x81, 0x30 begins a four-byte form and 0x40 completes
    // a two-byte one.
    struct Case
    {
        int encoding;
        const char* text;
        int length;
        int width;
    } cases[] = {
        {PG_UTF8, "\xC3\xA9", 2, 1},          // two-byte lead
        {PG_UTF8, "\x80", 1, -1},             // a continuation byte alone
        {PG_UTF8, "\xE4\xB8\x80", 3, 2},      // CJK is wide
        {PG_UTF8, "\xCC\x81", 2, 0},          // combining acute accent
        {PG_SJIS, "\xB1", 1, 1},              // half-width katakana
        {PG_SJIS, "\x88\x9F", 2, 2},          // double-byte
        {PG_EUC_TW, "\x8E\xA1\xA1\xA1", 4, 2}, // four-byte form
        {PG_GB18030, "\x81\x30\x81\x30", 4, 2}, // four-byte form
        {PG_GB18030, "\x81\x40", 2, 2},       // two-byte form
        {PG_LATIN1, "\x07", 1, -1},           // control character
        {99, "a", 1, 1},                      // invalid number behaves as SQL_ASCII
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(pg_encoding_mblen(c.encoding, c.text), c.length) << c.encoding << " " << c.text;
        EXPECT_EQ(pg_encoding_dsplen(c.encoding, c.text), c.width) << c.encoding << " " << c.text;
    }
    EXPECT_EQ(pg_encoding_max_length(99), 1);
    EXPECT_EQ(pg_encoding_max_length(PG_UTF8), 4);
}

TEST(Encodings, DisplayWidthOfCodePoints)
{
    EXPECT_EQ(ucs_wcwidth(0x4E00), 2);
    EXPECT_EQ(ucs_wcwidth(0x0301), 0);
    EXPECT_EQ(ucs_wcwidth(0x0007), -1);
    // Zero has width 0, unlike the other control characters, which answer -1.
    EXPECT_EQ(ucs_wcwidth(0), 0);
    // This code point lies among wide CJK symbols but takes a single column.
    EXPECT_EQ(ucs_wcwidth(0x303F), 1);
    EXPECT_EQ(ucs_wcwidth(0xFE0F), 0);
    // The first value past the last Unicode code point, 0x10FFFF.
    EXPECT_EQ(ucs_wcwidth(0x110000), -1);
    EXPECT_EQ(ucs_wcwidth(0x20000), 2);
    EXPECT_EQ(ucs_wcwidth('a'), 1);
}

TEST(Encodings, Utf8Helpers)
{
    const unsigned char ok[] = "\xF0\x9F\x98\x80";
    EXPECT_TRUE(pg_utf8_islegal(ok, 4));
    // The payload bits are 0, 0x1F, 0x18 and 0: 0x1F << 12 plus 0x18 << 6 gives 0x1F600.
    EXPECT_EQ(utf8_to_unicode(ok), 0x1F600);
    // These two bytes would decode to 0x2F, the slash, which has a one-byte form. Only the
    // shortest form is legal.
    const unsigned char overlong[] = "\xC0\xAF";
    EXPECT_FALSE(pg_utf8_islegal(overlong, 2));
    // This would decode to 0xD800, a surrogate, which UTF-8 does not allow.
    const unsigned char surrogate[] = "\xED\xA0\x80";
    EXPECT_FALSE(pg_utf8_islegal(surrogate, 3));
    // The lead byte announces four bytes. No length is passed, so the literal's terminator, which
    // is no continuation byte, shows that the sequence breaks off.
    const unsigned char truncated[] = "\xF0\x9F";
    EXPECT_EQ(utf8_to_unicode(truncated), -1);
    EXPECT_EQ(pg_utf8_string_len("a\xC3\xA9z"), 3);
    EXPECT_EQ(pg_utf8_string_len("a\xC3"), -1);
    unsigned char out[4];
    // 0x20AC needs three bytes, so only three are compared and nothing is assumed about the
    // fourth.
    unicode_to_utf8(0x20AC, out);
    EXPECT_EQ(memcmp(out, "\xE2\x82\xAC", 3), 0);
}

TEST(Addresses, TextForms)
{
    unsigned char v4[4] = {192, 0, 2, 1};
    unsigned char v6a[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    unsigned char v6b[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xc0, 0x00, 0x02, 0x80};
    unsigned char v6c[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    char buf[64];
    EXPECT_STREQ(pg_inet_net_ntop(AF_INET, v4, 32, buf, sizeof(buf)), "192.0.2.1");
    EXPECT_STREQ(pg_inet_net_ntop(AF_INET, v4, 24, buf, sizeof(buf)), "192.0.2.1/24");
    // Two runs of two zero groups are equally long, and the first one is shortened to "::".
    EXPECT_STREQ(pg_inet_net_ntop(AF_INET6, v6a, 128, buf, sizeof(buf)), "2001:db8::1:0:0:1");
    // An IPv4-mapped address ends in dotted form: c0 00 02 80 is written 192.0.2.128.
    EXPECT_STREQ(pg_inet_net_ntop(AF_INET6, v6b, 128, buf, sizeof(buf)), "::ffff:192.0.2.128");
    // The prefix length is printed only when it is below the full width. -1 means that none was
    // given.
    EXPECT_STREQ(pg_inet_net_ntop(AF_INET6, v6c, -1, buf, sizeof(buf)), "::1");
    EXPECT_STREQ(pg_inet_net_ntop(AF_INET6, v6c, 64, buf, sizeof(buf)), "::1/64");
    errno = 0;
    EXPECT_EQ(pg_inet_net_ntop(AF_INET, v4, 33, buf, sizeof(buf)), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(pg_inet_net_ntop(AF_INET, v4, 32, buf, 5), nullptr);
    EXPECT_EQ(errno, EMSGSIZE);
    EXPECT_EQ(pg_inet_net_ntop(AF_UNIX, v4, 32, buf, sizeof(buf)), nullptr);
    EXPECT_EQ(errno, EAFNOSUPPORT);
}

TEST(Addresses, UnixSocketPathsAreBuiltByHand)
{
    struct addrinfo hints{};
    hints.ai_family = AF_UNIX;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* list = nullptr;
    ASSERT_EQ(pg_getaddrinfo_all(nullptr, "/tmp/.s.PGSQL.5432", &hints, &list), 0);
    char host[64], service[128];
    ASSERT_EQ(pg_getnameinfo_all(list->ai_addr, static_cast<int>(list->ai_addrlen), host, sizeof(host), service,
                                 sizeof(service), 0),
              0);
    EXPECT_STREQ(host, "[local]");
    EXPECT_STREQ(service, "/tmp/.s.PGSQL.5432");
    // The family is passed along because a Unix socket list is built by the library itself and
    // must not be released like one from the system resolver.
    pg_freeaddrinfo_all(AF_UNIX, list);

    // A leading @ names a socket in Linux's abstract namespace, which has no file. The conversion
    // back has to show the @ again.
    ASSERT_EQ(pg_getaddrinfo_all(nullptr, "@abstract", &hints, &list), 0);
    ASSERT_EQ(pg_getnameinfo_all(list->ai_addr, static_cast<int>(list->ai_addrlen), nullptr, 0, service,
                                 sizeof(service), 0),
              0);
    EXPECT_STREQ(service, "@abstract");
    pg_freeaddrinfo_all(AF_UNIX, list);

    // The path field holds 108 bytes on this platform, its terminator included.
    std::string longPath = "/" + std::string(107, 'p');
    // The slash and 107 letters are 108 characters, which leaves no room for the terminator.
    EXPECT_NE(pg_getaddrinfo_all(nullptr, longPath.c_str(), &hints, &list), 0);
    // Before the call, list still held the address released above, so null here shows that a
    // failing call clears the output itself.
    EXPECT_EQ(list, nullptr);
}

TEST(TextBuffer, GrowsByDoublingAndSurvivesBreaking)
{
    PQExpBufferData buf;
    initPQExpBuffer(&buf);
    EXPECT_EQ(buf.maxlen, 256u);
    appendPQExpBuffer(&buf, "%s", std::string(300, 'x').c_str());
    EXPECT_EQ(buf.len, 300u);
    // 300 characters and a terminator need 301 bytes, so one doubling from 256 is enough.
    EXPECT_EQ(buf.maxlen, 512u);

    // A broken buffer reads as "" and ignores appends, so a caller can make a series of them and
    // test for failure once at the end. Resetting it brings back a usable buffer of the initial
    // size.
    markPQExpBufferBroken(&buf);
    appendPQExpBufferStr(&buf, "lost");
    appendPQExpBuffer(&buf, "%d", 1);
    EXPECT_TRUE(PQExpBufferBroken(&buf));
    EXPECT_STREQ(buf.data, "");
    resetPQExpBuffer(&buf);
    EXPECT_EQ(buf.maxlen, 256u);
    // Unlike the append calls, this one replaces the contents.
    printfPQExpBuffer(&buf, "%s-%d", "again", 2);
    EXPECT_STREQ(buf.data, "again-2");
    termPQExpBuffer(&buf);
}
} // namespace
