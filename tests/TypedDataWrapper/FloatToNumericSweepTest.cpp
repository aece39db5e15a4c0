// The conversion library's C FLOAT and C DOUBLE parameters into NUMERIC and DECIMAL over every amount of four digits
// and up to four places: the decimal the application wrote reaches the target, exact or rounded half away from zero at
// the target scale (the driver's own delivery sends it whole instead: WholeNumericParameter). A suite of its own,
// compiled optimised in every build: about a million conversions.
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace FloatToNumericSweepCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlOutcome;

class FloatToNumericSweep : public OvrinTest::CToSqlConversionTest
{
};

/// Every amount k / 10^s (k from -9,999 to 9,999, s from 0 to 4) as the application writes it, read as the nearest
/// DOUBLE and FLOAT, into NUMERIC and DECIMAL at its own scale, one more and one fewer: exact at the first two (no
/// result), rounded half away from zero at the last, with 01S07 when a digit other than 0 goes. Once the double's
/// binary expansion was cut: 8,502 of the 19,999 amounts at scale 2 came out one unit low.
TEST_F(FloatToNumericSweep, EveryAmountOfFourDigitsAndFourPlaces)
{
    long checked = 0;
    long wrongCount = 0;
    // Per C type, SQL type, source scale and target scale: the amounts that differ and the first of them.
    std::map<std::string, std::pair<long, std::string>> wrong;
    for (short cType : {SQL_C_DOUBLE, SQL_C_FLOAT})
    {
        for (short sqlType : {SQL_NUMERIC, SQL_DECIMAL})
        {
            for (int scale = 0; scale <= 5; ++scale)
            {
                AutoPtr<SqlTypeMetadata> type = MakeSqlType({sqlType, {}, ENC_INVALID, 38, static_cast<short>(scale)});
                AutoPtr<SqlData> target = MakeTarget(*type, 1);
                SqlCData source(m_cFactory, cType);
                std::string storage;
                DescribeSource({cType, std::string(SQL_C_DOUBLE == cType ? 8 : 4, '\0')}, source, storage);
                AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
                for (int s = std::max(0, scale - 1); s <= std::min(4, scale + 1); ++s)
                {
                    for (long k = -9999; k <= 9999; ++k)
                    {
                        const std::string written = OvrinTest::AmountText(k, s);
                        const char* first = written.data();
                        const char* last = written.data() + written.size();
                        if (SQL_C_DOUBLE == cType)
                        {
                            double value = 0;
                            std::from_chars(first, last, value);
                            std::memcpy(storage.data() + 3, &value, sizeof value);
                        }
                        else
                        {
                            float value = 0;
                            std::from_chars(first, last, value);
                            std::memcpy(storage.data() + 3, &value, sizeof value);
                        }
                        std::string wanted = OvrinTest::AmountText(scale > s ? k * 10 : k, scale);
                        std::string wantedResult;
                        if (scale < s)
                        {
                            // The last digit goes: half away from zero.
                            const long magnitude = k < 0 ? -k : k;
                            const long lastDigit = magnitude % 10;
                            const long kept = magnitude / 10 + (lastDigit >= 5 ? 1 : 0);
                            wanted = OvrinTest::AmountText(k < 0 ? -kept : kept, scale);
                            if (0 != lastDigit)
                                wantedResult = (lastDigit >= 5) != (k < 0) ? "01S07 up" : "01S07 down";
                        }
                        const SqlOutcome outcome = Run(*converter, source, *target);
                        ++checked;
                        if (outcome.Shown() == wanted && outcome.result == wantedResult)
                            continue;
                        ++wrongCount;
                        const std::string group = std::string(SQL_C_DOUBLE == cType ? "DOUBLE" : "FLOAT") +
                                                  (SQL_NUMERIC == sqlType ? " NUMERIC " : " DECIMAL ") +
                                                  std::to_string(s) + "->" + std::to_string(scale);
                        std::pair<long, std::string>& entry = wrong[group];
                        if (0 == entry.first++)
                            entry.second = written + ": " + outcome.Shown() + " " + outcome.result + ", wanted " +
                                           wanted + " " + wantedResult;
                    }
                }
            }
        }
    }
    // Each of the five source scales at three target scales but scale 0 at two: 14 per type pair.
    EXPECT_EQ(2L * 2 * 14 * 19999, checked);
    std::string listed;
    for (const auto& [group, entry] : wrong)
        listed += "\n  " + group + ": " + std::to_string(entry.first) + " of 19999, first " + entry.second;
    EXPECT_EQ(0, wrongCount) << "of " << checked << listed;
}
} // namespace FloatToNumericSweepCases
