// The SQL-to-C table as the factory fills it: the character, binary, bit and GUID rows, the numeric rows and the
// date-time and interval rows hold exactly the cells of the matrix with the builder the matrix names (887 in all), no
// other row holds a cell, the named gaps stay empty, and every filled cell builds a working converter.
#include "Support/Exceptions/InvalidTypeConversionException.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/Conversions/SqlToCConverterMatrix.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/MultiRowsConversionListener.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace Ovrin
{
namespace Support
{
AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                                    IConversionFlagsSource* in_flags);
} // namespace Support
} // namespace Ovrin

namespace
{
using namespace Ovrin::Support;

/// The rows of the character, binary, bit and GUID family.
bool IsCharacterFamilyRow(int in_source)
{
    return (in_source >= TDW_SQL_CHAR && in_source <= TDW_SQL_LONGVARBINARY) || TDW_SQL_GUID == in_source;
}

/// The rows of the date-time and interval family.
bool IsDateTimeFamilyRow(int in_source)
{
    return in_source >= TDW_SQL_TYPE_DATE && in_source <= TDW_SQL_INTERVAL_YEAR_TO_MONTH;
}

/// The rows of the numeric family: NUMERIC, DECIMAL, the eight integer types, REAL, FLOAT, DOUBLE.
bool IsNumericFamilyRow(int in_source)
{
    return in_source >= TDW_SQL_NUMERIC && in_source <= TDW_SQL_DOUBLE;
}

/// The rows these tests hold to the matrix.
bool IsFamilyRow(int in_source)
{
    return IsCharacterFamilyRow(in_source) || IsNumericFamilyRow(in_source) || IsDateTimeFamilyRow(in_source);
}

class SqlToCTableTest : public OvrinTest::SqlToCConversionTest
{
};

TEST_F(SqlToCTableTest, FamilyRowsHoldTheMatrixCells)
{
    std::map<SqlToCBuilderFunc, int> uses;
    int familyCells = 0;
    int numericCells = 0;
    int dateTimeCells = 0;
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        for (int c = 0; c < TDW_TYPE_COUNT; ++c)
        {
            const SqlToCBuilderFunc builder =
                m_factory.GetSqlToCBuilder(static_cast<TDWType>(s), static_cast<TDWType>(c));
            const SqlToCCell cell = SQL_TO_C_MATRIX.cells[s][c];
            if (!IsFamilyRow(s))
            {
                EXPECT_EQ(nullptr, builder) << s << "/" << c;
                continue;
            }
            numericCells += IsNumericFamilyRow(s) && builder ? 1 : 0;
            dateTimeCells += IsDateTimeFamilyRow(s) && builder ? 1 : 0;
            EXPECT_EQ(SQL_TO_C_EMPTY != cell, nullptr != builder) << s << "/" << c;
            if (SQL_TO_C_CHARACTER_BUILDER == cell)
            {
                EXPECT_EQ(&SqlToCIdentCharCvtBuilder, builder) << s << "/" << c;
            }
            if (builder)
            {
                ++familyCells;
                ++uses[builder];
            }
        }
    }
    EXPECT_EQ(402, numericCells);
    EXPECT_EQ(235, dateTimeCells);
    EXPECT_EQ(887, familyCells);
    // A distinct builder per default cell; only the character builder serves several cells.
    for (const auto& [builder, count] : uses)
        EXPECT_EQ(builder == &SqlToCIdentCharCvtBuilder ? 12 : 1, count);
}

