// The driver's integer and exact-numeric bulk cells over whole segments: a parse failure in the middle of a segment,
// the refused numeric text posted for its row, the contract guards, no allocation per row and the binding's own
// buffer length as the capacity.
#include "PostgreSQLODBC/DataEngine/Bulk/IntegerConverter.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/MultiRowsConversionListener.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "TextParsedBulkFixture.h"
#include "TypedDataWrapper/AllocationCounter.h"
#include "TypedDataWrapper/BulkSegmentRunner.h"
#include "TypedDataWrapper/SqlToCConversionTest.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using OvrinTest::BulkRowOutcome;
using OvrinTest::Hex;

namespace text_parsed_bulk_test
{
/// What a converter left in five rows of SLONG-sized slots after a call that may raise.
struct FiveRows
{
    OvrinTest::ThrownError error;
    unsigned long counter = 0;
    std::vector<std::string> bytes; // per row, hexadecimal
    std::vector<long> lengths;
    std::string posts;
};

/// Converts the texts as one data-length segment (the counter starting at 10, Convert's buffer length 99 against the
/// binding's own) into 8-byte slots.
FiveRows ConvertFive(ISqlToCBulkConverter& io_converter, const std::vector<std::string>& in_texts)
{
    std::vector<DataLengthColumn> cells;
    for (const std::string& text : in_texts)
        cells.push_back({text.data(), static_cast<std::int64_t>(text.size())});
    const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(cells.data(), cells.size());
    std::vector<unsigned char> data(8 * in_texts.size(), OvrinTest::BULK_FILL);
    std::vector<long> lengths(in_texts.size(), -777);
    FiveRows outcome;
    outcome.counter = 10;
    OvrinTest::RecordingBulkListener listener(outcome.counter);
    outcome.error = OvrinTest::Thrown(
        [&] { io_converter.Convert(segment, data.data(), 99, 8, lengths.data(), sizeof(long), listener); });
    for (std::size_t i = 0; i < in_texts.size(); ++i)
        outcome.bytes.push_back(Hex(data.data() + 8 * i, 8));
    outcome.lengths = lengths;
    for (const auto& [row, post] : listener.posts)
        outcome.posts += std::to_string(row) + ":" + post + " ";
    return outcome;
}

// A text the integer parse refuses in the third row of five is that row's error, the one SQLGetData raises for it (a
// value beyond the type, a '-' before an unsigned type), as is a money column's text whose plain form is no number:
// the slot at Convert's buffer length, nothing written, the rows around it converted and counted.
TEST_F(TextParsedBulk, AnIntegerOrMoneyTextThatDoesNotParseIsItsRowsError)
{
    const std::string fill = Hex(std::string(8, static_cast<char>(OvrinTest::BULK_FILL)).data(), 8);
    struct Case
    {
        TDWType row;
        TDWType cType;
        Binding binding;
        std::vector<std::string> texts;
        std::string posts; // of the third row (the counter starts at 10)
    };
    const Binding money{64, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 790};
    const Case cases[] = {
        {TDW_SQL_SINTEGER,
         TDW_C_SLONG,
         {},
         {"1", "2", "2147483648", "4", "5"},
         "12:HY000 StrToNumConvFailedOverflow|2147483648 "},
        {TDW_SQL_SSMALLINT,
         TDW_C_SLONG,
         {},
         {"1", "2", "-32769", "4", "5"},
         "12:HY000 StrToNumConvFailedUnderflow|-32769 "},
        {TDW_SQL_UBIGINT, TDW_C_SBIGINT, {}, {"1", "2", "-0", "4", "5"}, "12:HY000 StrToNumConvFailedUnsigned|-0 "},
        {TDW_SQL_DECIMAL,
         TDW_C_SLONG,
         money,
         {"$1.00", "$2.00", "$x", "$4.00", "$5.00"},
         "12:22018 TDWNumericStringError||ToString "}, // the plain form of "$x" is empty
    };
    for (const Case& c : cases)
    {
        const std::string where = std::to_string(c.row) + "/" + std::to_string(c.cType) + " " + c.texts[2];
        AutoPtr<ISqlToCBulkConverter> converter = Cell(c.row, c.cType, c.binding);
        const FiveRows outcome = ConvertFive(*converter, c.texts);
        EXPECT_FALSE(outcome.error.thrown) << where << ": " << outcome.error.key;
        EXPECT_EQ(15u, outcome.counter) << where << ": every row counted";
        const long width = TDW_C_SLONG == c.cType ? 4 : 8;
        const auto value = [&](int in_value)
        { return Hex((Le(in_value, width) + std::string(8 - width, '\xAB')).data(), 8); };
        EXPECT_EQ((std::vector<std::string>{value(1), value(2), fill, value(4), value(5)}), outcome.bytes) << where;
        EXPECT_EQ((std::vector<long>{width, width, 99, width, width}), outcome.lengths) << where;
        EXPECT_EQ(c.posts, outcome.posts) << where;
    }
}

// A numeric text that does not parse is the row's error: the one SQLGetData raises for the same text (SQLSTATE, key
// and parameters), posted for its row and column through the fetch's listener, nothing written, the slot at Convert's
// buffer length; the rows around it convert. A text of more significant digits than the exact value holds is no such
// text: it answers as a shorter number beyond the range, 22003 (it was HY000 TDWNumericOutOfRangeError). A currency
// sign makes no money of a numeric column's text; a money column's texts are money whatever the server's lc_monetary
// prints, and are read, never changed.
TEST_F(TextParsedBulk, ANumericTextThatDoesNotParseIsTheRowsError)
{
    const std::string nines(140, '9');
    const std::vector<std::string> texts = {"5", "NaN", "-2.5", nines, "5,00 \xE2\x82\xAC", "$", "$1,234.56"};
    for (TDWType s : {TDW_SQL_NUMERIC, TDW_SQL_DECIMAL})
    {
        AutoPtr<ISqlToCBulkConverter> converter = Cell(s, TDW_C_SLONG);
        std::vector<DataLengthColumn> cells;
        for (const std::string& text : texts)
            cells.push_back({text.data(), static_cast<std::int64_t>(text.size())});
        const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(cells.data(), cells.size());
        std::vector<unsigned char> data(4 * texts.size(), OvrinTest::BULK_FILL);
        std::vector<long> lengths(texts.size(), -777);
        unsigned long counter = 1;
        OvrinTest::RecordingWarningListener diagnostics;
        MultiRowsConversionListener listener(2, counter, diagnostics);
        EXPECT_EQ(static_cast<long>(texts.size()),
                  converter->Convert(segment, data.data(), 99, 4, lengths.data(), sizeof(long), listener));
        EXPECT_EQ(Hex(Le(5, 4).data(), 4), Hex(data.data(), 4)) << s;
        EXPECT_EQ(Hex(Le(-2, 4).data(), 4), Hex(data.data() + 8, 4)) << s;
        EXPECT_EQ(Hex(Le(0, 4).data(), 4), Hex(data.data() + 12, 4)) << s; // the getter's overflow result
        for (std::size_t refused : {1, 4, 5, 6})
        {
            EXPECT_EQ(99, lengths[refused]) << s << " row " << refused;
            EXPECT_EQ(Hex(std::string(4, static_cast<char>(OvrinTest::BULK_FILL)).data(), 4),
                      Hex(data.data() + 4 * refused, 4))
                << s << " row " << refused;
        }
        EXPECT_EQ((std::vector<long>{4, 99, 4, 4, 99, 99, 99}), lengths) << s;
        EXPECT_EQ("$1,234.56", texts[6]);
        struct Posted
        {
            std::string state;
            std::string key;
            std::vector<std::string> params;
            long row;
        };
        const std::vector<Posted> expected = {
            {"22018", "TDWNumericStringError", {"NaN", "ToString"}, 2},
            {"01S07", "FractionalTrunc", {}, 3},
            {"22003", "NumericValOutOfRange", {}, 4},
            {"22018", "TDWNumericStringError", {texts[4], "ToString"}, 5},
            {"22018", "TDWNumericStringError", {"$", "ToString"}, 6},
            {"22018", "TDWNumericStringError", {"$1,234.56", "ToString"}, 7},
        };
        ASSERT_EQ(expected.size(), diagnostics.posted.size()) << s;
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            const OvrinTest::PostedDiagnostic& posted = diagnostics.posted[i];
            EXPECT_EQ(expected[i].state, posted.sqlState) << s << " " << i;
            EXPECT_EQ(expected[i].key, posted.keyOrText) << s << " " << i;
            EXPECT_EQ(expected[i].row, posted.row) << s << " " << i;
            EXPECT_EQ(3, posted.column) << s << " " << i;
            if ("exception" == posted.kind)
            {
                EXPECT_EQ(expected[i].params, posted.params) << s << " " << i;
            }
        }
        EXPECT_EQ((std::set<std::uint64_t>{2, 4, 5, 6, 7}), listener.GetErrorRows()) << s;
        EXPECT_EQ((std::set<std::uint64_t>{3}), listener.GetWarningRows()) << s;
    }
    // A money column (server type 790): lc_monetary C's and another locale's texts alike.
    const std::vector<std::string> money = {"$1,234.56", "-1.234,56 \xE2\x82\xAC", "5,00 \xE2\x82\xAC", "($7.00)"};
    AutoPtr<ISqlToCBulkConverter> converter =
        Cell(TDW_SQL_DECIMAL, TDW_C_SLONG, {64, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 790});
    std::vector<DataLengthColumn> cells;
    for (const std::string& text : money)
        cells.push_back({text.data(), static_cast<std::int64_t>(text.size())});
    const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(cells.data(), cells.size());
    std::vector<int> values(money.size(), 0);
    std::vector<long> lengths(money.size(), -777);
    unsigned long counter = 1;
    OvrinTest::RecordingBulkListener listener(counter);
    converter->Convert(segment, values.data(), 4, 4, lengths.data(), sizeof(long), listener);
    EXPECT_EQ((std::vector<int>{1234, -1234, 5, -7}), values);
    EXPECT_EQ((std::vector<long>{4, 4, 4, 4}), lengths);
    EXPECT_EQ("01S07 down", listener.PostsOf(1));
    EXPECT_EQ("01S07 up", listener.PostsOf(2));
    EXPECT_EQ("", listener.PostsOf(3) + listener.PostsOf(4));
    EXPECT_EQ("-1.234,56 \xE2\x82\xAC", money[1]);
}

