// The wide-string converter: its edge list, the routes it takes, converter pools, and ovrin_wstring going through
// it once the platform exists.
#include "Support/PlatformAbstraction/ICU/WideStringConverter.h"

#include "PlatformFixture.h"
#include "SiconvTestUtilities.h"
#include "SupportTestUtilities.h"

#include <latch>
#include <thread>

using namespace Ovrin::Support;
using OvrinTest::Bytes;
using OvrinTest::Hex;
using OvrinTest::ToHex;

namespace
{
// Runs each test with a platform and reaches the converter through the interface the platform
// hands out. The pool test also creates converters of its own, because it looks at counts that
// only the concrete class offers.
class WideStringConverterTest : public OvrinTest::WithPlatform
{
protected:
    // The reference belongs to the platform and is valid only as long as the fixture keeps that
    // platform.
    IWStringConverter& Converter() { return *m_platform->GetWStringConverter(); }

    // Passes the exact byte count, so a zero byte in the input is converted like any other and
    // does not end the text.
    ovrin_wstring ToWString(const Bytes& in_bytes, EncodingType in_encoding)
    {
        ovrin_wstring result;
        Converter().ConvertToWString(in_bytes.data(), static_cast<int>(in_bytes.size()), in_encoding, result);
        return result;
    }

    // Shows the code units as they lie in memory, low byte first on a little-endian machine.
    // U+20AC therefore appears as "AC 20" in the tables.
    std::string Utf16Hex(const ovrin_wstring& in_string)
    {
        return ToHex(reinterpret_cast<const unsigned char*>(in_string.GetConstBuffer()),
                     static_cast<size_t>(in_string.GetLengthInBytes()));
    }
};

TEST_F(WideStringConverterTest, IntoStrings)
{
    // Starts with text, so the null buffer has to replace the old content rather than leave it.
    ovrin_wstring target(L"old");
    Converter().ConvertToWString(nullptr, 3, ENC_UTF_8, target);
    EXPECT_TRUE(target.IsNull()); // a null buffer gives NULL

    // Supplies a pointer that is not null for the zero length; the same length with a null pointer
    // would give NULL.
    const unsigned char empty[] = {0};
    ovrin_wstring fromNull;
    Converter().ConvertToWString(empty, 0, ENC_UTF_8, fromNull);
    EXPECT_FALSE(fromNull.IsNull()); // length 0 gives the empty string, also into a NULL string
    EXPECT_EQ(0, fromNull.GetLength());

    // The rows pick out the routes by encoding. In the first, five bytes hold two whole UTF-16LE
    // units and the fifth byte is dropped. In the UTF-16BE row the bytes of each unit are swapped
    // but the order of the units stays, so D8 3D DE 00 becomes 3D D8 00 DE.
    const struct
    {
        const char* bytes;
        EncodingType encoding;
        const char* utf16;
        const char* pins;
    } cases[] = {
        {"41 00 42 00 43", ENC_UTF_16LE, "41 00 42 00", "UTF-16LE: copied, odd last byte dropped"},
        {"FF", ENC_UTF_8, "FD FF", "malformed UTF-8 converts to U+FFFD without an error"},
        {"C0 80", ENC_UTF_8, "FD FF", "the lenient decoder: one U+FFFD per sequence"},
        {"80 E9", ENC_CP1252, "AC 20 E9 00", "cp1252 through the routine"},
        {"80", ENC_IBM_5348, "AC 20", "ibm-5348 takes the cp1252 routine"},
        {"00 41 D8 3D DE 00", ENC_UTF_16BE, "41 00 3D D8 00 DE", "UTF-16BE through ICU"},
        {"82 A0", ENC_SJIS, "42 30", "Shift-JIS through ICU"},
        {"41 00 00 00", ENC_UTF_32LE, "41 00", "UTF-32LE through ICU"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        EXPECT_EQ(c.utf16, Utf16Hex(ToWString(Hex(c.bytes), c.encoding)));
    }

    const char text[] = "abc";
    ovrin_wstring measured;
    Converter().ConvertToWString(reinterpret_cast<const unsigned char*>(text), OVRIN_NTS, ENC_UTF_8, measured);
    EXPECT_EQ("abc", OvrinTest::Utf8(measured));
    // Only OVRIN_NTS asks for measuring; another negative length such as -1 is a contract
    // violation.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [&] { Converter().ConvertToWString(reinterpret_cast<const unsigned char*>(text), -1, ENC_UTF_8, measured); },
        "in_lengthInBytes >= 0"));
}

