// The binary collation: LIKE matching in UTF-8 and UTF-16 (wildcards, escapes, retries, trailing blanks, code-unit
// boundaries), its parse errors, comparison, hashing with MurmurHash3 x64-128, and sort keys.
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIBinaryLikeMatcher.h"
#include "DSI/DSIBinarySortKeyGetter.h"
#include "DSI/ICollator.h"
#include "Support/ErrorException.h"
#include "Support/IHasher.h"
#include "Support/MurmurHashUtility.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TDWGuid.h"

#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>
#include <functional>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;

namespace
{
// The collation member needs no platform to be constructed: gtest builds the fixture before SetUp
// and destroys it after TearDown. Matchers, collators and hashers made in a test body are locals,
// so they are gone before the platform is shut down.
class CollationTest : public ::testing::Test
{
protected:
    void SetUp() override { Platform::InitializePlatform(false, Platform::ODBC); }
    void TearDown() override { Platform::UninitializePlatform(); }

    /// The UTF-8 text in the encoding (UTF-8 or UTF-16LE).
    static std::string Encode(const std::string& in_utf8, EncodingType in_encoding)
    {
        // An encoding other than UTF-8 takes the wide path below, so this helper serves just the
        // two encodings named above.
        if (ENC_UTF_8 == in_encoding)
            return in_utf8;
        // The result is a byte container, not text: in UTF-16LE "a" becomes the two bytes 61 00.
        // The zero bytes make the explicit length necessary.
        const ovrin_wstring text = ovrin_wstring::CreateFromUTF8(in_utf8);
        return std::string(reinterpret_cast<const char*>(text.GetConstBuffer()),
                           static_cast<std::size_t>(text.GetLengthInBytes()));
    }

    // Both encoded strings are locals that die on return, while the matcher is used afterwards. A
    // matcher that kept pointers into them would read freed memory in Match.
    AutoPtr<ILikeMatcher> Compile(const std::string& in_pattern, const char* in_escape, EncodingType in_encoding)
    {
        const std::string pattern = Encode(in_pattern, in_encoding);
        // Without an escape the matcher gets a null pointer and length 0. The null pointer, not
        // the length, is what sets "no escape" apart from an empty one.
        const std::string escape = in_escape ? Encode(in_escape, in_encoding) : std::string();
        return m_collation.CreateLikeMatcher(pattern.data(), static_cast<std::int64_t>(pattern.size()),
                                             in_escape ? escape.data() : nullptr,
                                             static_cast<std::int64_t>(escape.size()), in_encoding);
    }

