// Character columns delivered to the thirteen C interval structures: field texts and literals, folding into the
// target's fields, the leading and fractional precisions, and the results of bad texts, each from a narrow source,
// a UTF-16 source and without a target buffer.
#include "Support/ErrorException.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/Conversions/QelSqlToCConverter.h"

#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CTarget;

/// "<interval_type> <sign> <year>-<month>" or "<interval_type> <sign> <day> <hour>:<minute>:<second>.<fraction>".
std::string Render(const std::vector<unsigned char>& in_buffer)
{
    SQL_INTERVAL_STRUCT interval;
    std::memcpy(&interval, in_buffer.data(), sizeof interval);
    char text[96];
    const char sign = SQL_TRUE == interval.interval_sign ? '-' : '+';
    if (SQL_IS_YEAR == interval.interval_type || SQL_IS_MONTH == interval.interval_type ||
        SQL_IS_YEAR_TO_MONTH == interval.interval_type)
    {
        std::snprintf(text, sizeof text, "%d %c %u-%u", static_cast<int>(interval.interval_type), sign,
                      static_cast<unsigned>(interval.intval.year_month.year),
                      static_cast<unsigned>(interval.intval.year_month.month));
        return text;
    }
    const auto& f = interval.intval.day_second;
    std::snprintf(text, sizeof text, "%d %c %u %u:%u:%u.%u", static_cast<int>(interval.interval_type), sign,
                  static_cast<unsigned>(f.day), static_cast<unsigned>(f.hour), static_cast<unsigned>(f.minute),
                  static_cast<unsigned>(f.second), static_cast<unsigned>(f.fraction));
    return text;
}

class CharacterToIntervalTest : public OvrinTest::SqlToCConversionTest
{
};

