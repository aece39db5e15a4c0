// The driver's text-backed values: integers of every width parsed from the server's text and rebuilt without
// writing into a borrowed text, dates and timestamps rebuilt in the service's form (BC years, fractions), the
// service's largest double, money through the currency rules, and result cells handed over with the infinities
// replaced exactly and money rewritten in place.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDateType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDoubleType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharExactNumericType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharTimestampType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerTextCell.h"
#include "TextBackedFixture.h"

#include <sqlext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace text_backed_test
{
using TextBackedValues = TextBackedFixture;

std::string Text(const DSCharBaseDataType& in_holder)
{
    return std::string(in_holder.GetCharBuffer(), in_holder.GetCharBufferLength());
}

/// Attaches the text (an exact-size heap copy), reads the typed value, rebuilds the text; returns the typed value
/// as decimal text and the rebuilt text, or the error key. The borrowed text must come back unchanged.
template <typename T> std::string IntegerRoundTrip(const SqlTypeMetadata& in_metadata, const std::string& in_text)
{
    DSCharIntType<T> holder(in_metadata);
    std::unique_ptr<char[]> cell = TextBackedFixture::ExactCopy(in_text);
    holder.AttachCharBuffer(cell.get(), static_cast<std::uint32_t>(in_text.size()));
    std::string typed;
    const std::string error = TextBackedFixture::ErrorOf(
        [&]
        {
            const T value = *reinterpret_cast<const T*>(holder.GetBuffer());
            typed = std::to_string(value);
        });
    if (!error.empty())
        return error;
    holder.RefreshCharBuffer();
    EXPECT_EQ(in_text, std::string(cell.get(), in_text.size())) << "the borrowed text is never written";
    EXPECT_NE(cell.get(), holder.GetCharBuffer());
    EXPECT_EQ('\0', holder.GetCharBuffer()[holder.GetCharBufferLength()]);
    return typed + " " + Text(holder);
}

TEST_F(TextBackedValues, IntegersOfEveryWidth)
{
    struct Case
    {
        short SqlType;
        bool IsUnsigned;
        const char* Text;
        const char* Expected; // the value and the rebuilt text, or the error key
    } const cases[] = {
        {SQL_INTEGER, false, "42", "42 42"},       // the canonical text rebuilds as it was
        {SQL_INTEGER, false, "+0000042", "42 42"}, // a longer text rebuilds shorter
        {SQL_INTEGER, false, "", "0 0"},           // empty: 0, whose text is longer than the one attached
        {SQL_INTEGER, false, "+", "0 0"},          // a sign alone
        {SQL_INTEGER, false, "-2147483648", "-2147483648 -2147483648"},
        {SQL_INTEGER, false, "2147483648", "StrToNumConvFailedOverflow"},
        {SQL_INTEGER, true, "4294967295", "4294967295 4294967295"},
        {SQL_TINYINT, false, "-128", "-128 -128"}, // 8 bits, signed
        {SQL_TINYINT, false, "128", "StrToNumConvFailedOverflow"},
        {SQL_TINYINT, true, "255", "255 255"}, // 8 bits, unsigned
        {SQL_SMALLINT, false, "-32768", "-32768 -32768"},
        {SQL_SMALLINT, true, "65536", "StrToNumConvFailedOverflow"},
        {SQL_BIGINT, false, "-9223372036854775808", "-9223372036854775808 -9223372036854775808"}, // 20 characters
        {SQL_BIGINT, false, "-9223372036854775809", "StrToNumConvFailedUnderflow"},
        {SQL_BIGINT, true, "18446744073709551615", "18446744073709551615 18446744073709551615"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Text) + (c.IsUnsigned ? " unsigned" : " signed") + " " + std::to_string(c.SqlType));
        AutoPtr<SqlTypeMetadata> metadata = Metadata(c.SqlType, c.IsUnsigned);
        std::string outcome;
        switch (c.SqlType)
        {
        case SQL_TINYINT:
            outcome = c.IsUnsigned ? IntegerRoundTrip<unsigned char>(*metadata, c.Text)
                                   : IntegerRoundTrip<signed char>(*metadata, c.Text);
            break;
        case SQL_SMALLINT:
            outcome = c.IsUnsigned ? IntegerRoundTrip<unsigned short>(*metadata, c.Text)
                                   : IntegerRoundTrip<short>(*metadata, c.Text);
            break;
        case SQL_INTEGER:
            outcome = c.IsUnsigned ? IntegerRoundTrip<unsigned int>(*metadata, c.Text)
                                   : IntegerRoundTrip<int>(*metadata, c.Text);
            break;
        default:
            outcome = c.IsUnsigned ? IntegerRoundTrip<unsigned long long>(*metadata, c.Text)
                                   : IntegerRoundTrip<long long>(*metadata, c.Text);
            break;
        }
        EXPECT_EQ(c.Expected, outcome);
    }
}

