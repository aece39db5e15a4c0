// The C-to-SQL converter frame with a stub functor: NULL handling, the contract checks, the requested and converted
// lengths of variable-length and fixed holders, the magnitude of a negative report and the hand-back of the last
// posted result; and the flag rule that the build context shares with the SQL-to-C builders.
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/QelCToSqlConverter.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/IConversionListener.h"

#include "AllocationCounter.h"
#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace
{
struct StubScript;
}

namespace Ovrin
{
namespace Support
{
/// A fixed-size target without a requested length of its own: the frame asks for the value's size (C XML has no
/// cell, so no family defines this pair).
template <> struct CToSqlFunctor<TDW_C_XML, TDW_SQL_SBIGINT>
{
    void operator()(const void*, long, void*, long& io_length, IConversionListener&) const;
};
} // namespace Support
} // namespace Ovrin

namespace
{
using namespace Ovrin::Support;

/// What the stub does when called; reset by each test.
struct StubScript
{
    int calls = 0;
    long seenSourceLength = -1;
    long seenLength = -1;
    std::string seenSource;
    std::uint64_t requested = 8;
    long report = 0;
    std::vector<std::function<void(IConversionListener&)>> posts;
};

StubScript g_script;

/// Requests g_script.requested bytes, records its arguments, posts the scripted results and reports g_script.report.
struct StubFunctor
{
    std::uint64_t RequestedLength(long) const { return g_script.requested; }

    void operator()(const void* in_source, long in_sourceLength, void*, long& io_length,
                    IConversionListener& in_listener) const
    {
        ++g_script.calls;
        g_script.seenSourceLength = in_sourceLength;
        g_script.seenLength = io_length;
        g_script.seenSource.assign(static_cast<const char*>(in_source), static_cast<std::size_t>(in_sourceLength));
        for (const auto& post : g_script.posts)
            post(in_listener);
        io_length = g_script.report;
    }
};

} // namespace

void Ovrin::Support::CToSqlFunctor<Ovrin::Support::TDW_C_XML, Ovrin::Support::TDW_SQL_SBIGINT>::operator()(
    const void*, long, void*, long& io_length, IConversionListener&) const
{
    ++g_script.calls;
    g_script.seenLength = io_length;
    io_length = g_script.report;
}

namespace
{
class CToSqlFrameTest : public OvrinTest::CToSqlConversionTest
{
protected:
    void SetUp() override
    {
        CToSqlConversionTest::SetUp();
        g_script = StubScript();
    }

