// Setting values (Variant) and typed attribute values (AttributeData): tags, texts, typed reads and their failures.
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Exceptions/NumberConversionException.h"
#include "Support/Variant.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace Ovrin::Support;

namespace
{
// A Variant keeps a tag for the type it was made from and the value as text, so each row checks
// both. Booleans are stored as the digits 1 and 0, not as words.
TEST(Variant, ConstructorsSetTagAndText)
{
    struct Case
    {
        Variant value;
        Variant::Type tag;
        const char* text;
    };
    // The plain "c" row guards the choice of constructor: a pointer converts to bool by a built-in
    // conversion, which C++ prefers to building a std::string. Without a constructor of its own,
    // the literal would become a boolean with the text "1".
    const Case cases[] = {
        {Variant(ovrin_wstring(L"w")), Variant::TYPE_WSTRING, "w"}, // wide string
        {Variant(L"wide"), Variant::TYPE_WSTRING, "wide"},          // wide C string
        {Variant(std::string("s")), Variant::TYPE_STRING, "s"},     // 8-bit string
        {Variant("c"), Variant::TYPE_STRING, "c"},                  // 8-bit C string, not bool
        {Variant(static_cast<unsigned short>(65535)), Variant::TYPE_UINT16, "65535"},
        {Variant(static_cast<short>(-5)), Variant::TYPE_INT16, "-5"},
        {Variant(INT_MIN), Variant::TYPE_INT32, "-2147483648"},
        {Variant(LLONG_MAX), Variant::TYPE_INT64, "9223372036854775807"},
        {Variant(true), Variant::TYPE_BOOL, "1"},
        {Variant(false), Variant::TYPE_BOOL, "0"},
        {Variant(), Variant::TYPE_NULL, "<NULL>"}, // no value
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.tag, c.value.GetValueType()) << c.text;
        // The Variant without a value has a NULL text, which the Utf8 helper shows as "<NULL>", so
        // it cannot be mistaken for an empty string.
        EXPECT_EQ(c.text, OvrinTest::Utf8(c.value.GetWStringValue()));
    }
}

TEST(Variant, CopyMoveAssignAndInequality)
{
    Variant source(7);
    // The number is held as text, so moving takes that text away, and the source is read
    // afterwards on purpose to pin down what remains.
    Variant moved(std::move(source));
    EXPECT_TRUE(source.GetWStringValue().IsNull()) << "a move leaves the source's text NULL";
    EXPECT_EQ("7", moved.GetStringValue());

    Variant assigned(true);
    // Assignment replaces the tag along with the text; a kept boolean tag would describe "x"
    // wrongly.
    assigned = ovrin_wstring(L"x");
    EXPECT_EQ(Variant::TYPE_WSTRING, assigned.GetValueType()) << "assigning a string makes it a string";

    // One side is tagged as a 32-bit integer and the other as a string, but both hold the text
    // "7", so they do not count as different.
    EXPECT_FALSE(Variant(7) != Variant("7")) << "only the texts are compared";
    EXPECT_TRUE(Variant(7) != Variant(8));
    EXPECT_EQ("2", Variant(static_cast<short>(2)).GetStringValue());
}

TEST(Variant, StringToBoolInAllThreeForms)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    // The false texts are a fixed list of spellings and everything else is true. Hence "off" is
    // true, and so are "00" and "0.0", because the text is not parsed as a number.
    const Case cases[] = {
        {"", false},    {"FALSE", false}, {"false", false}, {"No", false}, {"0", false},
        {"n", false},   {"N", false},     {"F", false},     {"f", false},                    // the false texts
        {"yes", true},  {"on", true},     {"2", true},      {"off", true}, {"x", true},      // everything else
        {"nope", true}, {"00", true},     {"0.0", true},    {" no", true}, {"falsey", true}, // no trimming, no prefixes
    };
    // Each text goes through the three overloads and through GetBoolValue, so a spelling added to
    // one of them alone shows up here.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Variant::StringToBool(std::string(c.text))) << "8-bit: '" << c.text << "'";
        EXPECT_EQ(c.expected, Variant::StringToBool(c.text, std::strlen(c.text))) << "pointer: '" << c.text << "'";
        EXPECT_EQ(c.expected, Variant::StringToBool(ovrin_wstring(c.text))) << "wide: '" << c.text << "'";
        EXPECT_EQ(c.expected, Variant(c.text).GetBoolValue()) << "read: '" << c.text << "'";
    }
    EXPECT_FALSE(Variant().GetBoolValue()) << "no value reads as false";
}

