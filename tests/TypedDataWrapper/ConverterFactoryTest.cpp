// The converter factory and the frozen converter shapes: look-ups with the custom hooks and the C DEFAULT mapping,
// the unsupported-pair error, the SQL-to-C matrix, the single-value converter and the bulk column converter over
// test functors, and the functor call with its captured fields and extra argument.
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/Conversions/SqlToCConverterMatrix.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/ISqlToSqlConverter.h"
#include "TypedDataWrapper/MultiRowsConversionListener.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "BulkSegmentRunner.h"
#include "Support/SingletonWrapperT.h"
#include "TypeUtilitiesTest.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
// Test functors in cells that no family fills (the NOTYPE row lies outside the matrix).

/// Plain: copies the source bytes, reports the source length, posts truncation when they do not fit.
template <> struct SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_BINARY>
{
    // The context is read only here and the results are kept as plain values, so the functor needs
    // neither the context nor the metadata afterwards. A metadata change after the build does not
    // reach these fields.
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : targetBufferLength(in_context.GetTargetBufferLength()), sourceEncoding(in_context.GetSourceEncoding()),
          keepLeadingZero(in_context.GetOption(&IConversionFlagsSource::ShouldNumericToStringKeepLeadingZero))
    {
    }

    // io_length is both input and output: it arrives as the room in the target and leaves as the
    // reported length. Every check against the room therefore has to come before the final
    // assignment.
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener)
    {
        // The count goes up before the comparison, so the first call is number 1 and a throwAtCall
        // of 0 never matches. Throwing first leaves the target and io_length exactly as the caller
        // passed them.
        if (++calls == throwAtCall)
            throw std::runtime_error("the functor failed");
        // A null target is legal and only skips the copy. Otherwise the smaller of the two lengths
        // is copied: 6 source bytes with room for 3 copy 3.
        if (io_target)
            std::memcpy(io_target, in_source, static_cast<std::size_t>(std::min(in_sourceLength, io_length)));
        // Truncation is judged from the lengths alone, so it is posted without a target too.
        if (in_sourceLength > io_length)
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        // A source longer than 8 bytes that also exceeds the room posts two results from one call.
        // This lets the tests see which one a listener keeps.
        if (in_sourceLength > 8)
            in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE)); // the last wins
        // A source length of 5 is the trigger for a negative report, which gives the bulk loop
        // something to translate. Other lengths are reported in full, even when fewer bytes were
        // copied.
        io_length = in_sourceLength == 5 ? -7 : in_sourceLength;
    }

    std::int64_t targetBufferLength;
    EncodingType sourceEncoding;
    bool keepLeadingZero;
    // Counts each entry into the call operator, including one that throws, so tests can tell that
    // NULL values were skipped.
    int calls = 0;
    int throwAtCall = 0; // the call (from 1) that throws; 0: none
};

/// Polymorphic: derived from the helper, called without virtual dispatch.
template <>
struct SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_CHAR> final
    : SqlToCFunctorHelper<SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_CHAR>, TDW_SQL_NOTYPE, TDW_C_CHAR>
{
    // Reports twice the source length, a value no plain copy would give, so the caller can see
    // that this override ran. Neither pointer is read, which makes a null target and an empty
    // source acceptable with any length.
    void Convert(const void*, long in_sourceLength, void*, long& io_length, IConversionListener&) override
    {
        io_length = 2 * in_sourceLength;
    }
};

/// With an extra argument: the captured option comes as a further argument of the call.
template <> struct SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_WCHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : pad(in_context.GetOption(&IConversionFlagsSource::IsPaddingIntervalLeadingField))
    {
    }
    // The invoker hands this value to the call operator as its sixth argument. Having this member
    // is also what sets the functor apart from the BINARY one in the static_asserts of
    // FunctorCallShapes.
    bool GetExtraArgument() const { return pad; }
    void operator()(const void*, long, void*, long& io_length, IConversionListener&, bool in_pad)
    {
        // The reported length carries the flag out: 1 if true arrived as the extra argument, 0 if
        // false did.
        io_length = in_pad ? 1 : 0;
    }
    bool pad;
};
} // namespace Support
} // namespace Ovrin

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Thrown;

