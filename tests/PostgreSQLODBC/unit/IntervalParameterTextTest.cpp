// Interval parameters as the driver writes them into character SQL types: the duration text with a sign on every
// field for every kind, the checks and the length limit of the literal conversion kept, the padding option, wide
// targets, and the factory choosing this converter only for C intervals into character types.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDIntervalParameterText.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "Support/Exceptions/BadPrecisionException.h"
#include "TextBackedFixture.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ConversionResultText.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlVarLengthOwnedType.h"

#include <sqlext.h>

#include <array>
#include <cstring>
#include <string>

namespace interval_parameter_text_test
{
using namespace Ovrin::Support;
using Ovrin::PostgreSQLODBC::VUDSqlConverterFactory;

/// Pads the leading field; no other option.
struct PaddingFlags : IConversionFlagsSource
{
    bool ShouldNumericToStringKeepLeadingZero() const override { return false; }
    bool ShouldNumericToStringTruncateZero() const override { return false; }
    bool IsPaddingIntervalLeadingField() const override { return true; }
    bool IsKeepTimestampZeroFraction() const override { return false; }
    bool IsKeepTimeZeroFraction() const override { return false; }
};

// An aggregate with defaults, so a test names only what differs: {SQL_CHAR, 3} leaves the encoding
// at ENC_INVALID, which Sent takes as leave the metadata's own encoding alone.
struct Target
{
    short sqlType = SQL_VARCHAR;
    unsigned int length = 40;            // characters
    EncodingType encoding = ENC_INVALID; // the description's default
};

// Sent takes a value through the whole path (source and target descriptions, the factory's choice,
// the conversion) and flattens the outcome to one string, so that tables and tests compare written
// text, failures and a declined conversion in the same way.
class IntervalParameterText : public text_backed_test::TextBackedFixture
{
protected:
    /// The bytes the converter wrote, or the result (its SQLSTATE, specifier and key) followed by " | " and the bytes
    /// when it wrote some as well. in_words are the five words of intval (year and month share day and hour).
    std::string Sent(short in_cType, const std::array<std::uint32_t, 5>& in_words, short in_sign, int in_leading,
                     short in_fraction, const Target& in_target = Target())
    {
        SQL_INTERVAL_STRUCT value;
        // interval_type stays zero; the kind of interval reaches the converter only through
        // in_cType. The words a kind does not use are zero too.
        std::memset(&value, 0, sizeof value);
        value.interval_sign = in_sign;
        // The words overlay the union: {5, 3} is year 5, month 3 for a year-month kind, but day 5,
        // hour 3 for a day-time kind. An hour count therefore goes in the second word and a
        // fraction in the fifth.
        std::memcpy(&value.intval, in_words.data(), sizeof(std::uint32_t) * in_words.size());

        AutoPtr<SqlTypeMetadata> type = Metadata(in_target.sqlType);
        type->SetLength(in_target.length);
        if (ENC_INVALID != in_target.encoding)
            type->SetEncoding(in_target.encoding);
        SqlVarLengthOwnedType holder(*type);
        // The length read back after Convert must be the byte count of the text, so the converter
        // has to replace this 1; left standing, it would cut the compared string to one byte.
        holder.SetLength(1);
        SqlCData source(m_cFactory, in_cType);
        // Both precisions must be set before the factory and Convert use the source. The first
        // limits the digits of the leading field, the second gives the number of fraction digits.
        source.GetMetadata()->SetIntervalPrecision(in_leading);
        source.GetMetadata()->SetPrecision(in_fraction);
        source.SetBuffer(&value);
        source.SetDataLength(sizeof value);
        // A null converter means that the factory declines the pair of types, which the tests see
        // as "no converter".
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCustomCToSqlConverter(source, holder, nullptr);
        if (!converter.Get())
            return "no converter";
        AutoPtr<ConversionResult> result(converter->Convert(source, holder));
        // Copied with an explicit length, since wide text holds zero bytes, and before the result
        // is looked at, since one kind of failure is reported together with its bytes.
        const std::string bytes(reinterpret_cast<const char*>(holder.GetBuffer()), holder.GetLength());
        if (!result.Get())
            return bytes;
        const std::string key = OvrinTest::DescribeResult(result.Get()) + " " + result->GetMessageKey().GetAsUTF8();
        // Only this failure is compared with its text; for the others the holder's content is not
        // part of the expectation.
        return "InvalidFractionalPrecision" == result->GetMessageKey().GetAsUTF8() ? key + " | " + bytes : key;
    }