// Text that must be well formed: converted as ConvertToWString converts it, or refused at the offset of its first
// byte sequence that is no character of the encoding (the string then keeps what it held).
TEST_F(WideStringConverterTest, WellFormedIntoStrings)
{
    // The offset counts bytes and names the start of the bad sequence, not the byte where decoding
    // gave up: 61 E2 82 reports 1, though the text ends at 3. Valid multi-byte characters before
    // it count with all their bytes, so nine ASCII bytes and C3 A4 put the following FF at 11, and
    // 41 82 A0 82 reports 3.
    const struct
    {
        const char* bytes;
        EncodingType encoding;
        std::int64_t illFormedAt; // -1: converted
        const char* utf16;        // when converted
        const char* pins;
    } cases[] = {
        {"61 FF 62", ENC_UTF_8, 1, "", "a byte that starts no UTF-8 sequence"},
        {"61 C3 62", ENC_UTF_8, 1, "", "a sequence cut by the next character"},
        {"61 C0 AF 62", ENC_UTF_8, 1, "", "an overlong form"},
        {"61 E0 9F BF", ENC_UTF_8, 1, "", "an overlong three-byte form"},
        {"61 ED A0 80 62", ENC_UTF_8, 1, "", "an encoded surrogate"},
        {"61 E4 62", ENC_UTF_8, 1, "", "a Latin-1 byte"},
        {"61 F4 90 80 80 62", ENC_UTF_8, 1, "", "a value above U+10FFFF"},
        {"F5 80 80 80", ENC_UTF_8, 0, "", "a lead byte no character has"},
        {"80 61", ENC_UTF_8, 0, "", "a continuation byte alone"},
        {"61 E2 82", ENC_UTF_8, 1, "", "a character cut by the end of the text"},
        {"61 62 63 64 65 66 67 68 69 C3 A4 FF", ENC_UTF_8, 11, "", "after a run of ASCII and a character"},
        {"C3 A4 E2 82 AC F0 9F 98 80", ENC_UTF_8, -1, "E4 00 AC 20 3D D8 00 DE", "two-, three- and four-byte forms"},
        {"ED 9F BF EE 80 80 F4 8F BF BF", ENC_UTF_8, -1, "FF D7 00 E0 FF DB FF DF", "the last values around the gaps"},
        {"61 00 62", ENC_UTF_8, -1, "61 00 00 00 62 00", "a zero byte is a character"},
        {"E4 FF", ENC_LATIN1, -1, "E4 00 FF 00", "every latin1 byte is a character"},
        {"81 9D 80", ENC_CP1252, -1, "81 00 9D 00 AC 20", "cp1252's undefined bytes read as their controls"},
        {"E4", ENC_ISO_8859_2, -1, "E4 00", "a single-byte encoding through ICU"},
        {"61 E4", ENC_US_ASCII, 1, "", "a byte above ASCII"},
        {"82 A0 41", ENC_SJIS, -1, "42 30 41 00", "Shift-JIS through ICU"},
        {"41 82 A0 82", ENC_SJIS, 3, "", "Shift-JIS cut by the end of the text"},
        {"A4 A2 A4 41", ENC_EUC_JP, 2, "", "EUC-JP lead byte before ASCII"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pins) + ": " + c.bytes);
        const Bytes bytes = Hex(c.bytes);
        // Starts with known text to show that a refusal leaves the string untouched.
        ovrin_wstring result(L"kept");
        EXPECT_EQ(c.illFormedAt, Converter().ConvertWellFormedToWString(bytes.data(), static_cast<int>(bytes.size()),
                                                                        c.encoding, result));
        // For a refused row the expected value is the hex form of "kept", and the row's own utf16
        // column is not used.
        EXPECT_EQ(c.illFormedAt < 0 ? c.utf16 : "6B 00 65 00 70 00 74 00", Utf16Hex(result));
    }

    // The pooled converter substitutes again after it stopped at an unreadable sequence.
    const std::string substituted = Utf16Hex(ToWString(Hex("41 82 A0 82"), ENC_SJIS));
    ovrin_wstring unused;
    const Bytes cut = Hex("41 82 A0 82");
    EXPECT_EQ(3, Converter().ConvertWellFormedToWString(cut.data(), 4, ENC_SJIS, unused));
    // Input and encoding are the same as for the first conversion, so a difference could only come
    // from a setting the strict call left behind in the pooled converter.
    EXPECT_EQ(substituted, Utf16Hex(ToWString(cut, ENC_SJIS)));

    ovrin_wstring target(L"old");
    // A result of -1 means that no bad sequence was found. It is also returned for a null buffer,
    // so the caller has to ask the string whether it is NULL.
    EXPECT_EQ(-1, Converter().ConvertWellFormedToWString(nullptr, 3, ENC_UTF_8, target));
    EXPECT_TRUE(target.IsNull()); // a null buffer gives NULL
    const unsigned char text[] = "a\xC3\xA4";
    EXPECT_EQ(-1, Converter().ConvertWellFormedToWString(text, OVRIN_NTS, ENC_UTF_8, target));
    EXPECT_EQ("a\xC3\xA4", OvrinTest::Utf8(target)); // measured up to the terminator
    EXPECT_EQ(-1, Converter().ConvertWellFormedToWString(text, 0, ENC_SJIS, target));
    EXPECT_TRUE(target.IsEmpty() && !target.IsNull());
}