// A flags source that gives one and the same answer to all five questions, so a test can flip
// every option at once.
struct Flags : IConversionFlagsSource
{
    bool answer = false;
    mutable int queries = 0;
    // The comma operator counts the query first and then yields answer; the count is mutable
    // because the interface methods are const.
    bool ShouldNumericToStringKeepLeadingZero() const override { return ++queries, answer; }
    bool ShouldNumericToStringTruncateZero() const override { return ++queries, answer; }
    bool IsPaddingIntervalLeadingField() const override { return ++queries, answer; }
    bool IsKeepTimestampZeroFraction() const override { return ++queries, answer; }
    bool IsKeepTimeZeroFraction() const override { return ++queries, answer; }
};

class ConverterFactoryTest : public OvrinTest::TypeUtilitiesTest
{
protected:
    // Descriptions made here for SQL_VARBINARY carry ENC_UTF_8, which SingleValueConverter later
    // reads back from the functor.
    SqlTypeMetadataFactory m_sqlFactory{ENC_UTF_8, ENC_UTF_16LE};
    SqlCTypeMetadataFactory m_cFactory;
    SqlDataFactory m_dataFactory;
    OvrinTest::RecordingWarningListener m_listener;
};

// Covers the three directions, SQL to C, C to SQL and SQL to SQL. In each one the message
// parameters list the source type first and the target second.
TEST_F(ConverterFactoryTest, UnsupportedPairsNameBothTypes)
{
    SqlConverterFactory factory;
    AutoPtr<SqlTypeMetadata> binaryType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_BINARY);
    AutoPtr<SqlData> binary = m_dataFactory.CreateNewSqlData(*binaryType);
    SqlCData slong(m_cFactory, SQL_C_SLONG);
    // Thrown runs the lambda and returns what was thrown, so key, parameters and SQLSTATE can be
    // checked one by one.
    const OvrinTest::ThrownError error = Thrown([&] { factory.CreateNewSqlToCConverter(*binary, slong, &m_listener); });
    EXPECT_EQ("DataConvAlgorithmNotSupported", error.key);
    EXPECT_EQ("SQL_BINARY|SQL_C_SLONG", OvrinTest::Join(error.params));
    EXPECT_EQ("HY000", error.sqlState);

    // A DEFAULT target stands for the default C type in the look-up (SQL BINARY to C BINARY), and keeps its name in
    // the message.
    SqlCData defaultTarget(m_cFactory, SQL_C_DEFAULT);
    EXPECT_TRUE(factory.CreateNewSqlToCConverter(*binary, defaultTarget, &m_listener));
    EXPECT_EQ("SQL_BINARY|SQL_C_DEFAULT",
              OvrinTest::Join(Thrown([&]
                                     { factory.ThrowUnsupportedConversionException(*binaryType,
                                                                                   *defaultTarget.GetMetadata()); })
                                  .params));
    // Type code 0 has no default C type, so resolving the DEFAULT target fails before any pair can
    // be looked up. That is why the parameter names an argument here and not two types.
    AutoPtr<SqlTypeMetadata> unknownType = m_sqlFactory.CreateNewSqlTypeMetadata(0);
    AutoPtr<SqlData> unknown(new SqlFixedLengthType<int>(*unknownType));
    EXPECT_EQ("in_srcTDWType", Thrown([&] { factory.CreateNewSqlToCConverter(*unknown, defaultTarget, &m_listener); })
                                   .params.at(0)); // no default C type: the error passes through

    EXPECT_EQ("SQL_C_SLONG|SQL_BINARY",
              OvrinTest::Join(Thrown([&] { factory.CreateNewCToSqlConverter(slong, *binary, &m_listener); }).params));
    AutoPtr<SqlTypeMetadata> bitType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_BIT);
    AutoPtr<SqlData> bit = m_dataFactory.CreateNewSqlData(*bitType);
    EXPECT_EQ("SQL_BINARY|SQL_BIT",
              OvrinTest::Join(Thrown([&] { factory.CreateNewSqlToSqlConverter(*binary, *bit, &m_listener); }).params));
    // This pair is unsupported as well, yet the error is a runtime_error and not the conversion
    // error: the listener is checked before the look-up.
    EXPECT_EQ("runtime_error", Thrown([&] { factory.CreateNewSqlToCConverter(*binary, slong, nullptr); }).type);
    // The base factory accepts no custom C type in either direction; a derived factory has to
    // override these answers.
    EXPECT_FALSE(factory.CanConvertCustomCTypeToSql(20000, TDW_SQL_CHAR));
    EXPECT_FALSE(factory.CanConvertSqlToCustomCType(TDW_SQL_CHAR, 20000));
}