TEST_F(CharacterToIntervalTest, ResultsByText)
{
    const CTarget lead9{.leadingPrecision = 9};
    // clang-format off
    const struct
    {
        const char* text;
        short cType;
        const char* result;
        const char* value; // checked when no error was posted
        CTarget target = {};
    } cases[] = {
        // Leading precision 2, fractional seconds precision 6 (the C defaults) unless stated.
        {"5", SQL_C_INTERVAL_DAY, "", "3 + 5 0:0:0.0"},
        {"  -5  ", SQL_C_INTERVAL_DAY, "", "3 - 5 0:0:0.0"},
        {"  +5  ", SQL_C_INTERVAL_DAY, "", "3 + 5 0:0:0.0"},
        {"- 5", SQL_C_INTERVAL_DAY, "22018", ""},                                       // no blank after the sign
        {"5\t", SQL_C_INTERVAL_DAY, "22018", ""},                                       // a tab is a stray character
        {"123", SQL_C_INTERVAL_DAY, "22015 large", ""},                                 // three digits for precision 2
        {"-123", SQL_C_INTERVAL_DAY, "22015 small", ""},
        {"123", SQL_C_INTERVAL_DAY, "", "3 + 123 0:0:0.0", {.leadingPrecision = 3}},
        {"0", SQL_C_INTERVAL_DAY, "22015 large", "", {.leadingPrecision = 0}},          // zero has one digit
        {"1234567890", SQL_C_INTERVAL_DAY, "22015 large", "", lead9},                   // a tenth digit
        {"-1234567890", SQL_C_INTERVAL_DAY, "22015 small", "", lead9},
        {"1 12:00:00", SQL_C_INTERVAL_DAY, "01S07 down", "3 + 1 0:0:0.0"},              // the hours are dropped
        {"123 12:00", SQL_C_INTERVAL_DAY, "22015 large", ""},                         // the leading field decides first
        {"48:00", SQL_C_INTERVAL_DAY, "", "3 + 2 0:0:0.0"},                             // hours carried into days
        {"36:00", SQL_C_INTERVAL_DAY, "01S07 down", "3 + 1 0:0:0.0"},
        {"-36:00", SQL_C_INTERVAL_DAY, "01S07 up", "3 - 1 0:0:0.0"},
        {"1 30", SQL_C_INTERVAL_DAY_TO_HOUR, "", "8 + 2 6:0:0.0"},                      // 30 hours carried
        {"1 24", SQL_C_INTERVAL_DAY_TO_HOUR, "", "8 + 2 0:0:0.0"},
        {"1 2:", SQL_C_INTERVAL_DAY_TO_HOUR, "", "8 + 1 2:0:0.0"},                      // a separator at the end
        {"1 123", SQL_C_INTERVAL_DAY_TO_HOUR, "22018", ""},                             // a three-digit hour
        {"1  2", SQL_C_INTERVAL_DAY_TO_HOUR, "22018", ""},                              // two blanks
        {"INTERVAL '1 30' DAY TO HOUR", SQL_C_INTERVAL_DAY_TO_HOUR, "22018", ""},       // a literal's hour below 24
        {"INTERVAL '1 02' DAY TO HOUR", SQL_C_INTERVAL_DAY_TO_SECOND, "22018", ""},     // a literal of another kind
        {"1 02:03", SQL_C_INTERVAL_DAY_TO_MINUTE, "", "9 + 1 2:3:0.0"},
        {"1 02:03:30", SQL_C_INTERVAL_DAY_TO_MINUTE, "01S07 down", "9 + 1 2:3:0.0"},
        {"1 25:61:61", SQL_C_INTERVAL_DAY_TO_SECOND, "", "10 + 2 2:2:1.0"},             // every field carried
        {"5", SQL_C_INTERVAL_HOUR_TO_MINUTE, "", "11 + 0 5:0:0.0"},                     // a lone number is the hour
        {"1 02", SQL_C_INTERVAL_HOUR_TO_MINUTE, "", "11 + 0 26:0:0.0"},
        {"1 25:00", SQL_C_INTERVAL_HOUR_TO_MINUTE, "", "11 + 0 49:0:0.0"},
        {"INTERVAL '25:00' HOUR TO MINUTE", SQL_C_INTERVAL_HOUR_TO_MINUTE, "", "11 + 0 25:0:0.0"},
        {"5:", SQL_C_INTERVAL_HOUR, "", "4 + 0 5:0:0.0"},
        {"200000000 00", SQL_C_INTERVAL_HOUR, "22015 large", "", lead9},                // 4,800,000,000 hours
        {"41666667 0", SQL_C_INTERVAL_HOUR, "22018", "", {.leadingPrecision = 10}},     // 1,000,000,008: no valid value
        {"1:2", SQL_C_INTERVAL_HOUR_TO_MINUTE, "", "11 + 0 1:2:0.0"},
        {"1:30", SQL_C_INTERVAL_MINUTE_TO_SECOND, "", "13 + 0 0:1:30.0"},               // h:m read as m:s
        {"1:30", SQL_C_INTERVAL_SECOND, "", "6 + 0 0:0:90.0"},
        {"1:2", SQL_C_INTERVAL_SECOND, "", "6 + 0 0:0:62.0"},
        {"INTERVAL '1:2' SECOND", SQL_C_INTERVAL_SECOND, "22018", ""},
        {"INTERVAL '5' MINUTE TO SECOND", SQL_C_INTERVAL_MINUTE_TO_SECOND, "22018", ""},
        {"12.5", SQL_C_INTERVAL_SECOND, "", "6 + 0 0:0:12.500000"},
        {"12.1234567", SQL_C_INTERVAL_SECOND, "01S07 down", "6 + 0 0:0:12.123456"},     // digits cut, never rounded
        {"-12.1234567", SQL_C_INTERVAL_SECOND, "01S07 up", "6 - 0 0:0:12.123456"},
        {"12.0123456", SQL_C_INTERVAL_SECOND, "01S07 down", "6 + 0 0:0:12.12345"},      // leading zeros count
        {"12.5000000", SQL_C_INTERVAL_SECOND, "01S07 down", "6 + 0 0:0:12.500000"},     // a cut of a non-zero fraction
        {"12.0000000", SQL_C_INTERVAL_SECOND, "", "6 + 0 0:0:12.0"},
        {"1.1234567891", SQL_C_INTERVAL_SECOND, "22015 invalid", ""},                   // ten fraction digits
        {"12.5", SQL_C_INTERVAL_SECOND, "01S07 down", "6 + 0 0:0:12.0", {.precision = 0}},
        {"12.5", SQL_C_INTERVAL_SECOND, "", "6 + 0 0:0:12.500000000", {.precision = 12}},                // clamped to 9
        {"12.5", SQL_C_INTERVAL_SECOND, "01S07 down", "6 + 0 0:0:12.0", {.precision = -2}},              // clamped to 0
        {"5.", SQL_C_INTERVAL_SECOND, "", "6 + 0 0:0:5.0"},
        {".5", SQL_C_INTERVAL_SECOND, "22018", ""},                                     // a fraction never comes first
        {"1.5x", SQL_C_INTERVAL_SECOND, "22018", ""},
        {"INTERVAL '1 02:03:04.56789' DAY TO SECOND(2)",
         SQL_C_INTERVAL_DAY_TO_SECOND,
         "01S07 down",
         "10 + 1 2:3:4.560",
         {.precision = 3}},                                        // the literal keeps two digits, the target has three
        {"INTERVAL '1.5' SECOND(2,3)", SQL_C_INTERVAL_SECOND, "", "6 + 0 0:0:1.500000"},
        {"INTERVAL '1.5678' SECOND(2,3)", SQL_C_INTERVAL_SECOND, "01S07 down", "6 + 0 0:0:1.567000"},
        {"INTERVAL '1.5' SECOND(2,9)", SQL_C_INTERVAL_SECOND, "", "6 + 0 0:0:1.500000"},
        {"INTERVAL '5' HOUR", SQL_C_INTERVAL_DAY, "22018", ""},
        {"INTERVAL '99' DAY(1)", SQL_C_INTERVAL_DAY, "22015 large", ""},              // the literal's leading precision
        {"INTERVAL -'99' DAY(1)", SQL_C_INTERVAL_DAY, "22015 small", ""},
        {"INTERVAL '9' DAY(1)", SQL_C_INTERVAL_DAY, "", "3 + 9 0:0:0.0"},
        {"INTERVAL '1234567890' DAY(10)", SQL_C_INTERVAL_DAY, "22018", ""},             // a reading stopped early
        {"INTERVAL -'5' DAY", SQL_C_INTERVAL_DAY, "", "3 - 5 0:0:0.0"},
        {"INTERVAL '-5' DAY", SQL_C_INTERVAL_DAY, "", "3 - 5 0:0:0.0"},                 // a sign inside the quotes
        {"INTERVAL -'-5' DAY", SQL_C_INTERVAL_DAY, "", "3 + 5 0:0:0.0"},                // two minus signs
        {"INTERVAL '-3-6' YEAR TO MONTH", SQL_C_INTERVAL_YEAR_TO_MONTH, "", "7 - 3-6"},
        {"INTERVAL '1.5' SECOND(2,10)", SQL_C_INTERVAL_SECOND, "22018", ""},           // fractional precision above 9
        {"interval '5' day", SQL_C_INTERVAL_DAY, "", "3 + 5 0:0:0.0"},
        {"{INTERVAL '5' DAY}", SQL_C_INTERVAL_DAY, "", "3 + 5 0:0:0.0"},
        {"INTERVAL '5' DAY}", SQL_C_INTERVAL_DAY, "22018", ""},
        {"'5'", SQL_C_INTERVAL_DAY, "22018", ""},
        {"INTERVAL '1' DAY\r", SQL_C_INTERVAL_DAY, "22018", ""},                   // a carriage return breaks a literal
        {"INTERVAL '1' DAY\n", SQL_C_INTERVAL_DAY, "", "3 + 1 0:0:0.0"},                // a line feed separates tokens
        {"INTERVAL '1' MONTH TO YEAR", SQL_C_INTERVAL_YEAR, "22018", ""},               // a qualifier of no kind
        {"{INTERVAL '3-6' YEAR TO MONTH}", SQL_C_INTERVAL_YEAR_TO_MONTH, "", "7 + 3-6"},
        {"3-12", SQL_C_INTERVAL_YEAR_TO_MONTH, "22018", ""},                            // a month of 12
        {"1-123", SQL_C_INTERVAL_YEAR_TO_MONTH, "22018", ""},
        {"INTERVAL '3' YEAR TO MONTH", SQL_C_INTERVAL_YEAR_TO_MONTH, "22018", ""},
        {"3", SQL_C_INTERVAL_YEAR_TO_MONTH, "", "7 + 3-0"},
        {"14", SQL_C_INTERVAL_MONTH, "", "2 + 0-14"},
        {"1-2", SQL_C_INTERVAL_MONTH, "", "2 + 0-14"},                                  // months of y-m
        {"9-0", SQL_C_INTERVAL_MONTH, "22015 large", ""},                               // 108 months
        {"INTERVAL '1-6' MONTH", SQL_C_INTERVAL_MONTH, "22018", ""},
        {"INTERVAL -'7' MONTH", SQL_C_INTERVAL_MONTH, "", "2 - 0-7"},
        {"5-0", SQL_C_INTERVAL_YEAR, "01S07 down", "1 + 5-0"},                          // any month part is dropped
        {"-1-6", SQL_C_INTERVAL_YEAR, "01S07 up", "1 - 1-0"},
        {"5-", SQL_C_INTERVAL_YEAR, "22018", ""},
        {"", SQL_C_INTERVAL_HOUR, "22018", ""},
        {"   ", SQL_C_INTERVAL_YEAR, "22018", ""},
        {"   ", SQL_C_INTERVAL_MINUTE_TO_SECOND, "22018", ""},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const OvrinTest::ConversionOutcome outcome = ConvertEverySource(c.text, c.cType, c.target);
        EXPECT_EQ(c.result, outcome.result) << "'" << c.text << "' to " << c.cType;
        EXPECT_EQ(28, outcome.length) << "'" << c.text << "'";
        if (outcome.result.empty() || '0' == outcome.result[0])
        {
            EXPECT_EQ(c.value, Render(outcome.buffer)) << "'" << c.text << "' to " << c.cType;
        }
    }
}