    // GoogleTest builds a new fixture object for each test, so a flags source associated in one
    // test does not carry over to another.
    VUDSqlConverterFactory m_factory;
};

struct SentCase
{
    short cType;
    // Trailing words left out of an initialiser are zero: {3600} would mean 3600, 0, 0, 0, 0.
    std::array<std::uint32_t, 5> words;
    short sign;
    int leading;
    short fraction;
    const char* expected;
    const char* what;
};

// clang-format off
const char* const FIELD = "22015 invalid IntervalFieldOverflow";
// The leading field has more digits than its precision, such as 100 hours at 2. FIELD is for a
// later field out of range: hour 24, month 12 or second 60.
const char* const LEADING = "22015 invalid InvalidLeadingPrecision";
// The fraction word counts units of the last fraction digit: 7000 at 6 digits is .007000, 12 at 3
// is .012 and 5 at 1 is .5. At 3 digits 1234 does not fit and gives .000 with a diagnostic, while
// at 0 digits the word is ignored without one.
const SentCase SENT_CASES[] = {
    {SQL_C_INTERVAL_DAY_TO_SECOND, {3, 4, 5, 6, 7000}, 0, 2, 6, "P3DT04H05M06.007000S", "every field, later ones in two digits"},
    {SQL_C_INTERVAL_DAY_TO_SECOND, {3, 4, 5, 6, 7000}, 1, 2, 6, "P-3DT-04H-05M-06.007000S", "a sign on every field"},
    {SQL_C_INTERVAL_DAY_TO_SECOND, {3, 4, 5, 6, 7000}, 0, 2, 0, "P3DT04H05M06S", "F 0: no fraction"},
    {SQL_C_INTERVAL_DAY_TO_SECOND, {999999999, 23, 59, 59, 999999999}, 1, 9, 9,
     "P-999999999DT-23H-59M-59.999999999S", "the longest text"},
    {SQL_C_INTERVAL_DAY_TO_SECOND, {3, 24, 5, 6, 0}, 0, 2, 6, FIELD, "hour 24: the literal's check"},
    {SQL_C_INTERVAL_DAY_TO_HOUR, {0, 5}, 1, 2, 6, "P-0DT-05H", "minus five hours: a zero day keeps the sign"},
    {SQL_C_INTERVAL_DAY_TO_MINUTE, {5, 4, 3}, 1, 2, 6, "P-5DT-04H-03M", "day to minute"},
    {SQL_C_INTERVAL_HOUR_TO_MINUTE, {0, 100, 7}, 0, 3, 6, "PT100H07M", "three hour digits at P 3"},
    {SQL_C_INTERVAL_HOUR_TO_MINUTE, {0, 100, 7}, 0, 2, 6, LEADING, "three hour digits at P 2"},
    {SQL_C_INTERVAL_HOUR_TO_SECOND, {0, 25, 0, 59, 5}, 1, 2, 1, "PT-25H-00M-59.5S", "an hour above 23 leads"},
    {SQL_C_INTERVAL_MINUTE_TO_SECOND, {0, 0, 75, 9, 5}, 0, 2, 1, "PT75M09.5S", "60 minutes and more"},
    {SQL_C_INTERVAL_MINUTE_TO_SECOND, {0, 0, 75, 9, 5}, 1, 2, 1, "PT-75M-09.5S", "negative"},
    {SQL_C_INTERVAL_MINUTE_TO_SECOND, {0, 0, 7, 60, 0}, 0, 2, 0, FIELD, "second 60"},
    {SQL_C_INTERVAL_SECOND, {0, 0, 0, 7, 12}, 1, 2, 3, "PT-7.012S", "a second has a time designator"},
    {SQL_C_INTERVAL_SECOND, {0, 0, 0, 7, 1234}, 0, 2, 3, "22015 invalid InvalidFractionalPrecision | PT7.000S",
     "a fraction of four digits at F 3: zeros written"},
    {SQL_C_INTERVAL_YEAR_TO_MONTH, {5, 3}, 0, 2, 6, "P5Y03M", "year to month"},
    {SQL_C_INTERVAL_YEAR_TO_MONTH, {5, 3}, 1, 2, 6, "P-5Y-03M", "negative"},
    {SQL_C_INTERVAL_YEAR_TO_MONTH, {5, 12}, 0, 2, 6, FIELD, "month 12"},
    {SQL_C_INTERVAL_YEAR, {178956970}, 0, 9, 6, "P178956970Y", "a year"},
    {SQL_C_INTERVAL_MONTH, {0, 25}, 0, 2, 6, "P25M", "a month count, not seconds"},
    {SQL_C_INTERVAL_DAY, {999999999}, 1, 9, 6, "P-999999999D", "a day count"},
    {SQL_C_INTERVAL_DAY, {0}, 1, 2, 6, "P-0D", "a negative zero"},
    {SQL_C_INTERVAL_DAY, {7}, 0, 0, 6, LEADING, "P 0 refuses every value"},
    {SQL_C_INTERVAL_DAY, {7}, 2, 2, 6, "P7D", "sign 2 is positive"},
    {SQL_C_INTERVAL_HOUR, {7, 99}, 0, 2, 6, "PT99H", "an hour count, from the second word"},
    {SQL_C_INTERVAL_MINUTE, {7, 9, 1500}, 1, 4, 6, "PT-1500M", "a minute count, from the third word"},
};
// clang-format on

TEST_F(IntervalParameterText, EveryKindAsADurationWithTheLiteralsChecks)
{
    // The default target of 40 characters holds the longest literal, so no row here fails on
    // length.
    for (const SentCase& c : SENT_CASES)
        EXPECT_EQ(c.expected, Sent(c.cType, c.words, c.sign, c.leading, c.fraction)) << c.what;
}

// The SQL type's length bounds the value's literal (what the application would write for it), not the longer
// duration text: a value fits as before, and one whose literal does not fit is refused whole.
TEST_F(IntervalParameterText, TheColumnBoundsTheLiteralAndNothingIsCut)
{
    // The text sent has five characters for a column of three; only the literal is measured.
    EXPECT_EQ("P123D", Sent(SQL_C_INTERVAL_DAY, {123}, 0, 3, 6, {SQL_CHAR, 3})) << "\"123\" fits three characters";
    EXPECT_EQ("22001 StrRightTruncErr", Sent(SQL_C_INTERVAL_DAY, {123}, 1, 3, 6, {SQL_CHAR, 3})) << "\"-123\" does not";
    EXPECT_EQ("22001 StrRightTruncErr", Sent(SQL_C_INTERVAL_DAY, {1}, 0, 3, 6, {SQL_CHAR, 0})) << "a length of 0";
    // The duration text sent here has 35 characters, six more than the column's length.
    EXPECT_EQ("P-999999999DT-23H-59M-59.999999999S",
              Sent(SQL_C_INTERVAL_DAY_TO_SECOND, {999999999, 23, 59, 59, 999999999}, 1, 9, 9, {SQL_VARCHAR, 29}))
        << "the longest literal (29 characters) in a column of its length";
    EXPECT_EQ("22001 StrRightTruncErr",
              Sent(SQL_C_INTERVAL_DAY_TO_SECOND, {999999999, 23, 59, 59, 999999999}, 1, 9, 9, {SQL_VARCHAR, 28}));
}

// The padding option of the factory's flags source, as for the literal.
TEST_F(IntervalParameterText, ThePaddingOptionPadsTheLeadingField)
{
    PaddingFlags pad;
    m_factory.AssociateConversionFlagsSource(pad);
    // The zeros go between the sign and the digits, and only in the leading field: day 3 at
    // precision 4 becomes -0003, while the later fields keep their two digits.
    EXPECT_EQ("P-0003DT-04H-05M-06.007000S", Sent(SQL_C_INTERVAL_DAY_TO_SECOND, {3, 4, 5, 6, 7000}, 1, 4, 6))
        << "the leading field padded to P digits";
    EXPECT_EQ("P00D", Sent(SQL_C_INTERVAL_DAY, {0}, 0, 2, 6));
    EXPECT_EQ("PT-075M-09S", Sent(SQL_C_INTERVAL_MINUTE_TO_SECOND, {0, 0, 75, 9}, 1, 3, 0));
}

TEST_F(IntervalParameterText, WideTargetsTakeOneCodeUnitPerCharacter)
{
    // Six characters give 12 bytes. The length is passed because of the embedded zeros, and \000
    // is spelled in full before a digit, as an octal escape would otherwise take that digit in.
    EXPECT_EQ(std::string("P\0005\0Y\0000\0003\0M\0", 12),
              Sent(SQL_C_INTERVAL_YEAR_TO_MONTH, {5, 3}, 0, 2, 6, {SQL_WVARCHAR, 40, ENC_UTF_16LE}));
    // The literal "-7" fills the two characters, though four characters (8 bytes) are sent. \x37
    // is the digit 7.
    EXPECT_EQ(std::string("\0P\0-\0\x37\0D", 8), Sent(SQL_C_INTERVAL_DAY, {7}, 1, 2, 6, {SQL_WCHAR, 2, ENC_UTF_16BE}))
        << "a wide column bounds the literal's characters too";
    EXPECT_EQ(std::string("\0\0\0P\0\0\0T\0\0\0\x35\0\0\0H", 16),
              Sent(SQL_C_INTERVAL_HOUR, {0, 5}, 0, 2, 6, {SQL_WLONGVARCHAR, 40, ENC_UTF_32BE}));
    // The literal is "-5-03".
    EXPECT_EQ("22001 StrRightTruncErr",
              Sent(SQL_C_INTERVAL_YEAR_TO_MONTH, {5, 3}, 1, 2, 6, {SQL_WCHAR, 4, ENC_UTF_16LE}))
        << "five characters of literal into a column of four";
}

TEST_F(IntervalParameterText, PrecisionsOutsideZeroToNineAreRefusedWhenBuilt)
{
    // Each pair has one value just outside the range. A leading precision of 0 is inside it: the
    // converter is built, and the value is then refused with a result instead of an exception.
    for (const auto& [leading, fraction] : {std::pair<int, short>{10, 6}, {2, 10}, {-1, 6}, {2, -1}})
        EXPECT_THROW(Sent(SQL_C_INTERVAL_DAY_TO_SECOND, {1}, 0, leading, fraction), BadPrecisionException)
            << leading << ", " << fraction;
}

// Only a C interval into a character type gets the duration text; into its own family, a number or from text the
// standard tables convert.
TEST_F(IntervalParameterText, ChosenForCIntervalsIntoCharacterTypesOnly)
{
    EXPECT_EQ("PT5H", Sent(SQL_C_INTERVAL_HOUR, {0, 5}, 0, 2, 6, {SQL_LONGVARCHAR, 40}));
    EXPECT_EQ("no converter", Sent(SQL_C_INTERVAL_HOUR, {0, 5}, 0, 2, 6, {SQL_INTERVAL_HOUR, 2}));
    EXPECT_EQ("no converter", Sent(SQL_C_INTERVAL_DAY, {5}, 0, 2, 6, {SQL_INTEGER, 0}));
    AutoPtr<SqlTypeMetadata> type = Metadata(SQL_VARCHAR);
    SqlVarLengthOwnedType holder(*type);
    SqlCData text(m_cFactory, SQL_C_CHAR);
    // The factory decides from the two descriptions alone, so the source needs no buffer here.
    EXPECT_EQ(nullptr, m_factory.CreateNewCustomCToSqlConverter(text, holder, nullptr).Get()) << "C CHAR";
}
} // namespace interval_parameter_text_test