/// Answers every pair itself.
struct HookedFactory : SqlConverterFactory
{
    // Ignores source, target and listener and always returns a converter, so a success for an
    // unsupported pair can only come from this hook.
    AutoPtr<ISqlToCConverter> CreateNewCustomSqlToCConverter(const SqlData&, const SqlCData&,
                                                             IWarningListener*) override
    {
        ++hookCalls;
        return AutoPtr<ISqlToCConverter>(new QelSqlToCConverter<SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_CHAR>>({}));
    }
    // Shows whether the factory got as far as the hook, which the result alone does not tell when
    // the call throws.
    int hookCalls = 0;
};

// Uses SQL_BINARY to SQL_C_SLONG, the pair the plain factory rejects in the test above, so the
// hook must have run before the matrix look-up.
TEST_F(ConverterFactoryTest, CustomHookAnswersFirst)
{
    HookedFactory factory;
    AutoPtr<SqlTypeMetadata> binaryType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_BINARY);
    AutoPtr<SqlData> binary = m_dataFactory.CreateNewSqlData(*binaryType);
    SqlCData slong(m_cFactory, SQL_C_SLONG);
    EXPECT_TRUE(factory.CreateNewSqlToCConverter(*binary, slong, &m_listener)); // no cell, but the hook answers
    EXPECT_EQ("runtime_error", Thrown([&] { factory.CreateNewSqlToCConverter(*binary, slong, nullptr); }).type);
    EXPECT_EQ(1, factory.hookCalls); // a null listener fails before the hook
}