TEST_F(WideStringConverterTest, OutOfStrings)
{
    const ovrin_wstring abc(L"abc");
    // On truncation the result depends on the route: UTF-8 with room for 2 reports the 3 bytes the
    // whole text needs, but UTF-16LE with room for 5 reports the 4 bytes it wrote. The direct
    // UTF-8 routine needs room for the upper bound, here 6 UTF-16 bytes x 1.5 = 9, which is why
    // the room of 9 takes it and smaller buffers go through ICU.
    const struct
    {
        EncodingType encoding;
        int room;
        const char* written;
        bool truncated;
        int result;
        const char* pins;
    } cases[] = {
        {ENC_UTF_8, 2, "61 62", true, 3, "ICU: truncated, the result is the full length"},
        {ENC_UTF_8, 3, "61 62 63", false, 3, "exactly filled"},
        {ENC_UTF_8, 9, "61 62 63", false, 3, "the routine within its bound"},
        {ENC_UTF_16LE, 5, "61 00 62 00", true, 4, "UTF-16LE copies whole code units"},
        {ENC_UTF_16BE, 8, "00 61 00 62 00 63", false, 6, "UTF-16BE through ICU"},
        {ENC_LATIN1, 3, "61 62 63", false, 3, "latin1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        Bytes out(static_cast<size_t>(c.room));
        // Begins with the opposite of the expected value, so the call has to set the flag in both
        // cases.
        bool truncated = !c.truncated;
        const int result = Converter().ConvertFromWString(abc, out.data(), c.room, c.encoding, truncated);
        EXPECT_EQ(c.truncated, truncated);
        EXPECT_EQ(c.result, result);
        const Bytes expected = Hex(c.written);
        // Reads as many bytes as the row expects, so `written` must never be longer than the row's
        // room.
        EXPECT_EQ(c.written, ToHex(out.data(), expected.size()));
    }

    const ovrin_wstring e(L"\u00E9");
    EXPECT_EQ(2, Converter().GetLengthAsEncoding(e, ENC_UTF_8));
    EXPECT_EQ(3, Converter().GetUpperBoundLengthAsEncoding(e, ENC_UTF_8)); // 1.5 x the UTF-16 bytes, rounded up
    EXPECT_EQ(2, Converter().GetUpperBoundLengthAsEncoding(e, ENC_SJIS));  // no routine: the exact length
    EXPECT_EQ(0, Converter().GetLengthAsEncoding(ovrin_wstring(), ENC_UTF_8));
    // Begins as true, so that even for a NULL string, where nothing is written, the flag has to be
    // cleared.
    bool truncated = true;
    unsigned char byte;
    EXPECT_EQ(0, Converter().ConvertFromWString(ovrin_wstring(), &byte, 1, ENC_UTF_8, truncated));
    EXPECT_FALSE(truncated);
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [&] { Converter().ConvertFromWString(abc, &byte, -1, ENC_UTF_8, truncated); }, "in_bufferLength >= 0"));
}

