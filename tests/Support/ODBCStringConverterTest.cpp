// The ODBC string converter for both driver-manager encodings: UTF-16LE (2-byte SQLWCHAR) and UTF-32LE (4-byte).
#include "Support/PlatformAbstraction/ICU/ODBCStringConverter.h"

#include "PlatformFixture.h"
#include "SiconvTestUtilities.h"
#include "SupportTestUtilities.h"

using namespace Ovrin::Support;
using OvrinTest::Bytes;
using OvrinTest::Hex;
using OvrinTest::ToHex;

namespace
{
/// The message key of the ErrorException the callable throws.
template <typename Callable>
std::string KeyOf(Callable&& in_callable)
{
    // Runs the callable at once and hands back the key of what it threw, so the tests compare
    // stable keys such as "ICUBadInputLength" rather than worded messages.
    return OvrinTest::CaughtErrorException(in_callable).GetMessageKeyOrText().GetAsUTF8();
}

/// An ODBC string converter made while the driver manager's encoding is the given one.
class ODBCStringConverterTest : public OvrinTest::WithPlatform
{
protected:
    // The driver manager's encoding is a process-wide static, so it is changed for the length of
    // this call and then put back. A converter made here keeps the encoding it was created under,
    // as the GetEncoding check in the last test shows.
    void Make(EncodingType in_encoding)
    {
        // Must be declared before the assignment below: the member initialiser saves the old
        // encoding, and the destructor writes it back even when the converter's constructor
        // throws, as it does for ENC_TD_EBCDIC.
        struct Restore
        {
            EncodingType saved = ovrin_wstring::s_driverManagerEncoding;
            ~Restore() { ovrin_wstring::s_driverManagerEncoding = saved; }
        } restore;
        ovrin_wstring::s_driverManagerEncoding = in_encoding;
        // If the constructor throws, Reset is not reached and m_converter still holds the
        // converter of the previous call.
        m_converter.Reset(new ODBCStringConverter());
    }

    struct Output
    {
        std::string bytes; // the buffer as far as it was written, guard bytes 0xEE left out
        // The length without the terminator, in the unit the caller asked for: "abc" in UTF-16LE
        // gives 3 in characters and 6 in bytes.
        int result;
        bool truncated;
    };

    // Passes in_length on unchecked, so a test can claim more room than the 64 bytes that exist
    // (1000 in one case) or a negative room. The strings used must therefore fit into 64 bytes
    // with their terminator.
    Output Convert(const ovrin_wstring& in_string, int in_length, bool in_inBytes)
    {
        const size_t capacity = 64;
        Bytes buffer(capacity, 0xEE);
        Output output;
        output.truncated = false;
        output.result = m_converter->ConvertWStringToSQLWCHARString(in_string, buffer.data(), in_length, in_inBytes,
                                                                    output.truncated);
        // Walks back over the untouched guard bytes to find how far the converter wrote. "abc"
        // into 4 UTF-16LE characters writes 8 bytes, so end drops from 64 to 8; when nothing is
        // written it reaches 0 and the text is empty. An expected output must not itself end in
        // 0xEE, or that byte would be cut off too.
        size_t end = capacity;
        while (end && 0xEE == buffer[end - 1])
            --end;
        output.bytes = ToHex(buffer.data(), end);
        return output;
    }