// Pins single cells where neighbouring types differ, then checks the whole GUID row and three
// target columns, and last compares the matrix with the builders the factory returns.
TEST_F(ConverterFactoryTest, MatrixCellsAndGaps)
{
    // The first index is the SQL source and the second the C target; swapping them would read a
    // different conversion.
    const auto cell = [](TDWType in_source, TDWType in_target) { return SQL_TO_C_MATRIX.cells[in_source][in_target]; };
    // The integer rows are not alike: SINTEGER has no cell for this interval, while SSMALLINT and
    // SBIGINT in the next lines do. Filling the integer rows by one common rule would break this.
    EXPECT_EQ(SQL_TO_C_EMPTY, cell(TDW_SQL_SINTEGER, TDW_C_INTERVAL_MINUTE_TO_SECOND));
    EXPECT_EQ(SQL_TO_C_DEFAULT_BUILDER, cell(TDW_SQL_SSMALLINT, TDW_C_INTERVAL_MINUTE_TO_SECOND));
    EXPECT_EQ(SQL_TO_C_DEFAULT_BUILDER, cell(TDW_SQL_SBIGINT, TDW_C_INTERVAL_MINUTE_TO_SECOND));
    // The character rows differ too: VARCHAR has no cell for TDW_C_LONG, but CHAR has one.
    EXPECT_EQ(SQL_TO_C_EMPTY, cell(TDW_SQL_VARCHAR, TDW_C_LONG));
    EXPECT_EQ(SQL_TO_C_DEFAULT_BUILDER, cell(TDW_SQL_CHAR, TDW_C_LONG));
    EXPECT_EQ(SQL_TO_C_EMPTY, cell(TDW_SQL_INTERVAL_MINUTE, TDW_C_TINYINT));
    // Character to character takes a builder of its own instead of the default one.
    EXPECT_EQ(SQL_TO_C_CHARACTER_BUILDER, cell(TDW_SQL_WLONGVARCHAR, TDW_C_CHAR));
    // DATE and TIME do not convert into each other, whereas a TIMESTAMP can give a TIME.
    EXPECT_EQ(SQL_TO_C_EMPTY, cell(TDW_SQL_TYPE_DATE, TDW_C_TYPE_TIME));
    EXPECT_EQ(SQL_TO_C_EMPTY, cell(TDW_SQL_TYPE_TIME, TDW_C_TYPE_DATE));
    EXPECT_EQ(SQL_TO_C_DEFAULT_BUILDER, cell(TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIME));
    EXPECT_EQ(SQL_TO_C_EMPTY, cell(TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_SLONG));
    EXPECT_EQ(SQL_TO_C_EMPTY, cell(TDW_SQL_INTERVAL_MONTH, TDW_C_INTERVAL_DAY));
    EXPECT_EQ(SQL_TO_C_DEFAULT_BUILDER, cell(TDW_SQL_BIT, TDW_C_INTERVAL_DAY_TO_SECOND));
    EXPECT_EQ(SQL_TO_C_EMPTY, cell(TDW_SQL_BIT, TDW_C_GUID));
    for (int target = 0; target < TDW_TYPE_COUNT; ++target)
    {
        // The only four targets a GUID source may have; every other cell of its row must be empty.
        const bool guidTarget =
            TDW_C_CHAR == target || TDW_C_WCHAR == target || TDW_C_BINARY == target || TDW_C_GUID == target;
        EXPECT_EQ(guidTarget, SQL_TO_C_EMPTY != cell(TDW_SQL_GUID, static_cast<TDWType>(target))) << target;
        // Here the loop index serves as the source type instead of the target. Over the full loop
        // this proves the three columns empty for every source row.
        for (TDWType never : {TDW_C_DEFAULT, TDW_C_XML, TDW_C_CUSTOM})
            EXPECT_EQ(SQL_TO_C_EMPTY, cell(static_cast<TDWType>(target), never));
    }
    // Until the families fill their rows, no cell has a builder: the factory reports them unsupported.
    SqlConverterFactory factory;
    int filled = 0;
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        for (int c = 0; c < TDW_TYPE_COUNT; ++c)
        {
            // A null result means that the factory has no builder for the pair.
            const SqlToCBuilderFunc builder =
                factory.GetSqlToCBuilder(static_cast<TDWType>(s), static_cast<TDWType>(c));
            filled += builder ? 1 : 0;
            if (builder)
            {
                // Only one direction is required: a builder needs a filled cell, but a filled cell
                // may still be without a builder.
                EXPECT_NE(SQL_TO_C_EMPTY, cell(static_cast<TDWType>(s), static_cast<TDWType>(c)));
            }
        }
    }
    // An upper bound and not an exact count, so the test holds both while rows are empty and while
    // they are being filled.
    EXPECT_LE(filled, 887);
}