TEST_F(WideStringConverterTest, AsciiForms)
{
    unsigned char out[6];
    // The marker EE is laid down again before each call; a byte that still shows it afterwards was
    // not touched.
    std::fill(out, out + 6, 0xEE);
    // Two characters and a terminator of two bytes each fill the six bytes exactly. The last
    // argument asks for the terminator, and with one byte less the next call fails.
    EXPECT_TRUE(Converter().ConvertFromASCIIString("AB", 2, out, 6, ENC_UTF_16BE, true));
    EXPECT_EQ("00 41 00 42 00 00", ToHex(out, 6));
    std::fill(out, out + 6, 0xEE);
    EXPECT_FALSE(Converter().ConvertFromASCIIString("AB", 2, out, 5, ENC_UTF_16BE, true));
    EXPECT_EQ("00 00 00 00 00 EE", ToHex(out, 6)); // the whole buffer zeroed, nothing past it
    std::fill(out, out + 6, 0xEE);
    // Without a terminator only the four bytes of the one UTF-32 unit are written and the rest
    // keeps its marker.
    EXPECT_TRUE(Converter().ConvertFromASCIIString("A", 1, out, 6, ENC_UTF_32LE, false));
    EXPECT_EQ("41 00 00 00 EE EE", ToHex(out, 6));
    std::fill(out, out + 6, 0xEE);
    EXPECT_TRUE(Converter().ConvertFromASCIIString("AB", 2, out, 3, ENC_UTF_8, true));
    EXPECT_EQ("41 42 00 EE EE EE", ToHex(out, 6)); // one-byte units: the text and its terminator only
    std::fill(out, out + 6, 0xEE);
    EXPECT_TRUE(Converter().ConvertFromASCIIString("AB", 2, out, 2, ENC_LATIN1, false));
    EXPECT_EQ("41 42 EE EE EE EE", ToHex(out, 6));

    char ascii[4] = {'x', 'x', 'x', 'x'};
    // Two units and the terminator need the three bytes of room. U+00E9 passes as the single byte
    // E9, so the test is not for seven-bit ASCII, whereas U+043B in the next call does not fit in
    // a byte and fails. The Hex temporary lives until the call has returned, so its data pointer
    // is valid throughout.
    EXPECT_TRUE(Converter().ConvertToASCIIString(Hex("41 00 E9 00").data(), 4, ENC_UTF_16LE, ascii, 3));
    EXPECT_EQ("41 E9 00", ToHex(reinterpret_cast<unsigned char*>(ascii), 3));
    EXPECT_FALSE(Converter().ConvertToASCIIString(Hex("41 00 3B 04").data(), 4, ENC_UTF_16LE, ascii, 3));
    std::fill(ascii, ascii + 4, 'x');
    EXPECT_FALSE(Converter().ConvertToASCIIString(Hex("41 00 42 00").data(), 4, ENC_UTF_16LE, ascii, 2));
    EXPECT_EQ('x', ascii[0]); // no room for the terminator: nothing written
    EXPECT_TRUE(Converter().ConvertToASCIIString(Hex("00 00 00 41").data(), 4, ENC_UTF_32BE, ascii, 2));
    EXPECT_EQ("41 00", ToHex(reinterpret_cast<unsigned char*>(ascii), 2));
}