TEST_F(SqlToCTableTest, NamedGapsStayEmpty)
{
    // clang-format off
    const struct
    {
        TDWType source;
        TDWType target;
    } gaps[] = {
        {TDW_SQL_VARCHAR, TDW_C_LONG},                       // C LONG only from CHAR and LONGVARCHAR
        {TDW_SQL_WCHAR, TDW_C_LONG},
        {TDW_SQL_WVARCHAR, TDW_C_LONG},
        {TDW_SQL_WLONGVARCHAR, TDW_C_LONG},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_MINUTE_TO_SECOND}, // the one gap of the numeric rows
        {TDW_SQL_INTERVAL_MINUTE, TDW_C_TINYINT},            // the one gap of the single-field interval rows
        {TDW_SQL_BINARY, TDW_C_SLONG},                       // binary sources reach text and BINARY only
        {TDW_SQL_VARBINARY, TDW_C_GUID},
        {TDW_SQL_BIT, TDW_C_TYPE_DATE},                      // BIT reaches no date-time or GUID type
        {TDW_SQL_BIT, TDW_C_GUID},
        {TDW_SQL_GUID, TDW_C_NUMERIC},                       // GUID reaches CHAR, WCHAR, BINARY and GUID only
        {TDW_SQL_CHAR, TDW_C_DEFAULT},                       // DEFAULT is resolved before the look-up
        {TDW_SQL_CHAR, TDW_C_XML},
        {TDW_SQL_WCHAR, TDW_C_CUSTOM},                       // only a custom hook serves CUSTOM
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_TIME},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_DATE},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_SLONG},
        {TDW_SQL_INTERVAL_MONTH, TDW_C_INTERVAL_DAY},
        {TDW_SQL_INTERVAL_DAY, TDW_C_BIT},                   // intervals reach no BIT, FLOAT or DOUBLE
        {TDW_SQL_INTERVAL_SECOND, TDW_C_DOUBLE},
        {TDW_SQL_INTERVAL_YEAR, TDW_C_FLOAT},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_SLONG},               // date-time values reach no number
        {TDW_SQL_TYPE_TIME, TDW_C_INTERVAL_SECOND},
    };
    // clang-format on
    for (const auto& gap : gaps)
    {
        EXPECT_EQ(SQL_TO_C_EMPTY, SQL_TO_C_MATRIX.cells[gap.source][gap.target]) << gap.source << "/" << gap.target;
        EXPECT_EQ(nullptr, m_factory.GetSqlToCBuilder(gap.source, gap.target)) << gap.source << "/" << gap.target;
    }
    for (int c = 0; c < TDW_TYPE_COUNT; ++c)
    {
        EXPECT_EQ(nullptr, m_factory.GetSqlToCBuilder(TDW_SQL_NOTYPE, static_cast<TDWType>(c))) << c;
        EXPECT_EQ(nullptr, m_factory.GetSqlToCBuilder(TDW_SQL_CUSTOM, static_cast<TDWType>(c))) << c;
    }
    // Through the factory a gap is the unsupported-pair error.
    const OvrinTest::ThrownError error = OvrinTest::Thrown([&] { Convert(SQL_VARBINARY, "ab", SQL_C_SLONG); });
    EXPECT_EQ("DataConvAlgorithmNotSupported", error.key);
}

/// Every filled cell of the family's rows builds a converter that converts a value without a buffer (only the length
/// is reported) and a NULL value (the target becomes NULL).
TEST_F(SqlToCTableTest, EveryCellConverts)
{
    int converted = 0;
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        if (!IsFamilyRow(s))
            continue;
        const TDWType sourceType = static_cast<TDWType>(s);
        AutoPtr<SqlTypeMetadata> sourceMetadata = m_sqlFactory.CreateNewSqlTypeMetadata(
            OvrinTest::SqlTypeCode(sourceType), IsUnsignedIntegerSqlType(sourceType));
        ASSERT_EQ(sourceType, sourceMetadata->GetTDWType());
        AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(*sourceMetadata);
        // Zero bytes are a valid value of every fixed-size source (the numeric zero, midnight of no date).
        const bool fixedSize = TDW_SQL_GUID == s || IsNumericFamilyRow(s) || IsDateTimeFamilyRow(s);
        const std::string value = fixedSize                            ? std::string(68, '\0')
                                  : IsWideCharacterSqlType(sourceType) ? std::string("1\0", 2)
                                                                       : std::string("1");
        source->SetLength(static_cast<unsigned int>(value.size()));
        std::memcpy(source->GetBuffer(), value.data(), std::min<std::size_t>(value.size(), source->GetLength()));
        for (int c = 0; c <= TDW_LAST_C_TYPE; ++c)
        {
            if (SQL_TO_C_EMPTY == SQL_TO_C_MATRIX.cells[s][c])
                continue;
            const TDWType targetType = static_cast<TDWType>(c);
            SqlCData target(m_cFactory, TypeConversionInfo::GetSqlTypeForTDWType(targetType));
            target.GetMetadata()->SetTDWType(targetType); // C TINYINT, SHORT and LONG have no code of their own
            target.GetMetadata()->SetOctetLength(64);
            target.SetBufferValid(false);
            source->SetNull(false);
            AutoPtr<ISqlToCConverter> converter = m_factory.CreateNewSqlToCConverter(*source, target, &m_listener);
            ASSERT_TRUE(converter) << s << "/" << c;
            AutoPtr<ConversionResult> result(converter->Convert(*source, target));
            EXPECT_FALSE(target.IsNull()) << s << "/" << c;
            source->SetNull(true);
            EXPECT_EQ(nullptr, converter->Convert(*source, target)) << s << "/" << c;
            EXPECT_TRUE(target.IsNull()) << s << "/" << c;
            ++converted;
        }
    }
    EXPECT_EQ(887, converted);
}