// A non-NULL row without a text pointer, or with a negative length other than the NULL mark, breaks the segment's
// contract: the assertion exception, before the parse reads anything.
TEST_F(TextParsedBulk, ANullTextOrANegativeLengthIsAnAssertion)
{
    for (TDWType s : {TDW_SQL_SINTEGER, TDW_SQL_UBIGINT, TDW_SQL_NUMERIC})
    {
        AutoPtr<ISqlToCBulkConverter> converter = Cell(s, TDW_C_SBIGINT);
        for (const DataLengthColumn cell : {DataLengthColumn{nullptr, 0}, DataLengthColumn{"12", -5},
                                            DataLengthColumn{"12", COLUMN_SEGMENT_NULL_LENGTH + 1}})
        {
            const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(&cell, 1);
            std::int64_t value = 0;
            long length = 0;
            unsigned long counter = 1;
            OvrinTest::RecordingBulkListener listener(counter);
            const OvrinTest::ThrownError error =
                OvrinTest::Thrown([&] { converter->Convert(segment, &value, 8, 8, &length, sizeof(long), listener); });
            EXPECT_EQ("runtime_error", error.type) << s << " length " << cell.length;
            EXPECT_EQ(0, value) << s;
        }
    }
}

/// Keeps the row counter and counts the posts, allocating nothing.
class CountingListener : public IBulkConversionListener
{
public:
    void Post(const ConversionResult&) override { ++posts; }
    unsigned long& GetRowNumberSource() const override { return row; }
    void RegisterRowNumberSource(unsigned long&) override {}
    void Reset() override {}
    mutable unsigned long row = 1;
    std::size_t posts = 0;
};