TEST(VariantDeathTest, StringToBoolOfNullPointerEndsTheProcess)
{
    // A length of 0 does not excuse a null pointer. An empty text has to be passed as a valid
    // pointer, as the "" row above does.
    EXPECT_DEATH(Variant::StringToBool(nullptr, 0), "Assertion Failed: in_string");
}

TEST(Variant, NumericReadsParseTheTextStrictlyWhateverTheTag)
{
    // The getters convert the stored text, so the tag does not limit which of them may be called.
    // What counts is whether the text is a number within the range of the requested type.
    EXPECT_EQ(12, Variant(L"12").GetInt32Value()) << "a wide string reads as a number";
    EXPECT_EQ(-5, Variant(static_cast<short>(-5)).GetInt16Value());
    EXPECT_EQ(65535u, Variant("65535").GetUInt16Value());
    EXPECT_EQ(4294967295u, Variant("4294967295").GetUInt32Value());
    // This is the largest unsigned 64-bit value, so the test expects the native unsigned type to
    // be 64 bits wide.
    EXPECT_EQ(18446744073709551615ul, Variant("18446744073709551615").GetUIntNativeValue());
    EXPECT_EQ(LLONG_MIN, Variant(LLONG_MIN).GetInt64Value());
    EXPECT_EQ(1, Variant(true).GetInt32Value()) << "a boolean reads as its digit";

    EXPECT_THROW(Variant("12 ").GetInt32Value(), NumberConversionException) << "strict: no trailing blank";
    EXPECT_THROW(Variant("abc").GetInt64Value(), NumberConversionException);
    // 65536 is one more than an unsigned 16-bit number can hold. It must throw and not wrap round
    // to 0.
    EXPECT_THROW(Variant("65536").GetUInt16Value(), NumberConversionException) << "out of range";
    // The text is "-1", and an unsigned read refuses the sign instead of turning it into
    // 4294967295.
    EXPECT_THROW(Variant(-1).GetUInt32Value(), NumberConversionException);
}

