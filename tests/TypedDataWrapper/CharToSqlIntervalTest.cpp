// C CHAR and C WCHAR parameters to the thirteen SQL intervals: literals checked strictly, bare field text folded with
// carries, the leading and fractional precisions of the literal and of the target, and the sign on either side of
// the quotes; each case narrow and in UTF-16LE, UTF-16BE and UTF-32LE.
#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::SqlOutcome;
using OvrinTest::SqlTarget;

/// The interval target of the ODBC code with leading precision lp and fractional seconds precision fp.
SqlTarget Interval(short in_code, int in_lp = 9, short in_fp = 6)
{
    return SqlTarget{in_code, {}, ENC_INVALID, in_fp, {}, in_lp};
}

class CharToSqlIntervalTest : public OvrinTest::CToSqlConversionTest
{
};

TEST_F(CharToSqlIntervalTest, TextsByTarget)
{
    struct Case
    {
        const char* text;
        SqlTarget target;
        const char* expected; // the result, or the fields (and " -" when negative)
    };
    const SqlTarget day = Interval(SQL_INTERVAL_DAY, 2);
    const SqlTarget dayHour = Interval(SQL_INTERVAL_DAY_TO_HOUR);
    const SqlTarget daySecond = Interval(SQL_INTERVAL_DAY_TO_SECOND);
    const SqlTarget hourMinute = Interval(SQL_INTERVAL_HOUR_TO_MINUTE);
    const SqlTarget minuteSecond = Interval(SQL_INTERVAL_MINUTE_TO_SECOND);
    const SqlTarget second6 = Interval(SQL_INTERVAL_SECOND, 9, 6);
    const SqlTarget month = Interval(SQL_INTERVAL_MONTH);
    const SqlTarget year = Interval(SQL_INTERVAL_YEAR);
    const SqlTarget yearMonth = Interval(SQL_INTERVAL_YEAR_TO_MONTH);
    const Case cases[] = {
        {"5", day, "5"},
        {"-5", day, "5 -"},
        {"  +5  ", day, "5"},
        {"5\t", day, "22018"}, // only the space is a blank
        {"INTERVAL '5' DAY", day, "5"},
        {"interval '5' day", day, "5"},
        {"{INTERVAL '5' DAY}", day, "5"},
        {"INTERVAL -'5' DAY", day, "5 -"},
        {"INTERVAL '-5' DAY", day, "5 -"}, // a sign inside the quotes is not discarded
        {"INTERVAL -'-5' DAY", day, "5"},  // two minus signs
        {"INTERVAL '5' DAY}", day, "22018"},
        {"'5'", day, "22018"},
        {"INTERVAL '5' HOUR", day, "22018"},
        {"INTERVAL '1 02' DAY TO HOUR", daySecond, "22018"},
        {"INTERVAL '1' MONTH TO YEAR", day, "22018"},
        {"INTERVAL '1' MONTH TO YEAR", yearMonth, "22018"},
        {"INTERVAL '1 24' DAY TO HOUR", dayHour, "22018"}, // a literal's lower fields are checked
        {"1 24", dayHour, "2 0"},                          // bare text is folded
        {"1 25:61:61", daySecond, "2 2 2 1 0"},
        {"48:00", day, "2"},
        {"36:00", day, "22015 large"},
        {"-36:00", day, "22015 small"},
        {"1 12", day, "22015 large"},
        {"123", day, "22015 large"},
        {"123", Interval(SQL_INTERVAL_DAY, 3), "123"},
        {"0", Interval(SQL_INTERVAL_DAY, 0), "22015 large"},
        {"1234567890", Interval(SQL_INTERVAL_DAY), "22015 large"},
        {"INTERVAL '1234567890' DAY(10)", Interval(SQL_INTERVAL_DAY), "22018"},
        {"INTERVAL '123' DAY(2)", Interval(SQL_INTERVAL_DAY), "22015 large"},
        {"INTERVAL -'123' DAY(2)", Interval(SQL_INTERVAL_DAY), "22015 small"},
        {"1 123", dayHour, "22018"},
        {"1  2", dayHour, "22018"},
        {"1 2:", dayHour, "1 2"},
        {"1:2", hourMinute, "1 2"},
        {"1:2", minuteSecond, "1 2 0"},
        {"1:2", second6, "62 0"},
        {"INTERVAL '1:2' SECOND", second6, "22018"},
        {"INTERVAL '5' MINUTE TO SECOND", minuteSecond, "22018"},
        {"1 25:00", hourMinute, "49 0"},
        {"INTERVAL '25:00' HOUR TO MINUTE", hourMinute, "25 0"},
        {"1.5", second6, "1 500000"},
        {"1.5", Interval(SQL_INTERVAL_SECOND, 9, 0), "22015 large"},
        {"1.000", Interval(SQL_INTERVAL_SECOND, 9, 2), "1 0"},
        {"1.1234567", second6, "22015 large"},
        {"-1.1234567", second6, "22015 small"},
        {"1.0000005", second6, "22015 large"},
        {"1.1234567891", second6, "22015 invalid"},
        {"1.5x", second6, "22018"},
        {".5", second6, "22018"},
        {"5.", second6, "5 0"},
        {"INTERVAL '1.5' SECOND(2,3)", second6, "1 500000"},
        {"INTERVAL '1.5678' SECOND(2,3)", second6, "22015 large"},
        {"INTERVAL '1.5' SECOND(2,9)", second6, "22015 large"},
        {"INTERVAL '1.0' SECOND(2,9)", second6, "1 0"},
        {"INTERVAL '1.5' SECOND(2,10)", Interval(SQL_INTERVAL_SECOND, 9, 9), "22018"}, // precision above 9
        {"INTERVAL '1 02:03:04.5' DAY TO SECOND", daySecond, "1 2 3 4 500000"},
        {"INTERVAL '-1 02:03:04.5' DAY TO SECOND", daySecond, "1 2 3 4 500000 -"},
        {"1-6", month, "18"},
        {"1-6", yearMonth, "1 6"},
        {"1-6", year, "22015 large"},
        {"-1-0", year, "22015 small"},
        {"1", yearMonth, "1 0"},
        {"1-12", yearMonth, "22018"},
        {"1-", yearMonth, "22018"},
        {"1-123", yearMonth, "22018"},
        {"INTERVAL '1' YEAR TO MONTH", yearMonth, "22018"},
        {"INTERVAL '1-6' MONTH", month, "22018"},
        {"INTERVAL '-1-6' YEAR TO MONTH", yearMonth, "1 6 -"},
        {"999999999 24:30", dayHour, "22018"}, // a part lost and the day beyond its range after carrying
        {"999999999 23", dayHour, "999999999 23"},
        {"999999999 24", dayHour, "22015 large"}, // ten digits after carrying
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ConvertEveryWidth(c.text, c.target).Brief())
            << "'" << c.text << "' to " << c.target.sqlType;
}