// A failed parse leaves the text newer, so a later read parses again; a value set through the typed buffer (a
// parameter) gets its text from the rebuild, which reuses the owned buffer.
TEST_F(TextBackedValues, IntegerStatesAndTypedValues)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_SMALLINT);
    DSCharIntType<short> holder(*metadata);
    EXPECT_EQ(2u, holder.GetLength());
    EXPECT_EQ(0, *reinterpret_cast<short*>(holder.GetBuffer())) << "no text: the default value";
    holder.AttachCharBuffer("99999", 5);
    EXPECT_EQ("StrToNumConvFailedOverflow", ErrorOf([&] { (void)holder.GetBuffer(); }));
    EXPECT_TRUE(holder.IsCharBufferChanged());
    holder.AttachCharBuffer("-7", 2);
    EXPECT_EQ(-7, *reinterpret_cast<short*>(holder.GetBuffer()));
    *reinterpret_cast<short*>(holder.GetBuffer()) = -32768;
    holder.RefreshCharBuffer();
    EXPECT_EQ("-32768", Text(holder));
    const char* owned = holder.GetCharBuffer();
    *reinterpret_cast<short*>(holder.GetBuffer()) = 5;
    holder.RefreshCharBuffer();
    EXPECT_EQ("5", Text(holder));
    EXPECT_EQ(owned, holder.GetCharBuffer()) << "the owned buffer is reused";
}

// A result cell read into a typed C buffer hands out the holder's value; the next row's text, attached afterwards, is
// newer than that value and is what a read as text gives (the old value must not be rebuilt over it).
TEST_F(TextBackedValues, TextAttachedAfterAValueHandedOutIsRead)
{
    struct Case
    {
        short SqlType;
        const char* First;  // the cell read through the typed value
        const char* Second; // the next cell, read as text
    } const cases[] = {
        {SQL_INTEGER, "1", "2"},                                              // integers rebuild from their value
        {SQL_BIGINT, "3000000000", "9000000000"},                             // the 64-bit member
        {SQL_DOUBLE, "0.25", "0.75"},                                         // doubles
        {SQL_NUMERIC, "0.1250", "0.3750"},                                    // exact numerics
        {SQL_TYPE_DATE, "2026-01-01", "2026-01-02"},                          // dates
        {SQL_TYPE_TIMESTAMP, "2026-01-01 01:00:00.5", "2026-01-01 02:00:01"}, // timestamps
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.First) + " then " + c.Second);
        AutoPtr<SqlTypeMetadata> metadata = Metadata(c.SqlType);
        std::unique_ptr<DSCharBaseDataType> holder;
        switch (c.SqlType)
        {
        case SQL_INTEGER:
            holder = std::make_unique<DSCharIntType<int>>(*metadata);
            break;
        case SQL_BIGINT:
            holder = std::make_unique<DSCharIntType<long long>>(*metadata);
            break;
        case SQL_DOUBLE:
            holder = std::make_unique<VUDCharDoubleType>(*metadata);
            break;
        case SQL_NUMERIC:
            holder = std::make_unique<VUDCharExactNumericType>(*metadata);
            break;
        case SQL_TYPE_DATE:
            holder = std::make_unique<VUDCharDateType>(*metadata);
            break;
        default:
            holder = std::make_unique<VUDCharTimestampType>(*metadata);
            break;
        }
        holder->AttachCharBuffer(c.First, static_cast<std::uint32_t>(std::strlen(c.First)));
        (void)holder->GetBuffer();
        holder->AttachCharBuffer(c.Second, static_cast<std::uint32_t>(std::strlen(c.Second)));
        holder->RefreshCharBuffer();
        EXPECT_EQ(c.Second, Text(*holder));
        EXPECT_EQ(c.Second, holder->GetCharBuffer()) << "the attached text itself, not a rebuilt copy";
    }
}