// Follows one converter through its life: what is captured at build time, then truncation, two
// results, a missing buffer, a NULL source and a null pointer. The steps share source, target and
// functor, so their order matters.
TEST_F(ConverterFactoryTest, SingleValueConverter)
{
    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_VARBINARY);
    Flags flags;
    flags.answer = true;
    // The association is made after sourceType was created, and the functor built below still sees
    // the answer. It must come before the Builder call, since the option is read there.
    m_sqlFactory.AssociateConversionFlagsSource(flags);
    SqlCData target(m_cFactory, SQL_C_BINARY);
    // This is the length the functor captures. It is lowered to 3 before the conversion, so the
    // captured value and the one passed per call can be told apart.
    target.GetMetadata()->SetOctetLength(4);
    // With a null flags argument the options come from the source description.
    AutoPtr<ISqlToCConverter> converter =
        QelSqlToCDefaultBuilder<TDW_SQL_NOTYPE, TDW_C_BINARY>::Builder(*sourceType, *target.GetMetadata(), nullptr);
    // The cast is valid because this builder creates exactly this converter type. The reference
    // points into the converter, so it shows the call count of later conversions and must not
    // outlive the converter.
    auto& functor =
        static_cast<QelSqlToCConverter<SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_BINARY>>&>(*converter).GetFunctor();
    EXPECT_EQ(4, functor.targetBufferLength); // captured at build time
    EXPECT_EQ(ENC_UTF_8, functor.sourceEncoding);
    EXPECT_TRUE(functor.keepLeadingZero); // from the SQL description's flags source
    // Its answer stays false, the opposite of the associated source, so a false option proves
    // which of the two was asked.
    Flags override;
    AutoPtr<ISqlToCConverter> overridden =
        QelSqlToCDefaultBuilder<TDW_SQL_NOTYPE, TDW_C_BINARY>::Builder(*sourceType, *target.GetMetadata(), &override);
    typedef QelSqlToCConverter<SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_BINARY>> BinaryConverter;
    EXPECT_FALSE(static_cast<BinaryConverter&>(*overridden).GetFunctor().keepLeadingZero); // the flags argument wins

    AutoPtr<SqlData> source = m_dataFactory.CreateNewSqlData(*sourceType);
    source->SetLength(6);
    std::memcpy(source->GetBuffer(), "abcdef", 6);
    unsigned char buffer[8] = {};
    target.SetBuffer(buffer);
    // The value starts at buffer[1], and buffer[0] must remain zero. The offset does not reduce
    // the room: three bytes, abc, are still copied with an octet length of 3.
    target.SetOffset(1);
    target.GetMetadata()->SetOctetLength(3); // the length passed is the metadata's current buffer length
    // Convert returns a raw pointer that the caller owns, or null when nothing was posted, hence
    // the AutoPtr around it.
    AutoPtr<ConversionResult> result(converter->Convert(*source, target));
    ASSERT_TRUE(result);
    EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
    EXPECT_EQ(6, target.GetLength()); // the functor reports the full length
    EXPECT_EQ(0, std::memcmp(buffer, "\0abc", 4));
    EXPECT_FALSE(target.IsNull());

    // 9 exceeds both the room of 3 and the functor's limit of 8, so truncation is posted first and
    // out of range second.
    source->SetLength(9); // two results: the last is returned
    result.Reset(converter->Convert(*source, target));
    EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());

    target.SetBufferValid(false); // no buffer: the functor gets null and only reports the length
    // Two bytes fit into the room of 3, so no result is posted and the returned pointer is null.
    source->SetLength(2);
    std::memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(nullptr, converter->Convert(*source, target));
    EXPECT_EQ(0, buffer[1]);
    EXPECT_EQ(2, target.GetLength());

    // The functor's own counter is compared because a skipped call and a call that reports length
    // 2 would leave the same length behind.
    const int callsBefore = functor.calls;
    source->SetNull(true);
    EXPECT_EQ(nullptr, converter->Convert(*source, target));
    EXPECT_TRUE(target.IsNull());
    EXPECT_EQ(2, target.GetLength());      // kept
    EXPECT_EQ(callsBefore, functor.calls); // not called for NULL

    // The NULL mark has to be cleared first; otherwise the conversion would end before it reached
    // the buffer.
    source->SetNull(false);
    target.SetBufferValid(true);
    // A buffer marked valid but null is an error, unlike the buffer marked invalid above, which is
    // a normal request for the length only.
    target.SetBuffer(nullptr);
    EXPECT_EQ("runtime_error", Thrown([&] { converter->Convert(*source, target); }).type);
}