TEST_F(CharToSqlIntervalTest, EmptyTextIsNoIntervalOfAnyKind)
{
    for (short code = SQL_INTERVAL_YEAR; code <= SQL_INTERVAL_MINUTE_TO_SECOND; ++code)
    {
        for (const char* text : {"", "   "})
        {
            const SqlOutcome outcome = ConvertEveryWidth(text, Interval(code));
            EXPECT_EQ("22018", outcome.result) << code;
            EXPECT_EQ(GetTDWImageSize(outcome.type), outcome.length) << "the value's length in every outcome";
        }
    }
}

TEST_F(CharToSqlIntervalTest, ConverterOwnsItsParserAcrossLiterals)
{
    AutoPtr<SqlTypeMetadata> type = MakeSqlType(Interval(SQL_INTERVAL_DAY));
    AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
    SqlCData source(m_cFactory, SQL_C_CHAR);
    std::string storage;
    DescribeSource({SQL_C_CHAR, "INTERVAL '5' DAY"}, source, storage);
    AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
    EXPECT_EQ("5", Run(*converter, source, *target).Brief());
    DescribeSource({SQL_C_CHAR, "INTERVAL -'17' DAY"}, source, storage);
    EXPECT_EQ("17 -", Run(*converter, source, *target).Brief()) << "a second literal through the same parser";
    DescribeSource({SQL_C_CHAR, "3"}, source, storage);
    EXPECT_EQ("3", Run(*converter, source, *target).Brief());

    // A precision beyond a signed 32-bit number is the parser's exception, passed through.
    DescribeSource({SQL_C_CHAR, "INTERVAL '5' DAY(99999999999)"}, source, storage);
    EXPECT_TRUE(OvrinTest::Thrown([&] { delete converter->Convert(source, *target); }).thrown);
}
} // namespace
