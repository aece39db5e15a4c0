// The frame of the SQL-to-SQL converters with a stub converter: the contract checks come before the NULL test, a
// NULL source touches nothing of the target but its NULL flag, the flag is cleared before the value is converted
// (also when the conversion then fails), and the builder reads a converter's options once, by the shared flag rule.
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

#include "SqlToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlFrameCases
{
using namespace Ovrin::Support;

/// Checks that the source is an integer; records what the target looked like when it was called, and fails.
class StubCvt final : public SqlToSqlCvt<StubCvt>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData&)
    {
        OVRIN_ASSERT(in_source.GetMetadata()->IsIntegerType());
    }

    ConversionResult* ConvertValue(SqlData&, SqlData& io_target)
    {
        ++calls;
        targetWasNull = io_target.IsNull();
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
    }

    int calls = 0;
    bool targetWasNull = true;
};

/// Answers each option with its own value and records the questions in order.
struct RecordingFlags : IConversionFlagsSource
{
    bool Ask(const char* in_name, bool in_answer) const
    {
        asked.push_back(in_name);
        return in_answer;
    }
    bool ShouldNumericToStringKeepLeadingZero() const override { return Ask("keep-leading-zero", true); }
    bool ShouldNumericToStringTruncateZero() const override { return Ask("truncate-zero", false); }
    bool IsPaddingIntervalLeadingField() const override { return Ask("pad", true); }
    bool IsKeepTimestampZeroFraction() const override { return Ask("timestamp-zero", true); }
    bool IsKeepTimeZeroFraction() const override { return Ask("time-zero", false); }
    mutable std::vector<std::string> asked;
};

/// Copies two options when it is built.
class FlagsCvt final : public SqlToSqlCvt<FlagsCvt>
{
public:
    explicit FlagsCvt(const SqlToSqlBuildContext& in_context)
        : keepLeadingZero(in_context.GetOption(&IConversionFlagsSource::ShouldNumericToStringKeepLeadingZero)),
          truncateZero(in_context.GetOption(&IConversionFlagsSource::ShouldNumericToStringTruncateZero))
    {
    }

    ConversionResult* ConvertValue(SqlData&, SqlData&) { return nullptr; }

    bool keepLeadingZero;
    bool truncateZero;
};

class SqlToSqlFrameTest : public OvrinTest::SqlToSqlConversionTest
{
};

TEST_F(SqlToSqlFrameTest, NullSourceGivesNullTargetAndNothingElse)
{
    AutoPtr<SqlTypeMetadata> integer = MakeSqlType({SQL_INTEGER});
    AutoPtr<SqlTypeMetadata> varchar = MakeSqlType({SQL_VARCHAR, 10});
    AutoPtr<SqlData> source = MakeSource(*integer, std::string(4, '\x07'), true);
    AutoPtr<SqlData> target = MakeTarget(*varchar, 5);
    std::memcpy(target->GetBuffer(), "abcde", 5);
    target->SetConvertedLength(77);
    StubCvt converter;
    const OvrinTest::SqlOutcome outcome = Run(converter, *source, *target);
    EXPECT_TRUE(outcome.isNull);
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(5u, outcome.length) << "the length stays";
    EXPECT_EQ(77, outcome.convertedLength) << "the converted length stays";
    EXPECT_EQ(0, converter.calls) << "the value is not converted";
    EXPECT_EQ("abcde", std::string(reinterpret_cast<const char*>(target->GetBuffer()), 5)) << "the bytes stay";
}

TEST_F(SqlToSqlFrameTest, ContractChecksComeBeforeTheNullTest)
{
    AutoPtr<SqlTypeMetadata> varchar = MakeSqlType({SQL_VARCHAR, 10});
    AutoPtr<SqlData> source = MakeSource(*varchar, "", true);
    AutoPtr<SqlData> target = MakeTarget(*varchar, 1);
    StubCvt converter;
    const OvrinTest::ThrownError error = OvrinTest::Thrown([&] { converter.Convert(*source, *target); });
    EXPECT_EQ("runtime_error", error.type);
    EXPECT_NE(std::string::npos, error.key.find("in_source.GetMetadata()->IsIntegerType()")) << error.key;
    EXPECT_FALSE(target->IsNull()) << "nothing done before the check";
}

TEST_F(SqlToSqlFrameTest, TargetIsNotNullBeforeTheValueIsConverted)
{
    AutoPtr<SqlTypeMetadata> integer = MakeSqlType({SQL_INTEGER});
    AutoPtr<SqlData> source = MakeSource(*integer, std::string(4, '\x07'));
    AutoPtr<SqlData> target = MakeTarget(*integer, 0);
    target->SetNull(true);
    StubCvt converter;
    const OvrinTest::SqlOutcome outcome = Run(converter, *source, *target);
    EXPECT_EQ(1, converter.calls);
    EXPECT_FALSE(converter.targetWasNull);
    EXPECT_FALSE(outcome.isNull) << "a failed conversion leaves a target that is not NULL";
    EXPECT_EQ("22003 large", outcome.result) << "the converter's own result, owned by the caller";
}

TEST_F(SqlToSqlFrameTest, BuilderReadsTheOptionsOnceInOrder)
{
    AutoPtr<SqlTypeMetadata> numeric = MakeSqlType({SQL_NUMERIC, std::nullopt, Ovrin::Support::ENC_INVALID, 10, 2});
    AutoPtr<SqlTypeMetadata> varchar = MakeSqlType({SQL_VARCHAR, 10});
    RecordingFlags flags;
    AutoPtr<ISqlToSqlConverter> built = SqlToSqlBuilder<FlagsCvt>(*numeric, *varchar, &flags);
    const FlagsCvt& converter = dynamic_cast<const FlagsCvt&>(*built);
    EXPECT_TRUE(converter.keepLeadingZero);
    EXPECT_FALSE(converter.truncateZero);
    EXPECT_EQ((std::vector<std::string>{"keep-leading-zero", "truncate-zero"}), flags.asked);

    // Later answers do not reach a converter already built; no flags source at all answers false.
    AutoPtr<ISqlToSqlConverter> unflagged = SqlToSqlBuilder<FlagsCvt>(*numeric, *varchar, nullptr);
    EXPECT_FALSE(dynamic_cast<const FlagsCvt&>(*unflagged).keepLeadingZero);
    EXPECT_EQ(2u, flags.asked.size());

    // The target description's flags source answers when the builder has none; the builder's replaces it.
    OvrinTest::FixedConversionFlags yes(true);
    m_sqlFactory.AssociateConversionFlagsSource(yes);
    AutoPtr<SqlTypeMetadata> flaggedTarget = MakeSqlType({SQL_VARCHAR, 10});
    AutoPtr<ISqlToSqlConverter> fromTarget = SqlToSqlBuilder<FlagsCvt>(*numeric, *flaggedTarget, nullptr);
    EXPECT_TRUE(dynamic_cast<const FlagsCvt&>(*fromTarget).truncateZero);
    AutoPtr<ISqlToSqlConverter> replaced = SqlToSqlBuilder<FlagsCvt>(*numeric, *flaggedTarget, &flags);
    EXPECT_FALSE(dynamic_cast<const FlagsCvt&>(*replaced).truncateZero);
}
} // namespace SqlToSqlFrameCases