// Checks the two helpers that hide the differences between functors: one makes a functor from a
// build context, the other calls it, with or without the extra argument.
TEST_F(ConverterFactoryTest, FunctorCallShapes)
{
    AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_VARBINARY);
    AutoPtr<SqlCTypeMetadata> targetType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    OvrinTest::RecordingWarningListener unused;
    SingleRowConversionListener listener;

    // This functor declares no constructor that takes a context, yet it is made by the same call
    // as those that do.
    SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_CHAR> polymorphic =
        MakeSqlToCFunctor<SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_CHAR>>(
            SqlToCBuildContext(*sourceType, *targetType, nullptr));
    long length = 0;
    // The call ends in Convert, which doubles the length: 21 becomes 42. The source is never read,
    // so the empty string is enough.
    InvokeSqlToCFunctor(polymorphic, "", 21, nullptr, length, listener);
    EXPECT_EQ(42, length);

    Flags flags;
    flags.answer = true;
    SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_WCHAR> extra = MakeSqlToCFunctor<SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_WCHAR>>(
        SqlToCBuildContext(*sourceType, *targetType, &flags));
    // A length of 1 shows that the option captured as true travelled through GetExtraArgument into
    // the call.
    InvokeSqlToCFunctor(extra, "", 0, nullptr, length, listener);
    EXPECT_EQ(1, length);
    // Checked at compile time: the choice between the two call shapes depends on the functor type
    // and not on a value.
    static_assert(SqlToCFunctorWithExtraArgument<SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_WCHAR>>);
    static_assert(!SqlToCFunctorWithExtraArgument<SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_BINARY>>);
}

class BulkConverterTest : public ConverterFactoryTest
{
protected:
    typedef SqlToCBulkConverter<SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_BINARY>> Converter;

    // Both descriptions are destroyed when this returns. That is fine because the functor copied
    // what it needed in its constructor and the converter is built from the functor alone.
    Converter MakeConverter()
    {
        AutoPtr<SqlTypeMetadata> sourceType = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_VARBINARY);
        AutoPtr<SqlCTypeMetadata> targetType = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_BINARY);
        return Converter(
            SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_BINARY>(SqlToCBuildContext(*sourceType, *targetType, nullptr)));
    }
};

// One segment holds a value that fits, a NULL, the length 5 that makes the functor report a
// negative length, and a value too long for its place.
TEST_F(BulkConverterTest, RowLoop)
{
    Converter converter = MakeConverter();
    EXPECT_TRUE(converter.UsesODBCConventionsForOutputLengths());
    const DataLengthColumn rows[] = {
        {"ab", 2}, {nullptr, COLUMN_SEGMENT_NULL_LENGTH}, {"abcde", 5}, {"abcdefghij", 10}};
    DataLengthColumnSegment segment{};
    segment.kind = COLUMN_SEGMENT_DATA_LENGTH;
    segment.rowCount = 4;
    segment.columns = rows;
    // The listener refers to this variable, so the progress made by Convert can be read here.
    // Starting at 5 numbers the four rows 5 to 8.
    unsigned long counter = 5;
    MultiRowsConversionListener listener(2, counter, m_listener);
    // Each place is 4 bytes wide, the same as both the buffer length and the stride passed to
    // Convert, so the rows lie back to back.
    char data[4][4];
    std::memset(data, '.', sizeof data);
    long lengths[4] = {};
    EXPECT_EQ(4, converter.Convert(segment, data, 4, 4, lengths, sizeof(long), listener));
    EXPECT_EQ(9u, counter); // advanced once per row
    EXPECT_EQ(2, lengths[0]);
    EXPECT_EQ(-1, lengths[1]); // NULL: the functor is not called and the target is untouched
    EXPECT_EQ('.', data[1][0]);
    EXPECT_EQ(-4, lengths[2]); // a negative reported length becomes SQL_NO_TOTAL
    // The full source length is reported although only four bytes were stored.
    EXPECT_EQ(10, lengths[3]);
    EXPECT_EQ(0, std::memcmp(data[3], "abcd", 4));
    EXPECT_EQ((std::set<std::uint64_t>{7, 8}), listener.GetWarningRows()); // truncation of rows 7 and 8 (counter 5..)
    // Row 8 has 10 bytes, which exceeds both the room of 4 and the limit of 8, so it appears among
    // the warnings and the errors.
    EXPECT_EQ((std::set<std::uint64_t>{8}), listener.GetErrorRows());
    EXPECT_EQ(3, converter.GetFunctor().calls); // NULL rows do not call the functor

    // Fixed row size, no data buffer: every row still reports its length.
    const char values[3][4] = {"xy", "xyz", "x"};
    // The NULL is marked in the length column alone; the text in values[2] is ignored.
    const std::int64_t sourceLengths[3] = {2, 3, COLUMN_SEGMENT_NULL_LENGTH};
    FixedRowSizeColumnSegment fixed{};
    fixed.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
    fixed.rowCount = 3;
    fixed.data = values;
    // Must match the size of one row of values, since the converter finds row i at i times this
    // many bytes.
    fixed.dataStride = 4;
    fixed.lengths = sourceLengths;
    fixed.lengthStride = sizeof(std::int64_t);
    long fixedLengths[3] = {};
    EXPECT_EQ(3, converter.Convert(fixed, nullptr, 8, 8, fixedLengths, sizeof(long), listener));
    EXPECT_EQ(2, fixedLengths[0]);
    EXPECT_EQ(3, fixedLengths[1]);
    EXPECT_EQ(-1, fixedLengths[2]);

    // An empty segment returns 0 and must not move the row counter.
    fixed.rowCount = 0;
    const unsigned long before = counter;
    EXPECT_EQ(0, converter.Convert(fixed, nullptr, 8, 8, fixedLengths, sizeof(long), listener));
    EXPECT_EQ(before, counter);
}