    AutoPtr<ODBCStringConverter> m_converter;
};

const ovrin_wstring ABC(L"abc");
// U+1F600 lies outside the basic plane: it takes the two units D83D DE00 in UTF-16 but a single
// unit in UTF-32, so this string is 3 or 2 units long.
const ovrin_wstring SMILE(L"a\U0001F600");

TEST_F(ODBCStringConverterTest, IntoSqlWCharBuffers)
{
    const struct
    {
        EncodingType encoding;
        const ovrin_wstring* string;
        // The room in the target, terminator included, counted in bytes when inBytes is set and in
        // code units otherwise.
        int length;
        bool inBytes;
        const char* bytes;
        int result;
        bool truncated;
        const char* pins;
    } cases[] = {
        {ENC_UTF_16LE, &ABC, 4, false, "61 00 62 00 63 00 00 00", 3, false, "fits with its terminator"},
        {ENC_UTF_16LE, &ABC, 3, false, "61 00 62 00 00 00", 2, true, "one character short"},
        {ENC_UTF_16LE, &ABC, 1, false, "00 00", 0, true, "room for the terminator only"},
        {ENC_UTF_16LE, &ABC, 0, false, "", 0, true, "no room: nothing written"},
        {ENC_UTF_16LE, &ABC, 8, true, "61 00 62 00 63 00 00 00", 6, false, "lengths in bytes"},
        {ENC_UTF_16LE, &ABC, 6, true, "61 00 62 00 00 00", 4, true, "bytes, truncated"},
        {ENC_UTF_16LE, &ABC, 1, true, "", 0, true, "less than one code unit"},
        {ENC_UTF_16LE, &ABC, 1000, false, "61 00 62 00 63 00 00 00", 3, false, "a huge buffer is capped"},
        {ENC_UTF_16LE, &SMILE, 3, false, "61 00 00 00", 1, true, "whole code points only: no lone surrogate"},
        {ENC_UTF_16LE, &SMILE, 4, false, "61 00 3D D8 00 DE 00 00", 3, false, "the pair fits"},
        {ENC_UTF_32LE, &ABC, 4, false, "61 00 00 00 62 00 00 00 63 00 00 00 00 00 00 00", 3, false, "UTF-32LE fits"},
        {ENC_UTF_32LE, &ABC, 3, false, "61 00 00 00 62 00 00 00 00 00 00 00", 2, true, "UTF-32LE one short"},
        {ENC_UTF_32LE, &ABC, 5, true, "00 00 00 00", 0, true, "UTF-32LE five bytes: the terminator only"},
        {ENC_UTF_32LE, &SMILE, 3, false, "61 00 00 00 00 F6 01 00 00 00 00 00", 2, false, "one unit per code point"},
        {ENC_UTF_32LE, &SMILE, 12, true, "61 00 00 00 00 F6 01 00 00 00 00 00", 8, false, "UTF-32LE in bytes"},
        {ENC_UTF_8, &SMILE, 5, true, "61 00 00 00", 1, true, "UTF-8 driver manager: the cut code point zeroed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        // A new converter for each row, since the encoding is fixed when the converter is made.
        Make(c.encoding);
        // Traced for SMILE with room for 3: in UTF-16LE one unit goes to the terminator, and the
        // pair does not fit into the one left after 'a', so 'a' alone is written, with result 1
        // and truncated set. In UTF-32LE the same room holds 'a', the emoji and the terminator.
        const Output output = Convert(*c.string, c.length, c.inBytes);
        EXPECT_EQ(c.bytes, output.bytes);
        EXPECT_EQ(c.result, output.result);
        EXPECT_EQ(c.truncated, output.truncated);
    }
}

TEST_F(ODBCStringConverterTest, NullStringsNegativeRoomsAndTheResetAfterTruncation)
{
    for (const EncodingType encoding : {ENC_UTF_16LE, ENC_UTF_32LE})
    {
        SCOPED_TRACE(encoding);
        Make(encoding);
        // A null string is written like an empty one: a bare terminator of one code unit, length 0
        // and no truncation.
        const Output null = Convert(ovrin_wstring(), 4, false);
        EXPECT_EQ(ENC_UTF_16LE == encoding ? "00 00" : "00 00 00 00", null.bytes);
        EXPECT_EQ(0, null.result);
        EXPECT_FALSE(null.truncated);

        // A negative room, SQL_NTS included, is refused instead of being measured from the buffer's contents.
        EXPECT_EQ("ICUBadInputLength", KeyOf([&] { Convert(ABC, -1, false); }));
        EXPECT_EQ("ICUBadInputLength", KeyOf([&] { Convert(ABC, OVRIN_NTS, true); }));

        // A truncated supplementary character leaves nothing behind for the next conversion.
        EXPECT_TRUE(Convert(ovrin_wstring(L"xy\U0001F600"), 3, false).truncated);
        // Room for one unit goes to the terminator, so 'x' is dropped. Had the emoji above left
        // half a pair or a pending character in the converter, it would turn up in this output or
        // in the next one.
        const Output next = Convert(ovrin_wstring(L"x"), 1, false);
        EXPECT_EQ(ENC_UTF_16LE == encoding ? "00 00" : "00 00 00 00", next.bytes);
        EXPECT_EQ(ENC_UTF_16LE == encoding ? "78 00 00 00" : "78 00 00 00 00 00 00 00",
                  Convert(ovrin_wstring(L"x"), 2, false).bytes);
    }
}

TEST_F(ODBCStringConverterTest, Lengths)
{
    Make(ENC_UTF_16LE);
    // The lengths leave out the terminator; the flag switches from code units to bytes, here 3
    // units of 2 bytes.
    EXPECT_EQ(3, m_converter->GetLengthAsSQLWCHARString(ABC, false));
    EXPECT_EQ(6, m_converter->GetLengthAsSQLWCHARString(ABC, true));
    EXPECT_EQ(3, m_converter->GetLengthAsSQLWCHARString(SMILE, false)); // a surrogate pair is two characters
    EXPECT_EQ(0, m_converter->GetLengthAsSQLWCHARString(ovrin_wstring(), false));
    const unsigned char abc[] = "abc";
    // An upper bound worked out from the byte count, not from the text: two UTF-16 units for each
    // input byte. With the terminator that is (3 + 1) * 2 = 8 characters or 16 bytes; without it,
    // 3 * 2 = 6. The last two arguments choose bytes and the terminator.
    EXPECT_EQ(8, m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, OVRIN_NTS, false, true));
    EXPECT_EQ(16, m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, OVRIN_NTS, true, true));
    EXPECT_EQ(6, m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, 3, false, false));
    EXPECT_EQ("InvalidNullParam", KeyOf([&] { m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(nullptr, 3, true, true); }));
    // -5 is neither a count nor OVRIN_NTS, so it is refused even though the pointer is valid.
    EXPECT_EQ("InvalidStrOrBuffLen", KeyOf([&] { m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, -5, true, true); }));

    Make(ENC_UTF_32LE);
    EXPECT_EQ(3, m_converter->GetLengthAsSQLWCHARString(ABC, false));
    EXPECT_EQ(12, m_converter->GetLengthAsSQLWCHARString(ABC, true));
    EXPECT_EQ(2, m_converter->GetLengthAsSQLWCHARString(SMILE, false));
    // In UTF-32 one unit for each input byte is enough: 3 + 1 = 4 characters, which again makes 16
    // bytes.
    EXPECT_EQ(4, m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, OVRIN_NTS, false, true));
    EXPECT_EQ(16, m_converter->GetSQLCHARToSQLWCHARMaxBufferLength(abc, OVRIN_NTS, true, true));
}