    DSIBinaryCollation m_collation;
};

TEST_F(CollationTest, MatchesLikePatternsOverCodeUnits)
{
    struct Case
    {
        const char* pattern;
        const char* escape;
        const char* value;
        bool matches;
        // Printed when the case fails; left empty where the pattern explains itself.
        const char* pins;
    };
    // Two cases show the retry. "%a__" on "aXYaZW" first takes the a at 0 and skips X and Y, but
    // "aZW" is left over; going back to the percent sign finds the a at 3, skips Z and W and ends
    // exactly. "%a_c%x%" on "axxayc" fails at 0 because x stands where c should, succeeds from the
    // a at 3, and then has no text left in which to find x.
    const Case cases[] = {
        {"ab_", nullptr, "abc", true, "an underscore is one code unit"},
        {"ab_", nullptr, "abc  ", true, "trailing blanks of the value are ignored"},
        {"ab_", nullptr, "ab", false, "the underscore needs a unit"},
        {"ab_", nullptr, "abcd", false, "nothing after the pattern"},
        {"%", nullptr, "", true, "the percent sign matches the empty value"},
        {"%", nullptr, "anything", true, ""},
        {"", nullptr, "", true, "the empty pattern matches the empty value"},
        {"", nullptr, "   ", true, "and values of blanks only"},
        {"", nullptr, "a", false, ""},
        {"%a__", nullptr, "aXYaZW", true, "the percent node is retried after the final skip fails"},
        {"%a_c%x%", nullptr, "axxayc", false, "after the retry no x follows"},
        {"a\\\\b\\%", "\\", "a\\b%", true, "escaped characters are literal"},
        {"a\\\\b\\%", "\\", "a\\bX", false, "an escaped percent sign is no wildcard"},
        {"a\\_c", "\\", "a_c", true, "an escaped underscore"},
        {"a\\_c", "\\", "abc", false, ""},
        {"a%%b", nullptr, "aXXb", true, "two percent signs read as one"},
        {"a%%b", nullptr, "aXXc", false, ""},
        {"%_", nullptr, "x", true, "at least one unit"},
        {"%_", nullptr, "", false, ""},
        {"_%", nullptr, "x", true, ""},
        {"%_%_", nullptr, "ab", true, "reads as two underscores and a percent sign"},
        {"%_%_", nullptr, "a", false, ""},
        {"abc", nullptr, " abc", false, "leading blanks count"},
        {"a%c", nullptr, "abbbc", true, ""},
        {"a%c", nullptr, "abbbd", false, ""},
        {"%c%", nullptr, "abcd", true, ""},
        {"%é_", nullptr, "xéy", true, "two bytes in UTF-8, one unit in UTF-16"},
    };
    for (const EncodingType encoding : {ENC_UTF_8, ENC_UTF_16LE})
    {
        for (const Case& c : cases)
        {
            if (ENC_UTF_8 == encoding && 0 == std::strcmp(c.pattern, "%é_"))
                continue; // the underscore is one byte there
            AutoPtr<ILikeMatcher> matcher = Compile(c.pattern, c.escape, encoding);
            const std::string value = Encode(c.value, encoding);
            // Match takes a length in bytes, not code units: "abc" passes 3 in UTF-8 and 6 in
            // UTF-16LE.
            EXPECT_EQ(c.matches, matcher->Match(value.data(), value.size()))
                << "'" << c.pattern << "' on '" << c.value << "' in " << (ENC_UTF_8 == encoding ? "UTF-8" : "UTF-16")
                << ": " << c.pins;
        }
    }
}

TEST_F(CollationTest, LiteralsMatchOnlyAtCodeUnitBoundaries)
{
    // U+4142 U+0100 in UTF-16LE is 42 41 00 01: the bytes of "A" (41 00) stand across the two units.
    const char16_t across[] = {u'\u4142', u'\u0100'};
    // The control case: the same two bytes 41 00, this time aligned on one unit, must match, so
    // the refusals below cannot come from a matcher that finds nothing.
    const char16_t exact[] = {u'A'};
    // The patterns reach the literal in three ways: by a search, at the end of the value and after
    // a skipped unit. A matcher stepping by bytes would find 41 00 at offset 1 in each of them;
    // stepping by units it sees just 42 41 and 00 01.
    for (const char* pattern : {"%A%", "%A", "_A%"})
    {
        AutoPtr<ILikeMatcher> matcher = Compile(pattern, nullptr, ENC_UTF_16LE);
        EXPECT_FALSE(matcher->Match(across, sizeof(across))) << pattern;
    }
    EXPECT_TRUE(Compile("%A%", nullptr, ENC_UTF_16LE)->Match(exact, sizeof(exact)));
}

TEST_F(CollationTest, EquivalentPatternsCompileToTheSameNodes)
{
    // Renders the compiled nodes as "type:literal:count:retryIndex " so that two patterns can be
    // compared as strings. For example "2::1:-1 " is a node of type 2 with no literal, a count of
    // 1 and no node to go back to.
    const auto nodes = [&](const char* in_pattern)
    {
        AutoPtr<ILikeMatcher> matcher = Compile(in_pattern, nullptr, ENC_UTF_8);
        std::string text;
        // The downcast is unchecked and relies on the binary collation handing out a
        // DSIBinaryLikeMatcher.
        for (const LikeNode& node : static_cast<DSIBinaryLikeMatcher&>(*matcher).GetNodes())
        {
            // A node without a literal may hold a null pointer; the empty text takes its place so
            // that the string constructor gets a real address.
            text += std::to_string(node.m_nodeType) + ":" +
                    std::string(reinterpret_cast<const char*>(
                                    node.m_literal ? node.m_literal : reinterpret_cast<const unsigned char*>("")),
                                static_cast<std::size_t>(node.m_literalLength)) +
                    ":" + std::to_string(node.m_count) + ":" + std::to_string(node.m_retryIndex) + " ";
        }
        return text;
    };
    // The underscore is moved in front of the percent sign. Both orders mean "at least one unit",
    // and with the fixed skip first there is nothing to retry.
    EXPECT_EQ("2::1:-1 1::0:-1 ", nodes("%_"));
    EXPECT_EQ(nodes("%_"), nodes("_%"));
    EXPECT_EQ(nodes("a%b"), nodes("a%%b"));
    // A percent sign and the literal after it share one node of type 1. The skip and the literal c
    // carry retry index 0, so a failure there goes back to node 0 and looks for a later a. The
    // node for x carries -1: once it is reached, the earlier percent sign need not be tried again.
    EXPECT_EQ("1:a:0:-1 2::1:0 0:c:0:0 1:x:0:-1 1::0:-1 ", nodes("%a_c%x%"));
}

TEST_F(CollationTest, RefusesBadEscapes)
{
    struct Case
    {
        const char* pattern;
        std::string escape;
        DiagState state;
        const char* key;
        // Null means that the message parameters are not checked for this case.
        const char* parameter;
    };
    // The first three escapes are refused for what they are: a wildcard, the other wildcard, and
    // two characters instead of one. In the last two the escape is valid but the pattern misuses
    // it, ending right after it or putting it before an ordinary character.
    const Case cases[] = {
        {"a%", "%", DIAG_INVALID_ESC_CHAR, "InvalidEscapeChar", "%"},
        {"a_", "_", DIAG_INVALID_ESC_CHAR, "InvalidEscapeChar", "_"},
        {"a", "\\\\", DIAG_INVALID_ESC_CHAR, "InvalidEscapeChar", "\\\\"},
        {"ab\\", "\\", DIAG_INVALID_ESC_SQNCE, "InvalidEscapeSequence", nullptr},
        {"a\\b", "\\", DIAG_INVALID_ESC_SQNCE, "InvalidEscapeSequence", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pattern) + " escape " + c.escape);
        try
        {
            Compile(c.pattern, c.escape.c_str(), ENC_UTF_8);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "compiled";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.state, e.GetStateKey());
            EXPECT_EQ(DSI_ERROR, e.GetComponentId());
            EXPECT_EQ(c.key, e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
            EXPECT_EQ(-1, e.GetRowNumber());
            if (c.parameter)
            {
                // Fatal on purpose: with an empty parameter list the index on the next line would
                // be out of range.
                ASSERT_EQ(1u, e.GetMessageParams().size());
                EXPECT_EQ(c.parameter, e.GetMessageParams()[0].GetAsUTF8());
            }
        }
    }
    // The two diagnostics must map to the standard SQLSTATEs, 22019 for an invalid escape
    // character and 22025 for an invalid escape sequence.
    EXPECT_STREQ("22019", SQLState(DIAG_INVALID_ESC_CHAR).c_str());
    EXPECT_STREQ("22025", SQLState(DIAG_INVALID_ESC_SQNCE).c_str());
}