// Converting a segment of integer, numeric, money, floating, date-time and GUID texts allocates nothing per row
// (results posted included).
TEST_F(TextParsedBulk, ConvertingASegmentAllocatesNothing)
{
    struct Case
    {
        TDWType row;
        TDWType cType;
        const char* text;
        bool money = false; // a money column's
    };
    const Case cases[] = {{TDW_SQL_SINTEGER, TDW_C_SLONG, "-2147483648"},
                          {TDW_SQL_UBIGINT, TDW_C_DOUBLE, "18446744073709551615"},
                          {TDW_SQL_NUMERIC, TDW_C_NUMERIC, "-12345678901234567890.0123456789"},
                          {TDW_SQL_DECIMAL, TDW_C_DOUBLE, "($1,234,567.89)", true},
                          {TDW_SQL_DECIMAL, TDW_C_SLONG, "-1.234.567,89 \xE2\x82\xAC", true},
                          {TDW_SQL_NUMERIC, TDW_C_BINARY, "99999999999999999999999999999999999999"},
                          {TDW_SQL_REAL, TDW_C_INTERVAL_SECOND, "12.3"},
                          {TDW_SQL_DOUBLE, TDW_C_NUMERIC, "-1234.5678"},
                          {TDW_SQL_FLOAT, TDW_C_SLONG, "Infinity"},
                          {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "0044-03-15 BC"},
                          {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP, "12:34:56.789"},
                          {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "12:34:56+05:30"},
                          {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-02-29 23:59:59.123456+05:30"},
                          {TDW_SQL_GUID, TDW_C_GUID, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"},
                          {TDW_SQL_GUID, TDW_C_BINARY, "{A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11}"}};
    for (const Case& c : cases)
    {
        Binding binding{68};
        if (c.money)
            binding.serverType = 790;
        AutoPtr<ISqlToCBulkConverter> converter = Cell(c.row, c.cType, binding);
        const std::vector<DataLengthColumn> cells(
            256, DataLengthColumn{c.text, static_cast<std::int64_t>(std::strlen(c.text))});
        const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(cells.data(), cells.size());
        std::vector<unsigned char> data(68 * cells.size());
        std::vector<long> lengths(cells.size());
        CountingListener listener;
        converter->Convert(segment, data.data(), 68, 68, lengths.data(), sizeof(long), listener); // warm up
        const OvrinTest::AllocationCount allocations;
        converter->Convert(segment, data.data(), 68, 68, lengths.data(), sizeof(long), listener);
        EXPECT_EQ(0u, allocations.Allocations()) << c.text;
        EXPECT_EQ(1u + 2 * cells.size(), listener.row) << c.text;
    }
}

// The cells test the binding's own buffer length, captured when the converter is built; Convert's buffer length
// only presets each row's slot.
TEST_F(TextParsedBulk, TheBindingsBufferLengthIsTheCapacity)
{
    struct Case
    {
        TDWType row;
        long captured;
        long given; // Convert's buffer length
        long length;
        const char* posts;
        bool written;
    };
    const Case cases[] = {
        {TDW_SQL_SINTEGER, 3, 16, 3, "22003 invalid", false}, // refused by the captured length
        {TDW_SQL_SINTEGER, 16, 3, 4, "", true},               // written whatever Convert was given
        {TDW_SQL_NUMERIC, 67, 100, 67, "22003 invalid", false},
        {TDW_SQL_NUMERIC, 100, 67, 68, "", true},
    };
    for (const Case& c : cases)
    {
        AutoPtr<ISqlToCBulkConverter> converter = Cell(c.row, TDW_C_BINARY, {c.captured});
        const DataLengthColumn cell{"42", 2};
        const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(&cell, 1);
        std::vector<unsigned char> data(128, OvrinTest::BULK_FILL);
        long length = -777;
        unsigned long counter = 1;
        OvrinTest::RecordingBulkListener listener(counter);
        converter->Convert(segment, data.data(), c.given, 128, &length, sizeof(long), listener);
        const std::string where =
            std::to_string(c.row) + " " + std::to_string(c.captured) + "/" + std::to_string(c.given);
        EXPECT_EQ(c.length, length) << where;
        EXPECT_EQ(c.posts, listener.PostsOf(1)) << where;
        EXPECT_EQ(c.written, OvrinTest::BULK_FILL != data[0]) << where;
    }
}
} // namespace text_parsed_bulk_test