TEST_F(ODBCStringConverterTest, FromSqlWCharBuffers)
{
    const struct
    {
        EncodingType encoding;
        const char* bytes;
        int length;
        bool inBytes;
        bool keepNul;
        const char16_t* expected; // nullptr: NULL
        // Counted in UTF-16 units and given explicitly, because u"a\0b" would otherwise end at its
        // embedded NUL. U+1F600 followed by 'b' counts as 3.
        size_t expectedLength;
        // The expected message key; an empty text means the conversion must succeed.
        const char* error;
        const char* pins;
    } cases[] = {
        {ENC_UTF_16LE, "61 00 00 00 62 00", 3, false, false, u"a", 1, "", "ends at the first NUL character"},
        {ENC_UTF_16LE, "61 00 00 00 62 00", 3, false, true, u"a\0b", 3, "", "NUL characters kept"},
        {ENC_UTF_16LE, "61 00 62 00 00 00", OVRIN_NTS, false, false, u"ab", 2, "", "measured"},
        {ENC_UTF_16LE, "61 00", 0, false, false, u"", 0, "", "length 0: empty"},
        {ENC_UTF_16LE, "61 00 00 00 62 00", 3, true, false, u"", 0, "StrByteAlignErr", "half a code unit"},
        {ENC_UTF_16LE, "61 00", -1, false, false, u"", 0, "InvalidStrOrBuffLen", "negative length"},
        {ENC_UTF_32LE, "61 00 00 00 00 00 00 00 62 00 00 00", 3, false, false, u"a", 1, "", "UTF-32 NUL"},
        {ENC_UTF_32LE, "00 F6 01 00 62 00 00 00", 8, true, false, u"\U0001F600b", 3, "", "UTF-32 in bytes"},
        {ENC_UTF_32LE, "61 00 00 00", 2, true, false, u"", 0, "StrByteAlignErr", "UTF-32 misaligned"},
        {ENC_UTF_32LE, "61 00 00 00 62 00 00 00 00 00 00 00", OVRIN_NTS, false, false, u"ab", 2, "", "UTF-32 measured"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        Make(c.encoding);
        const Bytes input = Hex(c.bytes);
        // Starts with a value so that a call which leaves the target untouched cannot pass for one
        // that wrote an empty string.
        ovrin_wstring out(L"previous");
        // Kept as a lambda because the same call is run either through KeyOf or directly. It
        // captures by reference, so input and out have to outlive it.
        auto call = [&] { m_converter->ConvertSQLWCHARCharsToWString(input.data(), c.length, c.inBytes, out, c.keepNul); };
        if (*c.error)
        {
            EXPECT_EQ(c.error, KeyOf(call));
            continue;
        }
        call();
        // Length 0 must give an empty string and not a null one. The assertion also ends the test
        // before the buffer of a null string is read.
        ASSERT_FALSE(out.IsNull());
        EXPECT_EQ(std::u16string(c.expected, c.expectedLength),
                  std::u16string(out.GetConstBuffer(), static_cast<size_t>(out.GetLength())));
    }
    Make(ENC_UTF_16LE);
    ovrin_wstring out(L"previous");
    // A null pointer is no error even with a positive length: it turns the target into a null
    // string, replacing the former value.
    m_converter->ConvertSQLWCHARCharsToWString(nullptr, 3, false, out, false);
    EXPECT_TRUE(out.IsNull());
    const ErrorException error =
        OvrinTest::CaughtErrorException([&] { m_converter->ConvertSQLWCHARCharsToWString(Hex("61 00").data(), -1, false, out, false); });
    EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LENGTH, error.GetStateKey()); // HY090 of the ODBC component
    EXPECT_EQ(ODBC_ERROR, error.GetComponentId());
}