TEST_F(TextBackedValues, DateRebuilds)
{
    struct Case
    {
        int Year, Month, Day;
        const char* Expected; // the rebuilt text or the error key
    } const cases[] = {
        {-44, 3, 15, "0044-03-15 BC"},        // a negative year: absolute year and " BC", length 13
        {5, 1, 2, "0005-01-02"},              // zero-padded fields
        {2024, 2, 29, "2024-02-29"},          // the plain form
        {-9999, 12, 31, "9999-12-31 BC"},     // four-digit BC
        {0, 0, 0, "0000-00-00"},              // no range check
        {10000, 1, 1, "10000-01-01"},         // a year after 9999 in five digits (once NumToStrConvFailed)
        {32767, 12, 31, "32767-12-31"},       // the largest year of the structure
        {-32768, 1, 1, "32768-01-01 BC"},     // the widest text: 14 characters
        {2024, 100, 1, "NumToStrConvFailed"}, // a month beyond two
    };
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_TYPE_DATE);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Expected);
        VUDCharDateType holder(*metadata);
        TDWDate* value = reinterpret_cast<TDWDate*>(holder.GetBuffer());
        *value = TDWDate{static_cast<std::int16_t>(c.Year), static_cast<std::uint16_t>(c.Month),
                         static_cast<std::uint16_t>(c.Day)};
        std::string outcome = ErrorOf([&] { holder.RefreshCharBuffer(); });
        if (outcome.empty())
        {
            outcome = Text(holder);
            EXPECT_EQ('\0', holder.GetCharBuffer()[holder.GetCharBufferLength()]);
        }
        EXPECT_EQ(c.Expected, outcome);
    }
}

TEST_F(TextBackedValues, TimestampRebuilds)
{
    struct Case
    {
        int Year, Month, Day, Hour, Minute, Second;
        std::uint32_t Fraction;
        const char* Expected; // the rebuilt text or the error key
    } const cases[] = {
        {2024, 2, 29, 13, 45, 7, 500000000, "2024-02-29 13:45:07.500000"},  // .5: six digits, trailing zeros
        {2024, 2, 29, 13, 45, 7, 0, "2024-02-29 13:45:07"},                 // no fraction: no point
        {2024, 2, 29, 13, 45, 7, 999, "2024-02-29 13:45:07.000000"},        // below a microsecond, yet a point
        {2024, 2, 29, 13, 45, 7, 123456789, "2024-02-29 13:45:07.123456"},  // nanoseconds cut to microseconds
        {-44, 3, 15, 10, 0, 0, 0, "0044-03-15 10:00:00 BC"},                // BC after the seconds
        {-44, 3, 15, 10, 0, 0, 250000000, "0044-03-15 10:00:00.250000 BC"}, // BC after the fraction: 29 bytes
        {12345, 6, 7, 1, 2, 3, 4000, "12345-06-07 01:02:03.000004"},        // five year digits move the rest on
        {-32768, 1, 1, 0, 0, 0, 1000, "32768-01-01 00:00:00.000001 BC"},    // the widest text: 30 bytes
        {1900, 1, 1, 100, 0, 0, 0, "NumToStrConvFailed"},                   // an hour beyond two digits
        {1900, 1, 1, 0, 0, 0, 1000000000, "NumToStrConvFailed"},            // a fraction beyond six digits
    };
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_TYPE_TIMESTAMP);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Expected);
        VUDCharTimestampType holder(*metadata);
        TDWTimestamp* value = reinterpret_cast<TDWTimestamp*>(holder.GetBuffer());
        value->Year = static_cast<std::int16_t>(c.Year);
        value->Month = static_cast<std::uint16_t>(c.Month);
        value->Day = static_cast<std::uint16_t>(c.Day);
        value->Hour = static_cast<std::uint16_t>(c.Hour);
        value->Minute = static_cast<std::uint16_t>(c.Minute);
        value->Second = static_cast<std::uint16_t>(c.Second);
        value->Fraction = c.Fraction;
        std::string outcome = ErrorOf([&] { holder.RefreshCharBuffer(); });
        if (outcome.empty())
        {
            outcome = Text(holder);
            EXPECT_EQ('\0', holder.GetCharBuffer()[holder.GetCharBufferLength()]);
        }
        EXPECT_EQ(c.Expected, outcome);
    }
}