TEST_F(CollationTest, ComparesTrimmedBytes)
{
    AutoPtr<ICollator> collator = m_collation.CreateCollator(ENC_UTF_8);
    EXPECT_EQ(0, collator->Compare("abc", 3, "abc  ", 5));
    // A trailing tab is trimmed as blanks are, so the four bytes compare as three.
    EXPECT_EQ(0, collator->Compare("abc\t", 4, "abc", 3));
    // When one value is a prefix of the other, the shorter sorts first.
    EXPECT_EQ(-1, collator->Compare("ab", 2, "abc", 3));
    EXPECT_EQ(1, collator->Compare("abc", 3, "ab", 2));
    // Just the sign is checked where bytes differ; callers should not count on the value 1 here.
    EXPECT_GT(collator->Compare("abd", 3, "abc", 3), 0);
    // A null pointer is an error even with length 0; it does not stand for the empty value.
    EXPECT_THROW(collator->Compare(nullptr, 0, "a", 1), std::runtime_error);
}

TEST_F(CollationTest, NamesItselfAndIsTheDefaultCollation)
{
    EXPECT_EQ("BINARY", m_collation.GetCollationName().GetAsUTF8());
    EXPECT_TRUE(TDWGuid("2AD49772-9E07-4671-8B5E-957A00EA36C7", true) == m_collation.GetTypeID());
    SharedPtr<ICollation> defaultCollation = DSIColumnMetadata::GetDefaultCollation();
    EXPECT_TRUE(defaultCollation->IsEqual(m_collation));
    // Equality alone would pass for two separate objects, so the addresses are compared as well.
    EXPECT_EQ(defaultCollation.Get(), DSIColumnMetadata::GetDefaultCollation().Get()) << "one process-wide object";
}

TEST(MurmurHash3, AgreesWithTheReferenceVerificationValue)
{
    // The reference suite's check: hash keys of 0..255 bytes (bytes 0, 1, 2, ...) with seed 256 - length, then the
    // 256 results laid end to end with seed 0; the first four bytes of that hash, little-endian.
    unsigned char key[256];
    // Room for 256 results of 16 bytes, 4096 bytes in all.
    unsigned char hashes[256 * 16];
    for (int i = 0; i < 256; ++i)
    {
        // Round i hashes bytes 0 to i-1, which earlier rounds have written; the byte stored here
        // is first read in round i+1. The unset rest of the array is therefore not touched.
        key[i] = static_cast<unsigned char>(i);
        std::uint64_t hash[2];
        MurmurHashUtility::Hash128(key, static_cast<std::uint64_t>(i), static_cast<std::uint32_t>(256 - i), hash);
        for (int byte = 0; byte < 8; ++byte)
        {
            // Shifting the words out byte by byte fixes little-endian order whatever the host's
            // own order is. Copying the words with memcpy would change the final value on a
            // big-endian machine.
            hashes[i * 16 + byte] = static_cast<unsigned char>(hash[0] >> (8 * byte));
            hashes[i * 16 + 8 + byte] = static_cast<unsigned char>(hash[1] >> (8 * byte));
        }
    }
    std::uint64_t final[2];
    MurmurHashUtility::Hash128(hashes, sizeof(hashes), 0, final);
    // The cast keeps the low 32 bits, which are the first four bytes in little-endian order.
    EXPECT_EQ(0x6384BA69u, static_cast<std::uint32_t>(final[0]));

    std::uint64_t empty[2];
    MurmurHashUtility::Hash128("", 0, 0, empty);
    // With seed 0 and length 0 the state stays zero through the final mixing, so both words are 0.
    EXPECT_EQ(0u, empty[0]);
    EXPECT_EQ(0u, empty[1]);
    EXPECT_EQ(final[0], MurmurHashUtility::Hash(hashes, sizeof(hashes), 0)) << "the first word";
    // The length of 5 is ignored when the data pointer is null.
    EXPECT_EQ(9u, MurmurHashUtility::Hash(nullptr, 5, 9)) << "no data: the seed";
}

