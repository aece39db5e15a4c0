// Character to character SQL values: a byte copy between equal encodings, re-encoding between different ones (from
// narrow and from wide sources, into either kind), the stream converter kept across values and replaced when the
// encodings change, a target that grants less than asked, and a holder that cannot grow.
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "TypedDataWrapper/Conversions/CharToCharCvt.h"
#include "TypedDataWrapper/Conversions/IdentVarLenCvt.h"

#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <typeinfo>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlCharacterCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;

/// Makes the platform's stream converters and counts them.
class CountingStreamFactory : public IWStreamConverterFactory
{
public:
    void SetUseSiconv(bool) override {}
    IWStreamConverter* MakeNewWStreamConverter(EncodingType in_source, EncodingType in_target,
                                               bool in_terminate) override
    {
        ++made;
        // Real converters, with the arguments handed on unchanged, let one test check both the
        // count and the bytes produced.
        return Platform::GetInstance()->GetWStreamConverterFactory()->MakeNewWStreamConverter(in_source, in_target,
                                                                                              in_terminate);
    }
    int made = 0;
};

// Adds to the shared fixture a look at the converter's class, since bytes alone cannot tell a
// plain copy from a re-encoding that happens to give the same output.
class SqlToSqlCharacterTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    /// The class of the converter that the factory builds for the pair.
    const std::type_info& BuiltClass(const SqlType& in_source, const SqlType& in_target)
    {
        AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(in_source);
        AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(in_target);
        AutoPtr<SqlData> source = MakeSource(*sourceType, "");
        AutoPtr<SqlData> target = MakeTarget(*targetType, 1);
        AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener);
        // Through a reference to a polymorphic type, typeid gives the dynamic class. The type_info
        // returned lives until the program ends, so it outlasts the converter destroyed here.
        const ISqlToSqlConverter& built = *converter;
        return typeid(built);
    }
};

TEST_F(SqlToSqlCharacterTest, EqualEncodingsCopyTheBytes)
{
    // CHAR to WCHAR with one encoding on both sides is a byte copy: the bytes are not looked at.
    const SqlType char16{SQL_CHAR, 10, ENC_UTF_16LE};
    const SqlType wchar16{SQL_WCHAR, 10, ENC_UTF_16LE};
    EXPECT_EQ(typeid(IdentVarLenCvt), BuiltClass(char16, wchar16));
    // The explicit length 4 keeps the embedded zero, which would otherwise end the string after
    // "a". FF FF is U+FFFF in UTF-16LE, a noncharacter, and must come out unchanged.
    const OvrinTest::SqlOutcome copied = Convert(char16, std::string("a\0\xFF\xFF", 4), wchar16);
    EXPECT_EQ("6100FFFF", copied.HexValue());
    EXPECT_EQ(4, copied.convertedLength);
    EXPECT_EQ("", copied.result);
    // An empty value stays empty.
    const OvrinTest::SqlOutcome empty = Convert({SQL_VARCHAR, 10, ENC_UTF_8}, "", {SQL_LONGVARCHAR, 10, ENC_UTF_8});
    EXPECT_EQ("", empty.HexValue());
    EXPECT_EQ(0, empty.convertedLength);
}

TEST_F(SqlToSqlCharacterTest, DifferentEncodingsReencode)
{
    struct Case
    {
        SqlType source;
        std::string bytes;
        SqlType target;
        std::string expected; // hexadecimal
        const char* what;
    };
    const std::string utf8("a\xC3\xA9\xE2\x82\xAC");
    // The class checks after the loop pick rows by index, so new rows belong at the end. The last
    // character shows the byte order: U+20AC is AC20 in UTF-16LE and 20AC in UTF-16BE.
    const Case cases[] = {
        {{SQL_VARCHAR, 10, ENC_UTF_8}, utf8, {SQL_WVARCHAR, 10, ENC_UTF_16LE}, "6100E900AC20", "narrow to wide"},
        {{SQL_VARCHAR, 10, ENC_UTF_8}, utf8, {SQL_CHAR, 10, ENC_UTF_16BE}, "006100E920AC", "narrow to narrow"},
        {{SQL_WVARCHAR, 10, ENC_UTF_16LE},
         std::string("a\0\xE9\0\xAC\x20", 6),
         {SQL_VARCHAR, 10, ENC_UTF_8},
         "61C3A9E282AC",
         "wide to narrow"},
        {{SQL_WCHAR, 10, ENC_UTF_16LE},
         std::string("a\0\xE9\0", 4),
         {SQL_WLONGVARCHAR, 10, ENC_UTF_32BE},
         "00000061000000E9",
         "wide to wide"},
    };
    for (const Case& c : cases)
    {
        const OvrinTest::SqlOutcome outcome = Convert(c.source, c.bytes, c.target);
        EXPECT_EQ(c.expected, outcome.HexValue()) << c.what;
        // Two hexadecimal digits stand for one byte: the 12 digits of the first row make a
        // converted length of 6.
        EXPECT_EQ(static_cast<std::int64_t>(c.expected.size() / 2), outcome.convertedLength) << c.what;
        EXPECT_EQ("", outcome.result) << c.what;
    }
    // The source's kind decides the class, not the target's: VARCHAR to WVARCHAR still takes
    // CharToCharCvt, and WVARCHAR to VARCHAR takes WCharToWCharCvt.
    EXPECT_EQ(typeid(CharToCharCvt), BuiltClass(cases[0].source, cases[0].target));
    EXPECT_EQ(typeid(CharToCharCvt), BuiltClass(cases[1].source, cases[1].target));
    EXPECT_EQ(typeid(WCharToWCharCvt), BuiltClass(cases[2].source, cases[2].target));
    EXPECT_EQ(typeid(WCharToWCharCvt), BuiltClass(cases[3].source, cases[3].target));
}