// The server's text parses into the typed value; read back as text, the rebuilt text has the service's form.
TEST_F(TextBackedValues, DateAndTimestampTextsRoundTrip)
{
    struct Case
    {
        short SqlType;
        const char* Text;
        const char* Rebuilt; // or the error key
    } const cases[] = {
        {SQL_TYPE_DATE, "0044-03-15 BC", "0044-03-15 BC"},
        {SQL_TYPE_DATE, "2024-02-29", "2024-02-29"},
        {SQL_TYPE_DATE, "2024-2-29", "InvalidDateFormat"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29 13:45:07.5+05:30", "2024-02-29 13:45:07.500000"}, // zone dropped
        {SQL_TYPE_TIMESTAMP, "0044-03-15 10:00:00 BC", "0044-03-15 10:00:00 BC"},
        {SQL_TYPE_TIMESTAMP, "2024-02-29", "InvalidTimestampFormat"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        AutoPtr<SqlTypeMetadata> metadata = Metadata(c.SqlType);
        std::unique_ptr<DSCharBaseDataType> holder;
        if (SQL_TYPE_DATE == c.SqlType)
            holder = std::make_unique<VUDCharDateType>(*metadata);
        else
            holder = std::make_unique<VUDCharTimestampType>(*metadata);
        const std::string text(c.Text);
        std::unique_ptr<char[]> cell = ExactCopy(text);
        holder->AttachCharBuffer(cell.get(), static_cast<std::uint32_t>(text.size()));
        std::string outcome = ErrorOf([&] { (void)holder->GetBuffer(); });
        if (outcome.empty())
        {
            holder->RefreshCharBuffer();
            outcome = Text(*holder);
        }
        else
        {
            EXPECT_TRUE(holder->IsCharBufferChanged()) << "a failed parse keeps the text newer";
        }
        EXPECT_EQ(c.Rebuilt, outcome);
        EXPECT_EQ(text, std::string(cell.get(), text.size()));
    }
}

TEST_F(TextBackedValues, ServiceDoubles)
{
    struct Case
    {
        const char* Text;
        double Expected;
    } const cases[] = {
        {"1.79769313486232e+308", std::numeric_limits<double>::max()},      // the service's largest double, exactly
        {"-1.79769313486232e+308", -std::numeric_limits<double>::max()},    // and its negative
        {"1.79769313486232E+308", std::numeric_limits<double>::infinity()}, // any other spelling overflows
        {"+1.79769313486232e+308", std::numeric_limits<double>::infinity()},
        {"--1.79769313486232e+308", 0.0}, // no number: the parser refuses it
        {"1.5", 1.5},
        {"-0.25", -0.25},
        {"Infinity", std::numeric_limits<double>::infinity()},
    };
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DOUBLE);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        VUDCharDoubleType holder(*metadata);
        const std::string text(c.Text);
        std::unique_ptr<char[]> cell = ExactCopy(text);
        holder.AttachCharBuffer(cell.get(), static_cast<std::uint32_t>(text.size()));
        double value = 0.0;
        const std::string error = ErrorOf([&] { value = *reinterpret_cast<double*>(holder.GetBuffer()); });
        EXPECT_EQ(c.Expected == 0.0 ? std::string("StrToNumConvFailed") : std::string(), error);
        EXPECT_EQ(c.Expected, value);
    }
}