    template <typename F = StubFunctor>
    OvrinTest::SqlOutcome RunFrame(const OvrinTest::CSource& in_source, const OvrinTest::SqlTarget& in_target,
                                   SqlData* io_target = nullptr)
    {
        AutoPtr<SqlTypeMetadata> type = MakeSqlType(in_target);
        AutoPtr<SqlData> owned;
        if (!io_target)
        {
            owned = m_dataFactory.CreateNewSqlData(*type);
            io_target = owned.Get();
        }
        SqlCData source(m_cFactory, in_source.cType);
        std::string storage;
        DescribeSource(in_source, source, storage);
        QelCToSqlConverter<F> converter{F()};
        return Run(converter, source, *io_target);
    }
};

TEST_F(CToSqlFrameTest, NullSourceGivesNullTargetWithoutCallingTheFunctor)
{
    AutoPtr<SqlTypeMetadata> type = MakeSqlType({SQL_VARCHAR, 20});
    AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
    target->SetLength(5);
    target->SetConvertedLength(77);
    const OvrinTest::SqlOutcome outcome =
        RunFrame({SQL_C_CHAR, "abc", ENC_UTF_8, -1, {}, {}, {}, true}, {}, target.Get());
    EXPECT_TRUE(outcome.isNull);
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(0, g_script.calls);
    EXPECT_EQ(5u, outcome.length) << "the lengths are not touched";
    EXPECT_EQ(77, outcome.convertedLength);
}

TEST_F(CToSqlFrameTest, VariableTargetIsSizedToTheRequestAndShrunkToTheReport)
{
    struct Case
    {
        std::uint64_t requested;
        long report;
        unsigned int length;    // the target's length afterwards
        std::int64_t converted; // its converted length
        const char* what;
    };
    const Case cases[] = {
        {10, 4, 4, 4, "a shorter value shrinks the target to the bytes written"},
        {10, 10, 10, 10, "a value of the requested length keeps it"},
        {10, -6, 6, 6, "a negative report (a cut hexadecimal value) stands for its magnitude"},
        {10, 0, 0, 0, "an empty value"},
        {0, 0, 0, 0, "nothing requested"},
        {10, 12, 10, 12, "a report beyond the request is the converted length only"},
    };
    for (const Case& c : cases)
    {
        g_script = StubScript();
        g_script.requested = c.requested;
        g_script.report = c.report;
        const OvrinTest::SqlOutcome outcome = RunFrame({SQL_C_CHAR, "hello"}, {SQL_VARCHAR, 20});
        EXPECT_FALSE(outcome.isNull) << c.what;
        EXPECT_EQ(1, g_script.calls) << c.what;
        EXPECT_EQ(static_cast<long>(c.requested), g_script.seenLength) << c.what << ": the functor sees the request";
        EXPECT_EQ(5, g_script.seenSourceLength) << c.what;
        EXPECT_EQ("hello", g_script.seenSource) << c.what << ": the source at its offset";
        EXPECT_EQ(c.length, outcome.length) << c.what;
        EXPECT_EQ(c.converted, outcome.convertedLength) << c.what;
    }
}

TEST_F(CToSqlFrameTest, FixedTargetKeepsItsSizeWhateverTheFunctorReports)
{
    for (long report : {8L, 3L, -2L, 100L})
    {
        g_script = StubScript();
        g_script.report = report;
        const OvrinTest::SqlOutcome outcome =
            RunFrame<CToSqlFunctor<TDW_C_XML, TDW_SQL_SBIGINT>>({SQL_C_BINARY, "12345678"}, {SQL_BIGINT});
        EXPECT_EQ(8, g_script.seenLength) << "the value's size is requested and offered";
        EXPECT_EQ(8u, outcome.length) << report;
        EXPECT_EQ(report < 0 ? -report : report, outcome.convertedLength) << report;
    }
}

TEST_F(CToSqlFrameTest, LastPostWinsAndBelongsToTheCaller)
{
    g_script.report = 3;
    g_script.posts = {[](IConversionListener& l) { l.Post(ConversionResult::MAKE_STRING_TRUNCATION()); },
                      [](IConversionListener& l)
                      { l.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL)); }};
    EXPECT_EQ("22003 small", RunFrame({SQL_C_CHAR, "abc"}, {SQL_VARCHAR, 20}).result);

    g_script.posts = {[](IConversionListener& l) { l.Post(ConversionResult::MAKE_STRING_TRUNCATION()); }};
    const OvrinTest::SqlOutcome warning = RunFrame({SQL_C_CHAR, "abc"}, {SQL_VARCHAR, 20});
    EXPECT_EQ("01004", warning.result) << "a warning comes back with the value in place";
    EXPECT_EQ(3u, warning.length);
    // The returned copies are deleted by the fixture (AutoPtr); LeakSanitizer checks that nothing else is kept.
}

TEST_F(CToSqlFrameTest, ContractChecksRaiseTheAssertionException)
{
    AutoPtr<SqlTypeMetadata> type = MakeSqlType({SQL_VARCHAR, 20});
    AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
    QelCToSqlConverter<StubFunctor> converter{StubFunctor()};

    SqlCData noBuffer(m_cFactory, SQL_C_CHAR);
    noBuffer.SetDataLength(3);
    OvrinTest::ThrownError error = OvrinTest::Thrown([&] { delete converter.Convert(noBuffer, *target); });
    EXPECT_EQ("runtime_error", error.type);
    EXPECT_NE(std::string::npos, error.key.find("in_source.GetBufferAtOffset()")) << error.key;

    noBuffer.SetNull(true);
    EXPECT_FALSE(OvrinTest::Thrown([&] { delete converter.Convert(noBuffer, *target); }).thrown)
        << "a NULL source needs no buffer";

    // A negative source length breaks the caller's contract: a catchable assertion, not the end of the process.
    std::string bytes = "abc";
    SqlCData negative(m_cFactory, SQL_C_CHAR);
    negative.SetBuffer(bytes.data());
    negative.SetDataLength(-1);
    error = OvrinTest::Thrown([&] { delete converter.Convert(negative, *target); });
    EXPECT_EQ("runtime_error", error.type);
    EXPECT_NE(std::string::npos, error.key.find("in_source.GetDataLength() >= 0")) << error.key;
    EXPECT_EQ(0, g_script.calls);

    // A holder over a buffer it does not own, with no buffer attached yet.
    AutoPtr<SqlTypeMetadata> attachedType = MakeSqlType({SQL_VARCHAR, 20});
    attachedType->SetBufferOwnership(TDW_BUFFER_ATTACHED);
    AutoPtr<SqlData> attached = m_dataFactory.CreateNewSqlData(*attachedType);
    error = OvrinTest::Thrown([&] { delete converter.Convert(negative, *attached); });
    EXPECT_NE(std::string::npos, error.key.find("in_target.GetBuffer()")) << error.key;
    // A NULL needs no buffer on either side: the target, a parameter's holder of size 0, becomes NULL.
    attached->SetNull(false);
    EXPECT_FALSE(OvrinTest::Thrown([&] { delete converter.Convert(noBuffer, *attached); }).thrown)
        << "a NULL target needs no buffer";
    EXPECT_TRUE(attached->IsNull());
}