TEST_F(WideStringConverterTest, ConverterPools)
{
    // A converter of its own starts with empty pools, so the counts below do not depend on what
    // other tests converted through the platform.
    WideStringConverter converter;
    Bytes sjis;
    for (int i = 0; i < 200000; ++i)
        sjis.insert(sjis.end(), {0x82, 0xA0});
    // Holds both threads until the second one has arrived, so that their long conversions of
    // 400,000 bytes can overlap.
    std::latch start(2);
    auto work = [&] {
        start.arrive_and_wait();
        for (int i = 0; i < 20; ++i)
        {
            // Each thread writes to its own string; what they share is the converter, whose pool
            // has to stand concurrent use, and the input, which is only read.
            ovrin_wstring out;
            converter.ConvertToWString(sjis.data(), static_cast<int>(sjis.size()), ENC_SJIS, out);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    // Read after both joins, when nothing is borrowed any more. The overlap depends on scheduling,
    // so one or two are both correct, but 40 conversions must not leave more than two.
    const size_t pooled = converter.GetPooledConverterCount(ENC_SJIS);
    EXPECT_TRUE(1u == pooled || 2u == pooled) << pooled; // as many as ever ran at once
    EXPECT_EQ(0u, converter.GetPooledConverterCount(ENC_UTF_8)); // the routine path opens nothing

    // Two borrowed at the same time: a second one is opened, and both come back.
    WideStringConverter pools;
    {
        // The constructor borrows a converter and the destructor gives it back, so the block
        // decides how long both stay out.
        WideStringConverter::AutoPoolConverter first(pools, ENC_SJIS);
        WideStringConverter::AutoPoolConverter second(pools, ENC_SJIS);
        EXPECT_NE(first.Get(), second.Get());
        // The count covers only idle converters; with both borrowed it is 0, although two are
        // open.
        EXPECT_EQ(0u, pools.GetPooledConverterCount(ENC_SJIS));
    }
    EXPECT_EQ(2u, pools.GetPooledConverterCount(ENC_SJIS));
    {
        WideStringConverter::AutoPoolConverter reused(pools, ENC_SJIS);
        EXPECT_EQ(1u, pools.GetPooledConverterCount(ENC_SJIS)); // taken from the pool, nothing opened
    }
    EXPECT_EQ(2u, pools.GetPooledConverterCount(ENC_SJIS));
    // A failed opening surfaces as an exception from the constructor of the guard object, and the
    // check is on its message key.
    EXPECT_EQ("ICUCreateUConverterErr",
              OvrinTest::CaughtErrorException([&] { WideStringConverter::AutoPoolConverter(pools, ENC_TD_EBCDIC); })
                  .GetMessageKeyOrText()
                  .GetAsUTF8());
}

TEST_F(WideStringConverterTest, WideStringsConvertThroughThePlatform)
{
    // With the platform, UTF-8 goes through the lenient routine (one U+FFFD for C0 80); ICU alone gives two.
    const ovrin_wstring lenient("\xC0\x80", 2, ENC_UTF_8);
    EXPECT_EQ(1, lenient.GetLength());
    // EF BF BD is U+FFFD in UTF-8: the replacement is now ordinary text and converts like any
    // other character.
    EXPECT_EQ("\xEF\xBF\xBD", lenient.GetAsUTF8());

    const ovrin_wstring text = ovrin_wstring::CreateFromUTF8("a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ("a\xC3\xA9\xF0\x9F\x98\x80", text.GetAsUTF8());
    EXPECT_EQ(std::wstring(L"a\u00E9\U0001F600"), text.GetAsPlatformWString());
    // The emoji takes two code units but is replaced by a single 1A, because substitution works on
    // whole characters.
    EXPECT_EQ("a\xE9\x1A", text.GetAsAnsiString(ENC_LATIN1)); // no latin1 byte: 0x1A
    EXPECT_EQ("\x82\xA0", ovrin_wstring(L"\u3042").GetAsAnsiString(ENC_SJIS));
}

// A plain TEST without the fixture, so no platform is created and the string has to do the
// conversion without the platform's converter.
TEST(WideStringConverterWithoutPlatform, StaticInitialisersGoStraightToIcu)
{
    // This is the precondition for the result below: with a platform in place the same bytes would
    // go through the lenient routine and give length 1. A platform left over from another test
    // stops the test here.
    ASSERT_EQ(nullptr, Platform::GetInstance());
    const ovrin_wstring strict("\xC0\x80", 2, ENC_UTF_8);
    // C0 and 80 are replaced separately, one U+FFFD each, hence 2.
    EXPECT_EQ(2, strict.GetLength()); // ICU substitutes each ill-formed piece
}
} // namespace