// Row-wise binding: row i's value at 100 * i bytes from the first, its length word 16 * i bytes on.
TEST_F(BulkConverterTest, RowWiseStrides)
{
    Converter converter = MakeConverter();
    const DataLengthColumn rows[] = {{"ab", 2}, {nullptr, COLUMN_SEGMENT_NULL_LENGTH}, {"cde", 3}};
    const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(rows, 3);
    unsigned long counter = 1;
    MultiRowsConversionListener listener(0, counter, m_listener);
    std::vector<char> data(300, '.');
    // The stride of 16 bytes covers two 8-byte longs, so the length words land at indexes 0, 2 and
    // 4. The entries between them must keep 99.
    std::vector<long> words(6, 99);
    // The room per value is 8 although the rows are 100 bytes apart: buffer length and stride are
    // separate arguments.
    EXPECT_EQ(3, converter.Convert(segment, data.data(), 8, 100, words.data(), 16, listener));
    EXPECT_EQ("ab", std::string(data.data(), 2));
    EXPECT_EQ('.', data[100]); // the NULL row's place stays as it was
    EXPECT_EQ("cde", std::string(data.data() + 200, 3));
    EXPECT_EQ((std::vector<long>{2, 99, -1, 99, 3, 99}), words);
    EXPECT_EQ(4u, counter);
}

// The functor throws at row 2 of 3: the exception leaves Convert, row 1 is kept, row 2's word holds the buffer length,
// row 3 is untouched and the counter stays at the failing row.
TEST_F(BulkConverterTest, AThrowingRowEndsTheSegment)
{
    Converter converter = MakeConverter();
    // GetFunctor returns the converter's own functor, so the setting takes effect in the calls
    // made by Convert.
    converter.GetFunctor().throwAtCall = 2;
    const DataLengthColumn rows[] = {{"ab", 2}, {"cd", 2}, {"ef", 2}};
    const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(rows, 3);
    unsigned long counter = 7;
    MultiRowsConversionListener listener(0, counter, m_listener);
    char data[3][4];
    std::memset(data, '.', sizeof data);
    // -9 is a length the loop would not write here, so it marks words that were never reached.
    long lengths[3] = {-9, -9, -9};
    EXPECT_THROW(converter.Convert(segment, data, 4, 4, lengths, sizeof(long), listener), std::runtime_error);
    EXPECT_EQ(0, std::memcmp(data[0], "ab", 2));
    EXPECT_EQ(2, lengths[0]);
    // The loop stores the room in the length word before the call, and the functor threw before
    // replacing it.
    EXPECT_EQ(4, lengths[1]);
    EXPECT_EQ('.', data[1][0]);
    EXPECT_EQ(-9, lengths[2]);
    EXPECT_EQ('.', data[2][0]);
    // Row 1 moved the counter from 7 to 8; row 2 failed before its own step, so 8 names the
    // failing row.
    EXPECT_EQ(8u, counter);
}