TEST_F(CToSqlFrameTest, SuccessAllocatesNothing)
{
    AutoPtr<SqlTypeMetadata> type = MakeSqlType({SQL_VARCHAR, 20});
    AutoPtr<SqlData> target = m_dataFactory.CreateNewSqlData(*type);
    std::string bytes = "abcdef";
    SqlCData source(m_cFactory, SQL_C_CHAR);
    source.SetBuffer(bytes.data());
    source.SetDataLength(6);
    QelCToSqlConverter<StubFunctor> converter{StubFunctor()};
    g_script.requested = 6;
    g_script.report = 6;
    delete converter.Convert(source, *target); // the holder grows once
    const OvrinTest::AllocationCount count;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(nullptr, converter.Convert(source, *target));
    EXPECT_EQ(0u, count.Allocations());
}

/// Receives two captured options after the listener, as the numeric text functors do, through the polymorphic base.
struct FlagsFunctor final : CToSqlFunctorHelper<FlagsFunctor, TDW_C_CHAR, TDW_SQL_VARCHAR>
{
    std::uint64_t RequestedLength(long) const { return 2; }
    std::tuple<bool, bool> GetExtraArguments() const { return {true, false}; }

    void Convert(const void*, long, void*, long&, IConversionListener&) override { ++g_script.calls; }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener, bool in_first, bool in_second)
    {
        CToSqlFunctorHelper::operator()(in_source, in_sourceLength, io_target, io_length, in_listener);
        static_cast<char*>(io_target)[0] = in_first ? 'T' : 'F';
        static_cast<char*>(io_target)[1] = in_second ? 'T' : 'F';
    }
};

TEST_F(CToSqlFrameTest, CapturedOptionsFollowTheListener)
{
    const OvrinTest::SqlOutcome outcome = RunFrame<FlagsFunctor>({SQL_C_CHAR, "x"}, {SQL_VARCHAR, 20});
    EXPECT_EQ("TF", outcome.value);
    EXPECT_EQ(1, g_script.calls) << "the helper dispatches to the functor's conversion";
}

/// Answers every flag with a fixed value and counts the questions.
struct CountingFlags : OvrinTest::FixedConversionFlags
{
    using FixedConversionFlags::FixedConversionFlags;
    bool IsKeepTimestampZeroFraction() const override
    {
        ++asked;
        return answer;
    }
    mutable int asked = 0;
};

TEST_F(CToSqlFrameTest, OptionsFollowTheSharedFlagRule)
{
    CountingFlags metadataTrue(true);
    CountingFlags builderFalse(false);
    SqlCTypeMetadata cType(SQL_C_TYPE_TIMESTAMP);
    AutoPtr<SqlTypeMetadata> noSource = MakeSqlType({SQL_VARCHAR, 30});
    EXPECT_FALSE(
        CToSqlBuildContext(cType, *noSource, nullptr).GetOption(&IConversionFlagsSource::IsKeepTimestampZeroFraction))
        << "neither source: false";
    EXPECT_TRUE(CToSqlBuildContext(cType, *noSource, &metadataTrue)
                    .GetOption(&IConversionFlagsSource::IsKeepTimestampZeroFraction))
        << "the builder's source alone";

    m_sqlFactory.AssociateConversionFlagsSource(metadataTrue);
    AutoPtr<SqlTypeMetadata> withSource = MakeSqlType({SQL_VARCHAR, 30});
    EXPECT_TRUE(
        CToSqlBuildContext(cType, *withSource, nullptr).GetOption(&IConversionFlagsSource::IsKeepTimestampZeroFraction))
        << "the SQL description's source alone";
    const int before = metadataTrue.asked;
    EXPECT_FALSE(CToSqlBuildContext(cType, *withSource, &builderFalse)
                     .GetOption(&IConversionFlagsSource::IsKeepTimestampZeroFraction))
        << "the builder's source replaces the description's answer";
    EXPECT_EQ(before + 1, metadataTrue.asked) << "the description's source is asked all the same";
}
} // namespace