/// The thirteen interval types by the thirteen C interval types: the 109 pairs within a family convert, the 60 across
/// the families are refused by the factory; the other targets without a cell too.
TEST_F(SqlToCTableTest, IntervalMatrix)
{
    int converted = 0;
    int refused = 0;
    for (const IntervalKindTraits& source : INTERVAL_KINDS)
    {
        for (int c = 0; c <= TDW_C_GUID; ++c) // the C types with an ODBC code
        {
            const TDWType target = static_cast<TDWType>(c);
            const IntervalKindTraits* targetKind = GetIntervalKindForTDWType(target);
            const bool isIntervalTarget = nullptr != targetKind;
            const bool sameFamily =
                isIntervalTarget &&
                (TDW_SQL_INTERVAL_MONTH == source.sqlType || TDW_SQL_INTERVAL_YEAR == source.sqlType ||
                 TDW_SQL_INTERVAL_YEAR_TO_MONTH == source.sqlType) ==
                    (TDW_C_INTERVAL_MONTH == target || TDW_C_INTERVAL_YEAR == target ||
                     TDW_C_INTERVAL_YEAR_TO_MONTH == target);
            if ((SQL_TO_C_EMPTY != SQL_TO_C_MATRIX.cells[source.sqlType][c] && !isIntervalTarget) ||
                TDW_C_DEFAULT == target)
                continue;
            AutoPtr<SqlTypeMetadata> sourceMetadata = m_sqlFactory.CreateNewSqlTypeMetadata(source.odbcCode);
            AutoPtr<SqlData> value = m_dataFactory.CreateNewSqlData(*sourceMetadata);
            SqlCData targetData(m_cFactory, TypeConversionInfo::GetSqlTypeForTDWType(target));
            targetData.GetMetadata()->SetTDWType(target);
            targetData.SetBufferValid(false);
            if (sameFamily)
            {
                AutoPtr<ISqlToCConverter> converter =
                    m_factory.CreateNewSqlToCConverter(*value, targetData, &m_listener);
                AutoPtr<ConversionResult> result(converter->Convert(*value, targetData));
                EXPECT_EQ(28, targetData.GetLength()) << source.sqlType << "/" << c;
                ++converted;
            }
            else
            {
                EXPECT_THROW(m_factory.CreateNewSqlToCConverter(*value, targetData, &m_listener),
                             InvalidTypeConversionException)
                    << source.sqlType << "/" << c;
                refused += isIntervalTarget ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(109, converted);
    EXPECT_EQ(60, refused);
}
/// The bulk column converter calls the same functors once per row: a polymorphic one and one with a literal parser
/// (copied into the converter before its first row).
TEST_F(SqlToCTableTest, BulkLoopCallsTheSameFunctors)
{
    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_VARCHAR);
    AutoPtr<SqlCTypeMetadata> slongType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_SLONG);
    AutoPtr<SqlCTypeMetadata> dayType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_INTERVAL_DAY);
    typedef SqlToCFunctor<TDW_SQL_VARCHAR, TDW_C_SLONG> SLongFunctor;
    typedef SqlToCFunctor<TDW_SQL_VARCHAR, TDW_C_INTERVAL_DAY> DayFunctor;
    SqlToCBulkConverter<SLongFunctor> slongs(
        MakeSqlToCFunctor<SLongFunctor>(SqlToCBuildContext(*sourceType, *slongType, nullptr)));
    SqlToCBulkConverter<DayFunctor> days(
        MakeSqlToCFunctor<DayFunctor>(SqlToCBuildContext(*sourceType, *dayType, nullptr)));

    const DataLengthColumn rows[] = {{"42", 2}, {nullptr, COLUMN_SEGMENT_NULL_LENGTH}, {"4x", 2}, {" -7 ", 4}};
    DataLengthColumnSegment segment{};
    segment.kind = COLUMN_SEGMENT_DATA_LENGTH;
    segment.rowCount = 4;
    segment.columns = rows;
    unsigned long counter = 1;
    MultiRowsConversionListener listener(1, counter, m_listener);
    std::int32_t values[4] = {};
    long lengths[4] = {};
    EXPECT_EQ(4, slongs.Convert(segment, values, 4, 4, lengths, sizeof(long), listener));
    EXPECT_EQ(42, values[0]);
    EXPECT_EQ(-7, values[3]);
    EXPECT_EQ((std::vector<long>{4, -1, 4, 4}), std::vector<long>(lengths, lengths + 4));
    EXPECT_EQ((std::set<std::uint64_t>{3}), listener.GetErrorRows()); // "4x"

    const DataLengthColumn literals[] = {{"INTERVAL '5' DAY", 16}, {"6", 1}, {"INTERVAL -'7' DAY", 17}};
    segment.rowCount = 3;
    segment.columns = literals;
    SQL_INTERVAL_STRUCT intervals[3] = {};
    EXPECT_EQ(3, days.Convert(segment, intervals, 28, 28, lengths, sizeof(long), listener));
    EXPECT_EQ(5u, intervals[0].intval.day_second.day);
    EXPECT_EQ(6u, intervals[1].intval.day_second.day);
    EXPECT_EQ(7u, intervals[2].intval.day_second.day);
    EXPECT_EQ(SQL_TRUE, intervals[2].interval_sign);
    EXPECT_EQ(28, lengths[2]);
}
} // namespace