/// Every factory, with the getters that accept its tag and what they give back.
TEST(AttributeData, GettersAcceptTheirTagAndWidenNarrowerOnes)
{
    // The value -1 tells the two kinds of widening apart: extending the 16 bits with zeros would
    // give 65535. A signed value is not readable through the unsigned getter, even one of greater
    // width.
    AutoPtr<AttributeData> int16(AttributeData::MakeNewInt16AttributeData(-1));
    EXPECT_EQ(ATTR_INT16, int16->GetType());
    EXPECT_EQ(-1, int16->GetInt16Value());
    EXPECT_EQ(-1, int16->GetInt32Value()) << "sign-extended";
    EXPECT_THROW(int16->GetUInt32Value(), InvalidOperationException);

    // Each unsigned 16-bit value fits both 32-bit types, so both getters accept it. The tag still
    // does not reach the native width, and the signed 16-bit getter refuses it because 65535 would
    // not fit.
    AutoPtr<AttributeData> uint16(AttributeData::MakeNewUInt16AttributeData(65535));
    EXPECT_EQ(65535, uint16->GetInt32Value()) << "zero-extended";
    EXPECT_EQ(65535u, uint16->GetUInt32Value());
    EXPECT_THROW(uint16->GetUIntNativeValue(), InvalidOperationException);
    EXPECT_THROW(uint16->GetInt16Value(), InvalidOperationException);

    AutoPtr<AttributeData> int32(AttributeData::MakeNewInt32AttributeData(INT_MIN));
    EXPECT_EQ(INT_MIN, int32->GetInt32Value());
    EXPECT_EQ(static_cast<long>(INT_MIN), int32->GetIntNativeValue()) << "sign-extended";
    EXPECT_THROW(int32->GetUInt32Value(), InvalidOperationException);

    // Had the value been widened with its sign, all upper bits would be set and the result would
    // be 18446744073709551615.
    AutoPtr<AttributeData> uint32(AttributeData::MakeNewUInt32AttributeData(4294967295u));
    EXPECT_EQ(4294967295ul, uint32->GetUIntNativeValue()) << "zero-extended";
    EXPECT_THROW(uint32->GetIntNativeValue(), InvalidOperationException);

    // Reads never narrow: the tag alone makes GetInt32Value throw, before the size of the value
    // matters.
    AutoPtr<AttributeData> intNative(AttributeData::MakeNewIntNativeAttributeData(LONG_MIN));
    EXPECT_EQ(LONG_MIN, intNative->GetIntNativeValue());
    EXPECT_THROW(intNative->GetInt32Value(), InvalidOperationException);

    AutoPtr<AttributeData> uintNative(AttributeData::MakeNewUIntNativeAttributeData(ULONG_MAX));
    EXPECT_EQ(ULONG_MAX, uintNative->GetUIntNativeValue());
    EXPECT_THROW(uintNative->GetPointerValue(), InvalidOperationException);

    // Pointers and native unsigned integers are both read here as unsigned numbers, yet neither
    // getter accepts the other's tag, as this block and the one before it show.
    AutoPtr<AttributeData> pointer(AttributeData::MakeNewPointerAttributeData(4660));
    EXPECT_EQ(4660ul, pointer->GetPointerValue());
    EXPECT_THROW(pointer->GetUIntNativeValue(), InvalidOperationException);
    EXPECT_THROW(pointer->GetWStringValue(), InvalidOperationException);
}

