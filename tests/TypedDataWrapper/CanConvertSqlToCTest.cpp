// Conversion legality of SQL types to C types as the cursor asks it: the legal pairs over the factory's SQL-to-C
// table against the written-out list, codes outside the type maps, codes inside them without a type, and pairs
// without a builder.
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ovrin::Support;

namespace CanConvertSqlToCTestSupport
{
/// The legal C targets (TDW numbers) of each SQL row, written out from the conversion rules.
struct LegalRow
{
    std::vector<int> sqlTypes;
    std::vector<std::pair<int, int>> cRanges; // inclusive
};

const std::vector<LegalRow>& LegalRows()
{
    static const std::vector<LegalRow> rows = {
        {{39, 41}, {{0, 34}}},                                                       // CHAR, LONGVARCHAR
        {{40, 42, 43, 44}, {{0, 14}, {16, 34}}},                                     // VARCHAR and the wide types
        {{45, 49, 50, 51, 52, 53, 54, 56, 57, 58, 59, 60, 61}, {{0, 17}, {21, 33}}}, // BIT, numbers
        {{55}, {{0, 17}, {21, 28}, {30, 33}}},                                       // SINTEGER
        {{46, 47, 48}, {{0, 0}, {2, 3}}},                                            // binary
        {{62}, {{0, 0}, {2, 3}, {18, 18}, {20, 20}}},                                // TYPE_DATE
        {{63}, {{0, 0}, {2, 3}, {19, 20}}},                                          // TYPE_TIME
        {{64}, {{0, 0}, {2, 3}, {18, 20}}},                                          // TYPE_TIMESTAMP
        {{65, 69, 75}, {{0, 0}, {2, 15}, {21, 29}, {31, 31}}},                       // DAY, HOUR, SECOND
        {{72}, {{0, 0}, {2, 6}, {8, 15}, {21, 29}, {31, 31}}},                       // MINUTE
        {{66, 67, 68, 70, 71, 73}, {{0, 0}, {2, 3}, {21, 29}, {31, 31}}},            // day-time intervals of two fields
        {{74, 76}, {{0, 0}, {2, 15}, {30, 30}, {32, 33}}},                           // MONTH, YEAR
        {{77}, {{0, 0}, {2, 3}, {30, 30}, {32, 33}}},                                // YEAR_TO_MONTH
        {{78}, {{0, 0}, {2, 3}, {34, 34}}},                                          // GUID
    };
    return rows;
}

class CanConvertSqlToCTest : public ::testing::Test
{
protected:
    SqlCDataTypeUtilities m_cUtilities;
    SqlDataTypeUtilities m_sqlUtilities;
    SqlConverterFactory m_factory;
    TypeConversionInfo m_info{&m_cUtilities, &m_sqlUtilities, &m_factory};

    /// The message key and parameters of the SupportException the call throws, "none" when it returns.
    template <typename Call> static std::string ErrorOf(Call&& in_call)
    {
        try
        {
            in_call();
        }
        catch (const ErrorException& e)
        {
            ovrin_wstring key;
            e.GetMessageKeyOrText(key);
            std::string text = key.GetAsUTF8();
            for (const ovrin_wstring& parameter : e.GetMessageParams())
                text += " " + parameter.GetAsUTF8();
            return text;
        }
        catch (const std::exception& e)
        {
            return std::string("assertion ") + e.what();
        }
        return "none";
    }
};
} // namespace CanConvertSqlToCTestSupport

using namespace CanConvertSqlToCTestSupport;

namespace
{
// Every SQL row against every C target from 0 to 34 (type codes: ODBC codes alias some of them).
TEST_F(CanConvertSqlToCTest, LegalPairsMatchTheRules)
{
    std::set<int> covered;
    int legal = 0;
    for (const LegalRow& row : LegalRows())
    {
        for (int sql : row.sqlTypes)
        {
            covered.insert(sql);
            for (int c = 0; c <= 34; ++c)
            {
                bool expected = false;
                for (const auto& range : row.cRanges)
                    expected = expected || (c >= range.first && c <= range.second);
                const TDWType sqlType = static_cast<TDWType>(sql);
                const TDWType cType = static_cast<TDWType>(c);
                EXPECT_EQ(expected, m_info.CanConvert(sqlType, cType)) << "SQL " << sql << " to C " << c;
                legal += expected;
            }
        }
    }
    EXPECT_EQ(40u, covered.size()); // SQL types 39 to 78
    EXPECT_EQ(*covered.begin(), 39);
    EXPECT_EQ(*covered.rbegin(), 78);
    EXPECT_GT(legal, 0);
}

TEST_F(CanConvertSqlToCTest, CodesOutsideAndInsideTheMaps)
{
    struct Case
    {
        std::int16_t sqlType;
        std::int16_t cType;
        std::string expected; // "true", "false" or the error
    };
    const Case cases[] = {
        {-29, SQL_C_SLONG, "true"},                             // below the SQL map
        {114, SQL_C_SLONG, "true"},                             // above it
        {SQL_BINARY, SQL_C_DEFAULT, "true"},                    // the default C type always converts
        {SQL_BINARY, SQL_C_SLONG, "false"},                     // a pair without a builder
        {SQL_GUID, SQL_C_GUID, "true"},                         // a pair with one
        {0, SQL_C_CHAR, "TDWTypeNotFoundForSqlType UNKNOWN 0"}, // inside the map, no type
        {13, SQL_C_CHAR, "TDWTypeNotFoundForSqlType UNKNOWN 13"},
        {SQL_VARCHAR, 0, "TDWTypeNotFoundForCType 0 0"}, // a C code inside the map without a type
        {SQL_VARCHAR, 50, "TDWTypeNotFoundForCType 50 50"},
    };
    for (const Case& c : cases)
    {
        std::string result;
        const std::string error =
            ErrorOf([&] { result = m_info.CanConvertSqlToC(c.sqlType, c.cType) ? "true" : "false"; });
        EXPECT_EQ(c.expected, "none" == error ? result : error) << c.sqlType << " to " << c.cType;
    }
    // C codes below the map or between it and the driver range are programming errors.
    EXPECT_NE("none", ErrorOf([&] { m_info.CanConvertSqlToC(SQL_VARCHAR, -29); }));
    EXPECT_NE("none", ErrorOf([&] { m_info.CanConvertSqlToC(SQL_VARCHAR, 114); }));
    // A driver C type is the factory's decision: this factory knows none.
    EXPECT_EQ("none", ErrorOf([&] { EXPECT_FALSE(m_info.CanConvertSqlToC(SQL_VARCHAR, SQL_DRIVER_C_TYPE_BASE)); }));
}
} // namespace