TEST_F(CollationTest, HashesTrimmedValuesAlike)
{
    AutoPtr<IHasher> hasher = m_collation.CreateHasher(ENC_UTF_8);
    // Values that compare equal must hash alike, or a hash lookup would miss them; the hasher must
    // therefore trim exactly what the collator trims.
    EXPECT_EQ(hasher->Hash("abc", 3), hasher->Hash("abc\t", 4));
    // Before Seed is called, the hasher works with seed 0.
    EXPECT_EQ(hasher->Hash("abc", 3), MurmurHashUtility::Hash("abc", 3, 0));
    EXPECT_NE(hasher->Hash("abc", 3), hasher->Hash("abd", 3));
    hasher->Seed(77);
    EXPECT_EQ(77u, hasher->Hash(nullptr, 3));
    // The seed set above stays in force for later calls, and the two blanks are dropped before
    // hashing, so five bytes give the hash of three.
    EXPECT_EQ(MurmurHashUtility::Hash("abc", 3, 77), hasher->Hash("abc  ", 5));
}

TEST_F(CollationTest, MakesAndReadsSortKeys)
{
    AutoPtr<ISortKeyGetter> getter = m_collation.CreateSortKeyGetter(ENC_UTF_8);
    // The first bytes start as 1 so that the zero written for the empty source can be told from an
    // untouched buffer.
    unsigned char key[32] = {1, 1};
    EXPECT_EQ(1u, getter->GetSortKeyLength("", 0));
    EXPECT_EQ(1u, getter->GetSortKey("", 0, key, 1));
    EXPECT_EQ(0, key[0]) << "an empty source: the zero byte alone";

    const char value[] = "a\0bc";
    // The length is passed as 4: the zero inside the value counts as data, while the terminator of
    // the array does not.
    const unsigned long length = getter->GetSortKeyLength(value, 4);
    ASSERT_EQ(length, getter->GetSortKey(value, 4, key, length));
    // A zero byte ends the key, so the zero inside the value has to be stored in another form. The
    // search leaves out the last byte, which is that end mark.
    EXPECT_EQ(nullptr, std::memchr(key, 0, length - 1)) << "no zero byte before the end";

    // The instance has to be in place before the cell is created. The inner block destroys the
    // cell and both factories before DeleteInstance takes it away again.
    SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
    {
        SqlTypeMetadataFactory metadataFactory(ENC_UTF_8, ENC_UTF_16LE);
        SqlDataFactory dataFactory;
        AutoPtr<SqlTypeMetadata> metadata = metadataFactory.CreateNewSqlTypeMetadata(SQL_BINARY);
        AutoPtr<SqlData> cell = dataFactory.CreateNewSqlData(*metadata);
        // The value is a, 00, b, c. From offset 1 with a limit of two bytes the call copies 00 and
        // b; c is still left, which the result 1 reports.
        EXPECT_EQ(1, getter->RetrieveData(key, length, *cell, 1, 2)) << "more than two bytes from offset 1";
        EXPECT_EQ(std::string("\0b", 2), std::string(reinterpret_cast<char*>(cell->GetBuffer()), cell->GetLength()));
        EXPECT_EQ(0, getter->RetrieveData(key, length, *cell, 9, 2));
        EXPECT_EQ(0u, cell->GetLength()) << "an offset beyond the value copies nothing";
    }
    SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
    EXPECT_FALSE(getter->GetSortKeyProperty(SORT_KEY_PROPERTY_0));
    EXPECT_TRUE(getter->GetSortKeyProperty(SORT_KEY_PROPERTY_1));
    // The value 2 lies just past the two properties queried above, and it is refused with an
    // exception instead of answered with false.
    EXPECT_THROW(getter->GetSortKeyProperty(static_cast<SortKeyProperties>(2)), std::runtime_error);
}
} // namespace