TEST_F(SqlToSqlCharacterTest, StreamConverterIsKeptUntilTheEncodingsChange)
{
    // Declared before the converter, so destroyed after it: the converter comes back to this
    // factory when the encodings change.
    CountingStreamFactory factory;
    CharToCharCvt converter(&factory);
    AutoPtr<SqlTypeMetadata> utf8 = MakeSqlType({SQL_VARCHAR, 10, ENC_UTF_8});
    AutoPtr<SqlTypeMetadata> utf16 = MakeSqlType({SQL_WVARCHAR, 10, ENC_UTF_16LE});
    AutoPtr<SqlTypeMetadata> utf32 = MakeSqlType({SQL_WVARCHAR, 10, ENC_UTF_32LE});
    AutoPtr<SqlData> target16 = MakeTarget(*utf16, 1);
    AutoPtr<SqlData> target32 = MakeTarget(*utf32, 1);
    // One converter and one target holder serve all three values; none of them, not even the empty
    // one, may cost a second stream converter.
    for (const char* text : {"abc", "\xC3\xA9t\xC3\xA9", ""})
    {
        AutoPtr<SqlData> source = MakeSource(*utf8, text);
        Run(converter, *source, *target16);
    }
    EXPECT_EQ(1, factory.made) << "made once, reset for each later value";
    AutoPtr<SqlData> source = MakeSource(*utf8, "\xC3\xA9");
    EXPECT_EQ("E9000000", Run(converter, *source, *target32).HexValue());
    EXPECT_EQ(2, factory.made) << "replaced for another pair of encodings";
    EXPECT_EQ("E900", Run(converter, *source, *target16).HexValue());
    // Going back to the first pair costs a third one: a single stream converter is kept, not one
    // per pair, so alternating targets rebuild it at each change.
    EXPECT_EQ(3, factory.made);
}

TEST_F(SqlToSqlCharacterTest, TargetGrantingLessKeepsWhatFits)
{
    // "aé€" into UTF-16LE needs 6 bytes; a holder granting 4 keeps two characters.
    const OvrinTest::SqlOutcome cut =
        ConvertCapped({SQL_VARCHAR, 10, ENC_UTF_8}, "a\xC3\xA9\xE2\x82\xAC", {SQL_WVARCHAR, 10, ENC_UTF_16LE}, 4);
    EXPECT_EQ("01004", cut.result);
    // 61 00 and E9 00 fill the 4 bytes; the euro sign would need bytes 5 and 6 and is dropped
    // whole.
    EXPECT_EQ("6100E900", cut.HexValue());
    EXPECT_EQ(4, cut.convertedLength) << "the bytes written";
    // The byte copy keeps what fits, with the same warning.
    const OvrinTest::SqlOutcome copy =
        ConvertCapped({SQL_VARCHAR, 10, ENC_UTF_8}, "abcdef", {SQL_CHAR, 10, ENC_UTF_8}, 4);
    EXPECT_EQ("01004", copy.result);
    EXPECT_EQ("abcd", copy.value);
    // The two converters differ here: the copy reports 6 with 4 bytes stored, so the loss can be
    // worked out, while the re-encoding above reports 4 for a full need of 6.
    EXPECT_EQ(6, copy.convertedLength) << "the whole value's length";
}

TEST_F(SqlToSqlCharacterTest, HolderThatCannotGrowRefusesThroughConvert)
{
    AutoPtr<SqlTypeMetadata> utf8 = MakeSqlType({SQL_VARCHAR, 10, ENC_UTF_8});
    // Made without MakeSqlType in order to ask for a holder on an attached buffer; none is
    // attached before the conversion.
    AutoPtr<SqlTypeMetadata> attached = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_WVARCHAR, false, TDW_BUFFER_ATTACHED);
    attached->SetEncoding(ENC_UTF_16LE);
    AutoPtr<SqlData> source = MakeSource(*utf8, "abc");
    AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*attached);
    AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*source, *target, &m_listener);
    EXPECT_THROW(converter->Convert(*source, *target), InvalidOperationException);
    // The throw does not leave the target NULL, so the NULL flag is no sign of failure.
    EXPECT_FALSE(target->IsNull());
}

TEST_F(SqlToSqlCharacterTest, KindsAreChecked)
{
    AutoPtr<SqlTypeMetadata> wide = MakeSqlType({SQL_WVARCHAR, 10, ENC_UTF_16LE});
    AutoPtr<SqlTypeMetadata> binary = MakeSqlType({SQL_VARBINARY, 10});
    AutoPtr<SqlData> source = MakeSource(*wide, "");
    AutoPtr<SqlData> target = MakeTarget(*binary, 1);
    // The same pair, WVARCHAR to VARBINARY, breaks a rule of each converter: this one refuses the
    // wide source. The checked expression in the error tells which check fired.
    CharToCharCvt narrowOnly;
    EXPECT_NE(std::string::npos,
              OvrinTest::Thrown([&] { narrowOnly.Convert(*source, *target); }).key.find("IsCharacterType()"));
    // This one accepts the wide source and so gets as far as the target, which is not text.
    WCharToWCharCvt anyText;
    EXPECT_NE(std::string::npos,
              OvrinTest::Thrown([&] { anyText.Convert(*source, *target); }).key.find("in_target.GetMetadata()"));
}
} // namespace SqlToSqlCharacterCases