TEST_F(TextBackedValues, MoneyAndNumericTexts)
{
    struct Case
    {
        short DataSourceType;
        const char* Text;
        const char* Expected; // the value's text or the error key
    } const cases[] = {
        {790, "-$1,234.56", "-1234.56"},               // money: the currency rules
        {790, "($12.00)", "-12.00"},                   // parentheses
        {790, "1.234,56 EUR", "1234.56"},              // a comma before the cents
        {790, "1234.56", "1234.56"},                   // already rewritten under MoneyAsDecimal
        {1700, "-1234.56", "-1234.56"},                // numeric: the plain parser
        {1700, "-$1,234.56", "TDWNumericStringError"}, // which knows no currency
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DECIMAL);
        metadata->SetDataSourceType(c.DataSourceType);
        VUDCharExactNumericType holder(*metadata);
        const std::string text(c.Text);
        std::unique_ptr<char[]> cell = ExactCopy(text);
        holder.AttachCharBuffer(cell.get(), static_cast<std::uint32_t>(text.size()));
        std::string outcome;
        const std::string error =
            ErrorOf([&] { outcome = reinterpret_cast<TDWExactNumericType*>(holder.GetBuffer())->ToString(true); });
        EXPECT_EQ(c.Expected, error.empty() ? outcome : error);
        EXPECT_EQ(text, std::string(cell.get(), text.size())) << "the attached text stays as it came";
    }
}

// A holder that reads one cell after another (as a result column's does) parses each text into a new value: the
// invalid mark of a text of more than 134 digits never reaches the next cell's 68-byte image.
TEST_F(TextBackedValues, AnExactHolderKeepsNothingOfAnEarlierText)
{
    for (short dataSourceType : {1700, 790})
    {
        SCOPED_TRACE(dataSourceType);
        AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DECIMAL);
        metadata->SetDataSourceType(dataSourceType);
        VUDCharExactNumericType holder(*metadata);
        const auto read = [&](const std::string& in_text)
        {
            std::unique_ptr<char[]> cell = ExactCopy(in_text);
            holder.AttachCharBuffer(cell.get(), static_cast<std::uint32_t>(in_text.size()));
            std::string outcome;
            const std::string error = ErrorOf(
                [&]
                {
                    const unsigned char* image = holder.GetBuffer();
                    outcome = reinterpret_cast<const TDWExactNumericType*>(image)->ToString(true) +
                              " invalid=" + std::to_string(image[65]);
                });
            return error.empty() ? outcome : error;
        };
        EXPECT_EQ("1.25 invalid=0", read("1.25"));
        if (1700 == dataSourceType)
        {
            EXPECT_EQ("TDWNumericOutOfRangeError", read(std::string(140, '7')));
            EXPECT_EQ("TDWNumericStringError", read("NaN"));
        }
        else
        {
            EXPECT_EQ("TDWNumericStringError", read("$x"));
        }
        EXPECT_EQ("-2.25 invalid=0", read("-2.25"));
    }
}

// Result cells: date and timestamp infinities are replaced only when the whole text is the exact word.
TEST_F(TextBackedValues, InfinityCells)
{
    struct Case
    {
        TDWType ColumnType;
        const char* Text;
        const char* Attached; // the text the holder gets
    } const cases[] = {
        {TDW_SQL_TYPE_DATE, "infinity", "9999-12-31"},
        {TDW_SQL_TYPE_DATE, "-infinity", "9999-01-01 BC"},
        {TDW_SQL_TYPE_TIMESTAMP, "infinity", "9999-12-31 23:59:59"},
        {TDW_SQL_TYPE_TIMESTAMP, "-infinity", "9999-01-01 00:00:00 BC"},
        {TDW_SQL_TYPE_DATE, "Infinity", "Infinity"},        // case-sensitive
        {TDW_SQL_TYPE_DATE, "INFINITY", "INFINITY"},        // the word in capitals passes unchanged
        {TDW_SQL_TYPE_DATE, "infinity ", "infinity "},      // the whole text
        {TDW_SQL_TYPE_TIMESTAMP, "infinit", "infinit"},     // a prefix is no match
        {TDW_SQL_TYPE_TIMESTAMP, "+infinity", "+infinity"}, // nor another sign
        {TDW_SQL_DOUBLE, "-infinity", "-infinity"},         // only dates and timestamps
        {TDW_SQL_TYPE_TIME, "infinity", "infinity"},        // times have no infinity
    };
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_TYPE_TIMESTAMP);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        const std::string text(c.Text);
        std::unique_ptr<char[]> cell = ExactCopy(text);
        VUDCharTimestampType holder(*metadata);
        VUDServerTextCell::Attach(holder, c.ColumnType, cell.get(), static_cast<std::uint32_t>(text.size()), false);
        EXPECT_EQ(c.Attached, Text(holder));
        EXPECT_TRUE(holder.IsCharBufferChanged());
        EXPECT_EQ(text, std::string(cell.get(), text.size()));
    }
}