TEST_F(ODBCStringConverterTest, FromSqlCharBuffers)
{
    Make(ENC_UTF_16LE);
    ovrin_wstring out;
    // An 'a', a zero byte and an e-acute in Latin-1, so that the explicit length and OVRIN_NTS
    // give different results.
    const Bytes latin1 = Hex("61 00 E9");
    m_converter->ConvertSQLCHARCharsToWString(latin1.data(), ENC_LATIN1, 3, false, out);
    EXPECT_EQ(std::u16string(u"a\0\u00E9", 3), std::u16string(out.GetConstBuffer(), 3)); // embedded zero bytes kept
    // With OVRIN_NTS the text ends at the zero byte and E9 is not reached.
    m_converter->ConvertSQLCHARCharsToWString(latin1.data(), ENC_LATIN1, OVRIN_NTS, true, out);
    EXPECT_EQ("a", OvrinTest::Utf8(out));
    m_converter->ConvertSQLCHARCharsToWString(latin1.data(), 0, false, out); // the application encoding
    EXPECT_FALSE(out.IsNull());
    EXPECT_TRUE(out.IsEmpty());
    m_converter->ConvertSQLCHARCharsToWString(nullptr, 3, false, out);
    EXPECT_TRUE(out.IsNull());
    EXPECT_EQ("InvalidStrOrBuffLen", KeyOf([&] { m_converter->ConvertSQLCHARCharsToWString(latin1.data(), -2, false, out); }));
}

TEST_F(ODBCStringConverterTest, WellFormedFromSqlCharBuffers)
{
    Make(ENC_UTF_16LE);
    ovrin_wstring out;
    // Valid UTF-8 up to the zero byte at offset 3, then FF, which cannot occur in UTF-8.
    const Bytes utf8 = Hex("61 C3 A4 00 FF");
    // Returns -1 for well-formed input and otherwise the offset of the first bad byte. Here the
    // measured text ends before FF; with the explicit length 5 below, FF at offset 4 is reached
    // and 4 comes back.
    EXPECT_EQ(-1, m_converter->ConvertWellFormedSQLCHARCharsToWString(utf8.data(), ENC_UTF_8, OVRIN_NTS, out));
    EXPECT_EQ("a\xC3\xA4", OvrinTest::Utf8(out)); // up to the terminator
    EXPECT_EQ(4, m_converter->ConvertWellFormedSQLCHARCharsToWString(utf8.data(), ENC_UTF_8, 5, out));
    EXPECT_EQ("a\xC3\xA4", OvrinTest::Utf8(out)); // refused: the string is left as it was
    // In Latin-1 each byte is a character, so the same five bytes are accepted and give five
    // characters, the zero byte included.
    EXPECT_EQ(-1, m_converter->ConvertWellFormedSQLCHARCharsToWString(utf8.data(), ENC_LATIN1, 5, out));
    EXPECT_EQ(5, out.GetLength());
    EXPECT_EQ(-1, m_converter->ConvertWellFormedSQLCHARCharsToWString(nullptr, ENC_UTF_8, 3, out));
    EXPECT_TRUE(out.IsNull());
    EXPECT_EQ("InvalidStrOrBuffLen",
              KeyOf([&] { m_converter->ConvertWellFormedSQLCHARCharsToWString(utf8.data(), ENC_UTF_8, -2, out); }));
}

TEST_F(ODBCStringConverterTest, CreationTakesTheDriverManagerEncoding)
{
    Make(ENC_UTF_32LE);
    // Make has already restored the static by now, so the answer comes from the converter itself.
    EXPECT_EQ(ENC_UTF_32LE, m_converter->GetEncoding());
    EXPECT_EQ("ICUCreateUConverterErr", KeyOf([&] { Make(ENC_TD_EBCDIC); })); // no such converter in stock ICU
}
} // namespace