// The kind decides the route. Unknown kinds up to 0x7FFF are an invalid argument; kinds from
// 0x8000 on go to ConvertCustom, which throws unless a derived converter overrides it.
TEST_F(BulkConverterTest, SegmentKinds)
{
    Converter converter = MakeConverter();
    unsigned long counter = 1;
    MultiRowsConversionListener listener(0, counter, m_listener);
    long lengths[2] = {};
    for (std::uint32_t kind : {0u, 3u, 0x7FFFu})
    {
        // The braces set the kind and a row count of 2.
        AbstractColumnSegment segment{kind, 2};
        const OvrinTest::ThrownError error =
            Thrown([&] { converter.Convert(segment, nullptr, 0, 0, lengths, sizeof(long), listener); });
        EXPECT_EQ("InvalidArgument", error.key) << kind;
        EXPECT_EQ(0u, error.params.size()) << kind;
    }
    for (std::uint32_t kind : {0x8000u, 0xFFFFFFFFu})
    {
        AbstractColumnSegment segment{kind, 2};
        const OvrinTest::ThrownError error =
            Thrown([&] { converter.Convert(segment, nullptr, 0, 0, lengths, sizeof(long), listener); });
        EXPECT_EQ("InvalidOperation", error.key) << kind;
        EXPECT_EQ("SqlToCBulkConverter::ConvertCustom", error.params.at(0)) << kind;
    }

    /// A converter of custom segments: the loop translates the words it leaves.
    struct Custom : Converter
    {
        using Converter::Converter;
        // Writes only length words and returns how many rows it handled; that return value tells
        // the caller how many words to translate.
        long ConvertCustom(const AbstractColumnSegment&, void*, long, long, long* out_lengths, long in_stride,
                           IBulkConversionListener&) override
        {
            // INT64_MIN is the word for NULL and becomes -1. The values -1, -2 and INT64_MIN + 6
            // become SQL_NO_TOTAL, -4, while INT64_MIN + 5, INT64_MIN + 1, 0 and 17 pass
            // unchanged. A custom converter that wrote -1 for NULL would therefore report an
            // unknown length instead.
            const long words[] = {INT64_MIN, -1, -2, INT64_MIN + 6, INT64_MIN + 5, INT64_MIN + 1, 0, 17};
            // The stride is in bytes, so the address is computed through a char pointer: with
            // 8-byte longs and a stride of 8, row 3 is 24 bytes in.
            for (int i = 0; i < rows; ++i)
                *reinterpret_cast<long*>(reinterpret_cast<char*>(out_lengths) + i * in_stride) = words[i];
            return rows;
        }
        // Must not exceed 8, the number of entries in both word arrays.
        long rows = 8;
    } custom(SqlToCFunctor<TDW_SQL_NOTYPE, TDW_C_BINARY>(MakeConverter().GetFunctor()));
    long words[8] = {};
    AbstractColumnSegment segment{0x9000u, 8};
    EXPECT_EQ(8, custom.Convert(segment, nullptr, 0, 0, words, sizeof(long), listener));
    const long expected[] = {-1, -4, -4, -4, INT64_MIN + 5, INT64_MIN + 1, 0, 17};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], words[i]) << i;
    custom.rows = 0;
    // A word that would be translated to -1 if the converter looked at it despite the row count of
    // 0.
    words[0] = INT64_MIN;
    EXPECT_EQ(0, custom.Convert(segment, nullptr, 0, 0, words, sizeof(long), listener));
    EXPECT_EQ(INT64_MIN, words[0]); // no rows: no length word is translated
}
} // namespace
