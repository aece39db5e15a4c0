// The service's interval texts read under every IntervalStyle into the value they stand for, the texts that are no
// interval, that value as each C interval structure (dropped fields, leading-field overflow, fraction precision), and
// the converter the driver's factory chooses for an interval column's text, narrow and wide.
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerInterval.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"
#include "TextBackedFixture.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ConversionResultText.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlVarLengthAttachedType.h"

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace server_interval_test
{
using namespace Ovrin::Support;
using namespace Ovrin::PostgreSQLODBC;

/// A value as its months, days and microseconds.
std::string Parts(const VUDIntervalValue& in_value)
{
    return std::to_string(in_value.months) + " mon " + std::to_string(in_value.days) + " d " +
           std::to_string(in_value.microseconds) + " us";
}

/// A structure as the data-file client prints it: "t<SQL_IS code> <sign><fields>", "Y-M" for the year-month kinds,
/// "D H:M:S.F" (the fraction as its number) for the others.
std::string Fields(const SQL_INTERVAL_STRUCT& in_value)
{
    std::string text = "t" + std::to_string(in_value.interval_type) + " " + (in_value.interval_sign ? "-" : "+");
    if (SQL_IS_YEAR == in_value.interval_type || SQL_IS_MONTH == in_value.interval_type ||
        SQL_IS_YEAR_TO_MONTH == in_value.interval_type)
        return text + std::to_string(in_value.intval.year_month.year) + "-" +
               std::to_string(in_value.intval.year_month.month);
    const SQL_DAY_SECOND_STRUCT& f = in_value.intval.day_second;
    return text + std::to_string(f.day) + " " + std::to_string(f.hour) + ":" + std::to_string(f.minute) + ":" +
           std::to_string(f.second) + "." + std::to_string(f.fraction);
}

std::string Read(const std::string& in_text)
{
    const std::unique_ptr<char[]> copy = text_backed_test::TextBackedFixture::ExactCopy(in_text);
    VUDIntervalValue value;
    return ReadServerInterval(copy.get(), in_text.size(), value) ? Parts(value) : "refused";
}

// One value per line, as the service writes it under IntervalStyle postgres, postgres_verbose, sql_standard and
// iso_8601 (the texts PostgreSQL 15 gave for the value): all four read as that value.
TEST(ServerInterval, EveryStyleReadsTheSameValue)
{
    struct Case
    {
        VUDIntervalValue value;
        const char *postgres, *verbose, *standard, *iso;
    };
    // clang-format off
    const Case cases[] = {
        // days alone; negative days ("ago", a leading sign); years and months
        {{0, 30, 0}, "30 days", "@ 30 days", "30 0:00:00", "P30D"},
        {{0, -7, 0}, "-7 days", "@ 7 days ago", "-7 0:00:00", "P-7D"},
        {{14, 0, 0}, "1 year 2 mons", "@ 1 year 2 mons", "1-2", "P1Y2M"},
        {{-14, 0, 0}, "-1 years -2 mons", "@ 1 year 2 mons ago", "-1-2", "P-1Y-2M"},
        {{-12, 0, 0}, "-1 years", "@ 1 year ago", "-1-0", "P-1Y"},
        // a day and a time, with a fraction; a fraction alone, negative; the smallest fraction; zero
        {{0, 1, 7380000000}, "1 day 02:03:00", "@ 1 day 2 hours 3 mins", "1 2:03:00", "P1DT2H3M"},
        {{0, 1, 7384570000}, "1 day 02:03:04.57", "@ 1 day 2 hours 3 mins 4.57 secs", "1 2:03:04.57", "P1DT2H3M4.57S"},
        {{0, 0, -500000}, "-00:00:00.5", "@ 0.5 secs ago", "-0:00:00.5", "PT-0.5S"},
        {{0, 0, 1}, "00:00:00.000001", "@ 0.000001 secs", "0:00:00.000001", "PT0.000001S"},
        {{0, 0, 0}, "00:00:00", "@ 0", "0", "PT0S"},
        {{0, 0, 1000000}, "00:00:01", "@ 1 sec", "0:00:01", "PT1S"},
        {{0, 0, 90000000000}, "25:00:00", "@ 25 hours", "25:00:00", "PT25H"},
        // mixed signs and months with days: each field its own sign (three parts in sql_standard)
        {{10, 3, -14706500000}, "10 mons 3 days -04:05:06.5", "@ 10 mons 3 days -4 hours -5 mins -6.5 secs",
         "+0-10 +3 -4:05:06.5", "P10M3DT-4H-5M-6.5S"},
        {{1, 2, 0}, "1 mon 2 days", "@ 1 mon 2 days", "+0-1 +2 +0:00:00", "P1M2D"},
        {{0, -1, 7384000000}, "-1 days +02:03:04", "@ 1 day -2 hours -3 mins -4 secs ago", "+0-0 -1 +2:03:04",
         "P-1DT2H3M4S"},
        {{12, 1, 0}, "1 year 1 day", "@ 1 year 1 day", "+1-0 +1 +0:00:00", "P1Y1D"},
        {{-1, 0, -1000000}, "-1 mons -00:00:01", "@ 1 mon 1 sec ago", "-0-1 +0 -0:00:01", "P-1MT-1S"},
        // the extremes of each field
        {{-2147483648, 2147483647, -9223372036854775807}, "-178956970 years -8 mons +2147483647 days -2562047788:00:54.775807",
         "@ 178956970 years 8 mons -2147483647 days 2562047788 hours 54.775807 secs ago",
         "-178956970-8 +2147483647 -2562047788:00:54.775807", "P-178956970Y-8M2147483647DT-2562047788H-54.775807S"},
        {{0, 0, INT64_MIN}, "-2562047788:00:54.775808", "@ 2562047788 hours 54.775808 secs ago",
         "-2562047788:00:54.775808", "PT-2562047788H-54.775808S"},
        {{2147483647, -2147483648, 9223372036854775807}, "178956970 years 7 mons -2147483648 days +2562047788:00:54.775807",
         "@ 178956970 years 7 mons -2147483648 days 2562047788 hours 54.775807 secs",
         "+178956970-7 -2147483648 +2562047788:00:54.775807", "P178956970Y7M-2147483648DT2562047788H54.775807S"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        const std::string wanted = Parts(c.value);
        for (const char* text : {c.postgres, c.verbose, c.standard, c.iso})
            EXPECT_EQ(wanted, Read(text)) << text;
    }
}

// Texts the service never writes for an interval are refused, whatever part of them looks like one.
TEST(ServerInterval, TextsThatAreNoInterval)
{
    // clang-format off
    const char* const refused[] = {
        "", " 1 day", "1 day ", "1  day", // blanks around or doubled
        "1 days 2 days", "2 mons 1 year", "1 day 02:03:04 5 days", // a unit twice, out of order, after the clock
        "1 dayz", "1 yearmon", "1 day02:03:04", "1 weeks", "day", "1", // unknown or run-together words
        "@", "@ ", "@ 1", "@ 1 day ago ago", "@ ago", "@ 1.5 days", "1 day ago", // verbose forms broken
        "P", "PT", "P1H", "PT1Y", "P1.5D", "P1DT", "P1D1Y", "PT1S1M", "p1D", // iso forms broken
        "1-12", "1-", "-", "+", "1 2:3", "1:60:00", "1:00:60", "1:2:03", "1:02:3", // sql_standard fields broken
        "+1-2 +3", "+1-2 3 +4:05:06", "1-2 +3 +4:05:06", "--1:00:00", "- 1:00:00", "1 2:03:04 ago",
        "00:00:00.1234567", "00:00:00.", ".5", // seven fraction digits, a point without digits
        "99999999999999999999 days", "2562047789:00:00", "P9223372036854775807Y", // a field beyond 64 bits
        "2562047788:00:54.775808", "@ 2562047788 hours 54.775808 secs", "PT2562047788H54.775808S", // a sum beyond
        "1\tday", // a tab
    };
    // clang-format on
    for (const char* text : refused)
        EXPECT_EQ("refused", Read(text)) << '"' << text << '"';
    EXPECT_EQ("refused", Read(std::string("1 day\0", 6))) << "a trailing NUL";
}

// The value into each kind of C interval structure, a month counted as 30 days and a day as 24 hours: the fields, and
// whether a part was dropped (01S07) or the leading field overflowed its precision (22015).
TEST(ServerInterval, IntoEveryKind)
{
    struct Case
    {
        VUDIntervalValue value;
        short cType;
        std::int32_t leading;
        std::int16_t fraction;
        const char* expected; // the fields, then "whole", "cut" or "overflow"
        const char* pins;
    };
    // clang-format off
    const Case cases[] = {
        {{0, 30, 0}, SQL_C_INTERVAL_DAY, 2, 6, "t3 +30 0:0:0.0 whole", "30 days as days"},
        {{0, 30, 0}, SQL_C_INTERVAL_DAY_TO_SECOND, 2, 6, "t10 +30 0:0:0.0 whole", "and with the later fields"},
        {{0, 30, 0}, SQL_C_INTERVAL_HOUR, 3, 6, "t4 +0 720:0:0.0 whole", "as 720 hours"},
        {{0, 30, 0}, SQL_C_INTERVAL_HOUR, 2, 6, "overflow", "720 hours in two digits"},
        {{0, 30, 0}, SQL_C_INTERVAL_MONTH, 2, 6, "t2 +0-1 whole", "30 days are a month"},
        {{0, -7, 0}, SQL_C_INTERVAL_DAY, 2, 6, "t3 -7 0:0:0.0 whole", "negative"},
        {{0, -7, 0}, SQL_C_INTERVAL_YEAR_TO_MONTH, 2, 6, "t7 -0-0 cut", "a week is no month: dropped"},
        {{14, 0, 0}, SQL_C_INTERVAL_YEAR_TO_MONTH, 2, 6, "t7 +1-2 whole", "1 year 2 mons"},
        {{14, 0, 0}, SQL_C_INTERVAL_YEAR, 2, 6, "t1 +1-0 cut", "the months dropped"},
        {{14, 0, 0}, SQL_C_INTERVAL_MONTH, 2, 6, "t2 +0-14 whole", "as months"},
        {{14, 0, 0}, SQL_C_INTERVAL_DAY, 3, 6, "t3 +420 0:0:0.0 whole", "as 420 days"},
        {{14, 0, 0}, SQL_C_INTERVAL_DAY, 2, 6, "overflow", "420 days in two digits"},
        {{-14, 0, 0}, SQL_C_INTERVAL_YEAR_TO_MONTH, 2, 6, "t7 -1-2 whole", "-1 years -2 mons"},
        {{0, 1, 7380000000}, SQL_C_INTERVAL_DAY_TO_MINUTE, 2, 6, "t9 +1 2:3:0.0 whole", "1 day 02:03:00"},
        {{0, 1, 7380000000}, SQL_C_INTERVAL_DAY, 2, 6, "t3 +1 0:0:0.0 cut", "the hours dropped"},
        {{0, 1, 7380000000}, SQL_C_INTERVAL_HOUR, 2, 6, "t4 +0 26:0:0.0 cut", "the day carried into the hours"},
        {{0, 1, 7380000000}, SQL_C_INTERVAL_MINUTE, 4, 6, "t5 +0 0:1563:0.0 whole", "as 1563 minutes"},
        {{0, 1, 7380000000}, SQL_C_INTERVAL_DAY_TO_HOUR, 2, 6, "t8 +1 2:0:0.0 cut", "day to hour"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_DAY_TO_SECOND, 2, 6, "t10 +1 2:3:4.570000 whole", "1 day 02:03:04.57"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_DAY_TO_SECOND, 2, 2, "t10 +1 2:3:4.57 whole", "two fraction digits"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_DAY_TO_SECOND, 2, 1, "t10 +1 2:3:4.5 cut", "one: the 7 dropped"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_DAY_TO_SECOND, 2, 9, "t10 +1 2:3:4.570000000 whole", "nine"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_DAY_TO_SECOND, 2, 12, "t10 +1 2:3:4.570000000 whole", "twelve: nine"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_SECOND, 6, 6, "t6 +0 0:0:93784.570000 whole", "as seconds"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_SECOND, 6, 0, "t6 +0 0:0:93784.0 cut", "no fraction digit"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_HOUR_TO_SECOND, 2, 6, "t12 +0 26:3:4.570000 whole", "hour to second"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_HOUR_TO_MINUTE, 2, 6, "t11 +0 26:3:0.0 cut", "hour to minute"},
        {{0, 1, 7384570000}, SQL_C_INTERVAL_MINUTE_TO_SECOND, 4, 6, "t13 +0 0:1563:4.570000 whole", "minute to second"},
        {{10, 3, -14706500000}, SQL_C_INTERVAL_DAY_TO_SECOND, 3, 6, "t10 +302 19:54:53.500000 whole",
         "10 mons 3 days -04:05:06.5: 303 days less the time"},
        {{10, 3, -14706500000}, SQL_C_INTERVAL_YEAR_TO_MONTH, 2, 6, "t7 +0-10 cut", "10 months, the rest dropped"},
        {{1, -1, 0}, SQL_C_INTERVAL_MONTH, 2, 6, "t2 +0-0 cut", "1 mon -1 day: 29 days, under a month"},
        {{0, -1, 7384000000}, SQL_C_INTERVAL_HOUR_TO_SECOND, 2, 6, "t12 -0 21:56:56.0 whole", "-1 days +02:03:04"},
        {{0, 0, -500000}, SQL_C_INTERVAL_SECOND, 2, 6, "t6 -0 0:0:0.500000 whole", "-0.5 seconds"},
        {{0, 0, -500000}, SQL_C_INTERVAL_DAY, 2, 6, "t3 -0 0:0:0.0 cut", "a negative part of a day: dropped"},
        {{0, 0, 0}, SQL_C_INTERVAL_DAY_TO_SECOND, 2, 6, "t10 +0 0:0:0.0 whole", "zero"},
        {{0, 0, 90000000000}, SQL_C_INTERVAL_DAY_TO_HOUR, 2, 6, "t8 +1 1:0:0.0 whole", "25:00:00"},
        {{0, 999999999, 0}, SQL_C_INTERVAL_DAY, 9, 6, "t3 +999999999 0:0:0.0 whole", "nine digits at precision 9"},
        {{0, 999999999, 86400000000}, SQL_C_INTERVAL_DAY, 9, 6, "overflow", "ten digits"},
        {{0, 999999999, 86400000000}, SQL_C_INTERVAL_DAY, 12, 6, "overflow", "ten digits, whatever the precision"},
        {{-2147483648, 2147483647, -9223372036854775807}, SQL_C_INTERVAL_YEAR, 9, 6, "t1 -173288271-0 cut",
         "the extremes as years"},
        {{-2147483648, 2147483647, -9223372036854775807}, SQL_C_INTERVAL_DAY, 9, 6, "overflow", "as days: 11 digits"},
        {{0, 0, 1}, SQL_C_INTERVAL_MINUTE_TO_SECOND, 2, 6, "t13 +0 0:0:0.1 whole", "a microsecond"},
        {{0, 0, 1}, SQL_C_INTERVAL_MINUTE_TO_SECOND, 2, 5, "t13 +0 0:0:0.0 cut", "under five digits"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        const IntervalKindTraits* kind = GetIntervalKindForOdbcCode(c.cType);
        ASSERT_NE(nullptr, kind) << c.pins;
        SQL_INTERVAL_STRUCT value;
        const VUDIntervalFit fit = MakeCInterval(*kind, c.value, c.leading, c.fraction, value);
        const std::string got = VUDIntervalFit::LEADING_OVERFLOW == fit
                                    ? std::string("overflow")
                                    : Fields(value) + (VUDIntervalFit::WHOLE == fit ? " whole" : " cut");
        EXPECT_EQ(c.expected, got) << c.pins;
    }
}

class ServerIntervalColumns : public text_backed_test::TextBackedFixture
{
protected:
    /// The text of an interval column (narrow, or wide in UTF-16 under UseUnicode) through the converter the
    /// driver's factory chooses into the C type: the fields, or the result's SQLSTATE; "none" without a converter.
    std::string Convert(const std::string& in_text, short in_cType, bool in_wide, Oid in_oid = 1186)
    {
        VUDSettings settings;
        settings.m_useUnicode = in_wide;
        const VUDColumnTypes::Description column =
            VUDColumnTypes::Describe(m_sqlFactory, in_oid, -1, settings, true, VUDColumnTypes::NumericDigits());
        SqlVarLengthAttachedType cell(*column.metadata);
        std::u16string wide(in_text.begin(), in_text.end());
        std::string narrow = in_text;
        const std::size_t bytes = in_wide ? wide.size() * 2 : narrow.size();
        cell.AttachBuffer(in_wide ? reinterpret_cast<unsigned char*>(wide.data())
                                  : reinterpret_cast<unsigned char*>(narrow.data()),
                          static_cast<unsigned int>(bytes));
        SQL_INTERVAL_STRUCT value;
        std::memset(&value, 0xA5, sizeof value);
        SqlCData c(m_cFactory, in_cType);
        c.SetBuffer(&value);
        AutoPtr<ISqlToCConverter> converter = m_factory.CreateNewCustomSqlToCConverter(cell, c, nullptr);
        if (!converter.Get())
            return "none";
        std::unique_ptr<ConversionResult> result(converter->Convert(cell, c));
        const std::string state = result ? OvrinTest::DescribeResult(result.get()) : "";
        if (state.rfind("22", 0) == 0)
            return state;
        return Fields(value) + (state.empty() ? "" : " " + state);
    }

    VUDSqlConverterFactory m_factory;
};

// SQLGetData's defaults (leading precision 2, six fraction digits) on an interval column, narrow and wide: the value,
// 01S07 with the value, 22015 and 22018 with nothing written; a character column of another type keeps the tables'.
TEST_F(ServerIntervalColumns, TheFactoryReadsTheServiceText)
{
    for (const bool wide : {false, true})
    {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        EXPECT_EQ("t10 +1 2:3:4.570000", Convert("1 day 02:03:04.57", SQL_C_INTERVAL_DAY_TO_SECOND, wide));
        EXPECT_EQ("t3 +1 0:0:0.0 01S07 down", Convert("1 day 02:03:04.57", SQL_C_INTERVAL_DAY, wide));
        EXPECT_EQ("t7 -1-2", Convert("@ 1 year 2 mons ago", SQL_C_INTERVAL_YEAR_TO_MONTH, wide));
        EXPECT_EQ("t3 -7 0:0:0.0", Convert("P-7D", SQL_C_INTERVAL_DAY, wide));
        EXPECT_EQ("t12 -0 2:3:4.0", Convert("-2:03:04", SQL_C_INTERVAL_HOUR_TO_SECOND, wide));
        EXPECT_EQ("22015 large", Convert("100 days", SQL_C_INTERVAL_DAY, wide));
        EXPECT_EQ("22015 small", Convert("-100 days", SQL_C_INTERVAL_DAY, wide));
        EXPECT_EQ("22018", Convert("INTERVAL '1' DAY", SQL_C_INTERVAL_DAY, wide).substr(0, 5));
        EXPECT_EQ("none", Convert("1 02:03:04", SQL_C_INTERVAL_DAY_TO_SECOND, wide, 1043)) << "varchar: the tables";
        EXPECT_EQ("none", Convert("1 02:03:04", SQL_C_INTERVAL_DAY_TO_SECOND, wide, 65536 + 1186))
            << "OID 66722 only shares its low 16 bits with interval";
        EXPECT_EQ("none", Convert("1 day", SQL_C_CHAR, wide)) << "text keeps the server's text";
    }
}
} // namespace server_interval_test