/// After an error the kinds with seconds are zeroed; the others keep the type when the reading failed.
TEST_F(CharacterToIntervalTest, WhatAnErrorLeaves)
{
    EXPECT_EQ(std::string(28, '\0'), Convert(SQL_VARCHAR, "1.1234567891", SQL_C_INTERVAL_SECOND).Text());
    EXPECT_EQ(std::string(28, '\0'), Convert(SQL_VARCHAR, "123", SQL_C_INTERVAL_DAY).Text()); // a precision error
    EXPECT_EQ("4 + 0 0:0:0.0", Render(Convert(SQL_VARCHAR, "x", SQL_C_INTERVAL_HOUR).buffer));
    EXPECT_EQ("7 - 1-0", Render(Convert(SQL_VARCHAR, "-1-", SQL_C_INTERVAL_YEAR_TO_MONTH).buffer));
}

TEST_F(CharacterToIntervalTest, WideTextAboveLatin1LeavesTheBufferAlone)
{
    const OvrinTest::ConversionOutcome outcome =
        Convert(SQL_WVARCHAR, OvrinTest::Bytes("3100AC20"), SQL_C_INTERVAL_DAY, {}, ENC_UTF_16LE);
    EXPECT_EQ("22018", outcome.result);
    EXPECT_EQ(28, outcome.length);
    EXPECT_EQ(std::string(28, '\xAB'), outcome.Text());
    // UTF-32 units narrow like UTF-16 ones.
    EXPECT_EQ("8 + 1 2:0:0.0", Render(Convert(SQL_WVARCHAR, OvrinTest::Bytes("31000000200000003000000032000000"),
                                              SQL_C_INTERVAL_DAY_TO_HOUR, {}, ENC_UTF_32LE)
                                          .buffer));
}