// The replacement texts parse: the last and the first values the service's calendar holds.
TEST_F(TextBackedValues, InfinitiesParse)
{
    AutoPtr<SqlTypeMetadata> dateMetadata = Metadata(SQL_TYPE_DATE);
    char negative[] = "-infinity";
    VUDCharDateType date(*dateMetadata);
    VUDServerTextCell::Attach(date, TDW_SQL_TYPE_DATE, negative, 9, false);
    const TDWDate first = *reinterpret_cast<TDWDate*>(date.GetBuffer());
    EXPECT_EQ(-9999, first.Year);
    EXPECT_EQ(1, first.Month);

    AutoPtr<SqlTypeMetadata> timestampMetadata = Metadata(SQL_TYPE_TIMESTAMP);
    char positive[] = "infinity";
    VUDCharTimestampType timestamp(*timestampMetadata);
    VUDServerTextCell::Attach(timestamp, TDW_SQL_TYPE_TIMESTAMP, positive, 8, false);
    const TDWTimestamp last = *reinterpret_cast<TDWTimestamp*>(timestamp.GetBuffer());
    EXPECT_EQ(9999, last.Year);
    EXPECT_EQ(59, last.Second);
    // A rebuild after a typed read writes an owned buffer, never the driver's constant text.
    timestamp.RefreshCharBuffer();
    EXPECT_EQ("9999-12-31 23:59:59", Text(timestamp));
    std::uint32_t length = 8;
    EXPECT_STREQ("9999-12-31 23:59:59", VUDServerTextCell::ReplaceInfinity(TDW_SQL_TYPE_TIMESTAMP, positive, length));
}

// Under MoneyAsDecimal the cell's own text is rewritten in place and the holder gets the decimal text.
TEST_F(TextBackedValues, MoneyCellsRewrittenInPlace)
{
    struct Case
    {
        const char* Text;
        bool Rewrite;         // MoneyAsDecimal on a money column
        const char* Attached; // the holder's text
        const char* Value;    // the typed value's text
    } const cases[] = {
        {"$1,234.56", true, "1234.56", "1234.56"},
        {"-$1,234.56", true, "-1234.56", "-1234.56"},
        {"($5.00)", true, "-5.00", "-5.00"},
        {"$1,234.56", false, "$1,234.56", "1234.56"}, // off: the server's text as it came, parsed as money
    };
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_DECIMAL);
    metadata->SetDataSourceType(790);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        const std::string text(c.Text);
        std::unique_ptr<char[]> cell = ExactCopy(text);
        VUDCharExactNumericType holder(*metadata);
        VUDServerTextCell::Attach(holder, TDW_SQL_DECIMAL, cell.get(), static_cast<std::uint32_t>(text.size()),
                                  c.Rewrite);
        EXPECT_EQ(c.Attached, Text(holder));
        EXPECT_EQ(cell.get(), holder.GetCharBuffer()) << "no copy: the cell's own bytes";
        EXPECT_EQ(c.Value, reinterpret_cast<TDWExactNumericType*>(holder.GetBuffer())->ToString(true));
    }
}
} // namespace text_backed_test