// The message names the getter and nothing of the driver's sources (no file, no line).
TEST(AttributeData, WrongTypeReadNamesTheGetter)
{
    AutoPtr<AttributeData> value(AttributeData::MakeNewInt16AttributeData(1));
    // The exception is returned as an object, so that its key and parameters can be checked
    // separately and not through one formatted text.
    const ErrorException e = OvrinTest::CaughtErrorException([&]() { value->GetWStringValue(); });
    EXPECT_EQ("InvalidOperation", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
    const std::vector<ovrin_wstring>& params = e.GetMessageParams();
    // This stops the test on a wrong count, since params[0] below would otherwise read past the
    // end of an empty vector.
    ASSERT_EQ(1u, params.size());
    EXPECT_EQ("GetWStringValue", params[0].GetAsUTF8());
}

// The factory has three string forms: a const reference is copied, a pointer is taken over and
// freed with the attribute, and an rvalue is moved from. Copies and clones get a string of their
// own, so each object can free its string independently.
TEST(AttributeData, StringsOwnershipCloneAndEquality)
{
    ovrin_wstring mine(L"kept");
    {
        AutoPtr<AttributeData> copy(AttributeData::MakeNewWStringAttributeData(mine));
        AutoPtr<AttributeData> taken(AttributeData::MakeNewWStringAttributeData(new ovrin_wstring(L"kept")));
        EXPECT_TRUE(*copy == *taken) << "strings compare by content";
        // GetWStringValue returns a pointer, so this compares addresses, while the line before
        // compares contents.
        EXPECT_NE(copy->GetWStringValue(), taken->GetWStringValue());
        AutoPtr<AttributeData> clone(taken->Clone());
        EXPECT_NE(taken->GetWStringValue(), clone->GetWStringValue()) << "a clone has its own string";
        EXPECT_TRUE(*clone == *taken);
        const AttributeData inPlace(*taken);
        EXPECT_NE(taken->GetWStringValue(), inPlace.GetWStringValue()) << "a copy in place has its own string too";
        EXPECT_TRUE(inPlace == *taken);
        // The cast selects the form that takes a pointer. The temporary AutoPtr lives until the
        // end of the whole declaration, so the copy is finished before the original is freed.
        const AttributeData noString(
            *AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(static_cast<ovrin_wstring*>(nullptr))));
        EXPECT_EQ(nullptr, noString.GetWStringValue());
        ovrin_wstring movedFrom(L"moved");
        AutoPtr<AttributeData> moved(AttributeData::MakeNewWStringAttributeData(std::move(movedFrom)));
        EXPECT_EQ("moved", moved->GetWStringValue()->GetAsUTF8());
        AutoPtr<AttributeData> none(AttributeData::MakeNewWStringAttributeData(static_cast<ovrin_wstring*>(nullptr)));
        EXPECT_EQ(nullptr, none->GetWStringValue());
        // An attribute without a string gives a NULL text, not an empty one.
        EXPECT_TRUE(none->ToString().IsNull());
    } // under ASan a string that is not freed, or freed twice, fails the run
    EXPECT_EQ("kept", mine.GetAsUTF8()) << "the const-reference form leaves the caller's string alone";

    AutoPtr<AttributeData> int32(AttributeData::MakeNewInt32AttributeData(1));
    AutoPtr<AttributeData> intNative(AttributeData::MakeNewIntNativeAttributeData(1));
    // Both hold the number 1, so the tag alone makes them unequal. This differs from Variant,
    // where only the texts count.
    EXPECT_TRUE(*int32 != *intNative) << "different tags are unequal";
    AutoPtr<AttributeData> clone(intNative->Clone());
    EXPECT_TRUE(*clone == *intNative);
    const AttributeData inPlace(*int32);
    EXPECT_EQ(ATTR_INT32, inPlace.GetType());
    EXPECT_TRUE(inPlace == *int32);
}

TEST(AttributeData, ToStringForLogs)
{
    struct Case
    {
        AttributeData* value;
        const char* text;
    };
    // The pointer rows print the bytes as they lie in memory on a little-endian machine: 4660 is
    // 0x1234, stored as 34 12 followed by six zero bytes, which gives 0x3412000000000000. The
    // texts for the native types assume a 64-bit long.
    const Case cases[] = {
        {AttributeData::MakeNewUInt32AttributeData(4294967295u), "4294967295"},
        {AttributeData::MakeNewInt16AttributeData(-32768), "-32768"},
        {AttributeData::MakeNewUInt16AttributeData(65535), "65535"},
        {AttributeData::MakeNewInt32AttributeData(-7), "-7"},
        {AttributeData::MakeNewIntNativeAttributeData(LONG_MIN), "-9223372036854775808"},
        {AttributeData::MakeNewUIntNativeAttributeData(ULONG_MAX), "18446744073709551615"},
        {AttributeData::MakeNewPointerAttributeData(4660), "0x3412000000000000"}, // bytes in memory order
        {AttributeData::MakeNewPointerAttributeData(1), "0x0100000000000000"},
        {AttributeData::MakeNewWStringAttributeData(ovrin_wstring(L"text")), "text"},
    };
    for (const Case& c : cases)
    {
        // The table holds bare pointers, and each becomes owned, and is freed once, as its row is
        // reached. The check below therefore has to be one that lets the loop go on: leaving early
        // would leak the remaining rows.
        AutoPtr<AttributeData> owned(c.value);
        EXPECT_EQ(c.text, owned->ToString().GetAsUTF8());
    }
}
} // namespace