TEST_F(CharacterToIntervalTest, LiteralPrecisionBeyondIntIsThrownAndLeavesTheBufferAlone)
{
    const OvrinTest::ThrownError error =
        OvrinTest::Thrown([&] { Convert(SQL_VARCHAR, "INTERVAL '1' DAY(99999999999)", SQL_C_INTERVAL_DAY); });
    EXPECT_EQ("ErrorException", error.type);
    EXPECT_EQ("StrToNumConvFailedOverflow", error.key);
}

/// One converter reads literals and field texts in turn (its parser is made for the first literal and kept).
TEST_F(CharacterToIntervalTest, LiteralsAndFieldTextsInTurn)
{
    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_VARCHAR);
    AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(*sourceType);
    SqlCData target(m_cFactory, SQL_C_INTERVAL_DAY_TO_SECOND);
    SQL_INTERVAL_STRUCT interval{};
    target.SetBuffer(&interval);
    AutoPtr<ISqlToCConverter> converter = m_factory.CreateNewSqlToCConverter(*source, target, &m_listener);
    const struct
    {
        const char* text;
        unsigned day;
        unsigned second;
    } values[] = {{"1 02:03:04", 1, 4},
                  {"INTERVAL '2 03:04:05' DAY TO SECOND", 2, 5},
                  {"{INTERVAL -'3 04:05:06.5' DAY TO SECOND}", 3, 6},
                  {"4 05:06:07", 4, 7}};
    for (const auto& value : values)
    {
        source->SetLength(static_cast<unsigned int>(std::strlen(value.text)));
        std::memcpy(source->GetBuffer(), value.text, std::strlen(value.text));
        AutoPtr<ConversionResult> result(converter->Convert(*source, target));
        EXPECT_EQ(nullptr, result.Get()) << value.text;
        EXPECT_EQ(value.day, interval.intval.day_second.day) << value.text;
        EXPECT_EQ(value.second, interval.intval.day_second.second) << value.text;
    }
    EXPECT_EQ(SQL_TRUE, Convert(SQL_VARCHAR, "INTERVAL -'1' DAY", SQL_C_INTERVAL_DAY).buffer[4]);
}
} // namespace
