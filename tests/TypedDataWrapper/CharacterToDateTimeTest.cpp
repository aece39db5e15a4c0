// Character columns delivered to C DATE, TIME, TIMESTAMP and GUID: bare texts and ODBC escapes, the checks that fit a
// parsed timestamp to the target, and the results of bad texts, each from a narrow source, a UTF-16 source and
// without a target buffer.
#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CTarget;

std::string RenderDateTime(short in_cType, const std::vector<unsigned char>& in_buffer)
{
    char text[96] = {};
    switch (in_cType)
    {
    case SQL_C_TYPE_DATE:
    {
        SQL_DATE_STRUCT date;
        std::memcpy(&date, in_buffer.data(), sizeof date);
        std::snprintf(text, sizeof text, "%d-%02u-%02u", date.year, date.month, date.day);
        break;
    }
    case SQL_C_TYPE_TIME:
    {
        SQL_TIME_STRUCT time;
        std::memcpy(&time, in_buffer.data(), sizeof time);
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", time.hour, time.minute, time.second);
        break;
    }
    case SQL_C_TYPE_TIMESTAMP:
    {
        SQL_TIMESTAMP_STRUCT stamp;
        std::memcpy(&stamp, in_buffer.data(), sizeof stamp);
        std::snprintf(text, sizeof text, "%d-%02u-%02u %02u:%02u:%02u.%09u", stamp.year, stamp.month, stamp.day,
                      stamp.hour, stamp.minute, stamp.second, static_cast<unsigned>(stamp.fraction));
        break;
    }
    default:
    {
        SQLGUID guid;
        std::memcpy(&guid, in_buffer.data(), sizeof guid);
        std::snprintf(text, sizeof text, "%08X %04X %04X ", static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3);
        return text + OvrinTest::Hex(guid.Data4, 8);
    }
    }
    return text;
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

class CharacterToDateTimeTest : public OvrinTest::SqlToCConversionTest
{
};

TEST_F(CharacterToDateTimeTest, ResultsByText)
{
    const CTarget millis{.precision = 3};
    // clang-format off
    const struct
    {
        const char* text;
        short cType;
        const char* result;
        const char* value; // checked when no error was posted ("today" stands for the local date)
        CTarget target = {};
    } cases[] = {
        {"2024-02-29", SQL_C_TYPE_DATE, "", "2024-02-29"},                              // a leap day
        {"  2024-02-29  ", SQL_C_TYPE_DATE, "", "2024-02-29"},
        {"-0044-03-15", SQL_C_TYPE_DATE, "", "-44-03-15"},                              // a year before the era
        {"2023-02-29", SQL_C_TYPE_DATE, "22018", ""},
        {"2024-13-01", SQL_C_TYPE_DATE, "22018", ""},
        {"24-01-15", SQL_C_TYPE_DATE, "22018", ""},                                     // the year needs four digits
        {"2024-1-5", SQL_C_TYPE_DATE, "22018", ""},
        {"2024-05-06 07:08:09", SQL_C_TYPE_DATE, "01S07 down", "2024-05-06"},           // the time is dropped
        {"2024-05-06 00:00:00", SQL_C_TYPE_DATE, "", "2024-05-06"},                     // midnight drops nothing
        {"{d '2024-05-06'}", SQL_C_TYPE_DATE, "", "2024-05-06"},
        {"{ts '2024-05-06 00:00:00'}", SQL_C_TYPE_DATE, "", "2024-05-06"},
        {"{ts '2024-05-06 10:00:00'}", SQL_C_TYPE_DATE, "01S07 down", "2024-05-06"},
        {" {d '2024-05-06'}", SQL_C_TYPE_DATE, "22018", ""},                            // an escape must come first
        {"{D '2024-05-06'}", SQL_C_TYPE_DATE, "22003 invalid", ""},                     // escapes are matched exactly
        {"{d '2024-05-06' }", SQL_C_TYPE_DATE, "22003 invalid", ""},
        {"{d '2024-05-06'", SQL_C_TYPE_DATE, "22003 invalid", ""},
        {"07:08:09", SQL_C_TYPE_DATE, "22018", ""},                                     // no date part
        {"", SQL_C_TYPE_DATE, "22003 invalid", ""},
        {"   ", SQL_C_TYPE_DATE, "22003 invalid", ""},
        {"07:08:09", SQL_C_TYPE_TIME, "", "07:08:09"},
        {"07:08:09.5", SQL_C_TYPE_TIME, "01S07 down", "07:08:09"},                      // the fraction is dropped
        {"07:08:09.000", SQL_C_TYPE_TIME, "", "07:08:09"},                              // zero digits drop nothing
        {"2024-05-06 07:08:09", SQL_C_TYPE_TIME, "", "07:08:09"},                     // a date part is dropped silently
        {"2024-05-06", SQL_C_TYPE_TIME, "22018", ""},                                   // a date alone is no time
        {"00:00:00", SQL_C_TYPE_TIME, "", "00:00:00"},
        {"  {t '07:08:09'}  ", SQL_C_TYPE_TIME, "", "07:08:09"},                        // blanks around an escape
        {"{ts '2024-05-06 07:08:09'}", SQL_C_TYPE_TIME, "", "07:08:09"},
        {"{t '07:08:09' }", SQL_C_TYPE_TIME, "22018", ""},                              // 22018, not 22003, for a time
        {"24:00:00", SQL_C_TYPE_TIME, "22018", ""},
        {"23:59:61", SQL_C_TYPE_TIME, "", "23:59:61"},                                  // leap seconds up to 61
        {"7:08:09", SQL_C_TYPE_TIME, "22018", ""},
        {"", SQL_C_TYPE_TIME, "22018", ""},
        {"2024-05-06 07:08:09.123456", SQL_C_TYPE_TIMESTAMP, "01S07 down", "2024-05-06 07:08:09.123000000", millis},
        {"2024-05-06 07:08:09.123000", SQL_C_TYPE_TIMESTAMP, "", "2024-05-06 07:08:09.123000000", millis},
        {"2024-05-06 07:08:09.123456789", SQL_C_TYPE_TIMESTAMP, "", "2024-05-06 07:08:09.123456789", {.precision = 9}},
        {"2024-05-06 07:08:09.5",
         SQL_C_TYPE_TIMESTAMP,
         "01S07 down",
         "2024-05-06 07:08:09.000000000",
         {.precision = 0}},
        {"2024-05-06 07:08:09.5",
         SQL_C_TYPE_TIMESTAMP,
         "01S07 down",
         "2024-05-06 07:08:09.000000000",
         {.precision = -3}},                                                      // a negative precision keeps no digit
        {"2024-05-06", SQL_C_TYPE_TIMESTAMP, "", "2024-05-06 00:00:00.000000000", millis},   // whatever the buffer held
        {"07:08:09", SQL_C_TYPE_TIMESTAMP, "", "today 07:08:09.000000000", millis},
        {"{ts '2024-05-06 07:08:09'}", SQL_C_TYPE_TIMESTAMP, "", "2024-05-06 07:08:09.000000000", millis},
        {"{ts '2024-05-06'}", SQL_C_TYPE_TIMESTAMP, "22018", "", millis},              // shorter than 26: read as it is
        {"{TS '2024-05-06 07:08:09'}", SQL_C_TYPE_TIMESTAMP, "22003 invalid", "", millis},
        {"2024-05-06T07:08:09", SQL_C_TYPE_TIMESTAMP, "22018", "", millis},
        {"", SQL_C_TYPE_TIMESTAMP, "22003 invalid", "", millis},
        {"6F9619FF-8B86-D011-B42D-00C04FC964FF", SQL_C_GUID, "", "6F9619FF 8B86 D011 B42D00C04FC964FF"},
        {"{6f9619ff-8b86-d011-b42d-00c04fc964ff}", SQL_C_GUID, "", "6F9619FF 8B86 D011 B42D00C04FC964FF"},
        {" {guid '6F9619FF-8B86-D011-B42D-00C04FC964FF'} ", SQL_C_GUID, "", "6F9619FF 8B86 D011 B42D00C04FC964FF"},
        {"{GUID '6F9619FF-8B86-D011-B42D-00C04FC964FF'}", SQL_C_GUID, "22003 invalid", ""},
        {"6F9619FF-8B86-D011-B42D-00C04FC964F", SQL_C_GUID, "22003 invalid", ""},       // 35 characters
        {"6F9619FF-8B86-D011-B42D-00C04FC964FG", SQL_C_GUID, "22003 invalid", ""},
        {"", SQL_C_GUID, "22003 invalid", ""},
    };
    // clang-format on
    const std::string today = Today();
    for (const auto& c : cases)
    {
        const OvrinTest::ConversionOutcome outcome = ConvertEverySource(c.text, c.cType, c.target);
        EXPECT_EQ(c.result, outcome.result) << "'" << c.text << "' to " << c.cType;
        EXPECT_EQ(static_cast<long>(outcome.buffer.size()), outcome.length) << "'" << c.text << "'";
        if (!outcome.result.empty() && '0' != outcome.result[0])
            continue;
        std::string value = c.value;
        if (value.starts_with("today"))
            value = today + value.substr(5);
        EXPECT_EQ(value, RenderDateTime(c.cType, outcome.buffer)) << "'" << c.text << "' to " << c.cType;
    }
}

TEST_F(CharacterToDateTimeTest, InvalidGuidLeavesTheBufferAlone)
{
    const OvrinTest::ConversionOutcome outcome = Convert(SQL_VARCHAR, "not a guid", SQL_C_GUID);
    EXPECT_EQ("22003 invalid", outcome.result);
    EXPECT_EQ(16, outcome.length);
    EXPECT_EQ(std::string(16, '\xAB'), outcome.Text());
}

TEST_F(CharacterToDateTimeTest, WideTextAboveLatin1FailsBeforeParsing)
{
    // "2024-05-06" with its first digit replaced by U+0662 (an Arabic-Indic two).
    std::string text;
    for (char c : std::string("2024-05-06"))
        text += std::string{c, '\0'};
    text[0] = '\x62';
    text[1] = '\x06';
    for (short cType : {SQL_C_TYPE_DATE, SQL_C_TYPE_TIME, SQL_C_TYPE_TIMESTAMP, SQL_C_GUID})
    {
        const OvrinTest::ConversionOutcome outcome = Convert(SQL_WCHAR, text, cType, {}, ENC_UTF_16LE);
        EXPECT_EQ("22018", outcome.result) << cType;
        EXPECT_EQ(std::string(outcome.buffer.size(), '\xAB'), outcome.Text()) << cType;
    }
}
} // namespace
