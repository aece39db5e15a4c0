// Runs values through a bulk converter as the cursor does: one segment of either layout, a row-wise buffer with guard
// bytes after each row's capacity, length words at a stride of their own, and a listener that records every result
// with the row it was posted for.
#pragma once

#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IBulkConversionListener.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"

#include "ConversionResultText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace OvrinTest
{
/// Records each posted result (as DescribeResult writes it) under the row the counter holds.
class RecordingBulkListener : public Ovrin::Support::IBulkConversionListener
{
public:
    explicit RecordingBulkListener(unsigned long& in_row) : m_row(&in_row) {}

    void Post(const Ovrin::Support::ConversionResult& in_result) override
    {
        posts.emplace_back(*m_row, DescribeResult(&in_result));
    }
    unsigned long& GetRowNumberSource() const override { return *m_row; }
    void RegisterRowNumberSource(unsigned long& in_row) override { m_row = &in_row; }
    void Reset() override { posts.clear(); }

    /// The results of one row joined by ", ".
    std::string PostsOf(unsigned long in_row) const
    {
        std::string text;
        for (const auto& [row, post] : posts)
        {
            if (row == in_row)
                text += (text.empty() ? "" : ", ") + post;
        }
        return text;
    }

    std::vector<std::pair<unsigned long, std::string>> posts;

private:
    unsigned long* m_row;
};

/// A data-length segment over in_count rows.
inline Ovrin::Support::DataLengthColumnSegment DataLengthSegment(const Ovrin::Support::DataLengthColumn* in_rows,
                                                                 std::uint64_t in_count)
{
    Ovrin::Support::DataLengthColumnSegment segment{};
    segment.kind = Ovrin::Support::COLUMN_SEGMENT_DATA_LENGTH;
    segment.rowCount = in_count;
    segment.columns = in_rows;
    return segment;
}

/// One row of a segment: its bytes, or NULL.
struct BulkRow
{
    std::string value;
    bool isNull = false;
};

/// What the converter left for one row.
struct BulkRowOutcome
{
    std::vector<unsigned char> bytes; // the row's capacity bytes afterwards (none without a buffer)
    long length = 0;                  // its length word
    std::string posts;                // its results, in order
};

/// Bytes after each row's capacity that no conversion may touch.
constexpr std::size_t BULK_GUARD = 16;

/// What the rows hold before the conversion.
constexpr unsigned char BULK_FILL = 0xAB;

/// Converts in_rows as one segment of in_kind (COLUMN_SEGMENT_FIXED_ROW_SIZE or _DATA_LENGTH) into rows of
/// in_capacity bytes (in_bufferLength for the converter; no buffer when in_withBuffer is false) at a stride of the
/// capacity and BULK_GUARD bytes, length words 16 bytes apart, the row counter starting at in_firstRow. Fails the test
/// when the converter reports another row count, a guard byte or the word between two length words changed, a NULL
/// row's bytes changed or its word is not -1, or the counter did not end one past the last row.
inline std::vector<BulkRowOutcome> RunBulkSegment(Ovrin::Support::ISqlToCBulkConverter& io_converter,
                                                  const std::vector<BulkRow>& in_rows, std::uint32_t in_kind,
                                                  long in_capacity, bool in_withBuffer = true,
                                                  unsigned long in_firstRow = 1)
{
    using namespace Ovrin::Support;
    const std::size_t rowCount = in_rows.size();
    const std::size_t capacity = static_cast<std::size_t>(std::max<long>(in_capacity, 0));
    const std::size_t stride = capacity + BULK_GUARD;
    std::vector<unsigned char> data(rowCount * stride + 1, BULK_FILL);
    std::vector<long> words(2 * rowCount + 1, -777); // each row's word and the one after it

    // The source: each layout holds the same bytes.
    std::size_t widest = 1;
    for (const BulkRow& row : in_rows)
        widest = std::max(widest, row.value.size());
    std::vector<char> fixedValues(rowCount * widest + 1, '\0');
    std::vector<std::int64_t> fixedLengths(2 * rowCount + 1, 0);
    std::vector<DataLengthColumn> columns(rowCount);
    for (std::size_t i = 0; i < rowCount; ++i)
    {
        std::memcpy(fixedValues.data() + i * widest, in_rows[i].value.data(), in_rows[i].value.size());
        const std::int64_t length =
            in_rows[i].isNull ? COLUMN_SEGMENT_NULL_LENGTH : static_cast<std::int64_t>(in_rows[i].value.size());
        fixedLengths[2 * i] = length;
        columns[i].data = in_rows[i].isNull ? nullptr : fixedValues.data() + i * widest;
        columns[i].length = length;
    }
    FixedRowSizeColumnSegment fixed{};
    fixed.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
    fixed.rowCount = rowCount;
    fixed.data = fixedValues.data();
    fixed.dataStride = static_cast<std::int64_t>(widest);
    fixed.lengths = fixedLengths.data();
    fixed.lengthStride = 2 * sizeof(std::int64_t);
    const DataLengthColumnSegment dataLength = DataLengthSegment(columns.data(), rowCount);
    const AbstractColumnSegment& segment =
        COLUMN_SEGMENT_FIXED_ROW_SIZE == in_kind ? static_cast<const AbstractColumnSegment&>(fixed) : dataLength;

    unsigned long row = in_firstRow;
    RecordingBulkListener listener(row);
    const long converted = io_converter.Convert(segment, in_withBuffer ? data.data() : nullptr, in_capacity,
                                                static_cast<long>(stride), words.data(), 2 * sizeof(long), listener);
    EXPECT_EQ(static_cast<long>(rowCount), converted);
    EXPECT_EQ(in_firstRow + rowCount, row) << "the counter ends one past the last row";

    std::vector<BulkRowOutcome> outcomes(rowCount);
    for (std::size_t i = 0; i < rowCount; ++i)
    {
        const unsigned char* bytes = data.data() + i * stride;
        for (std::size_t g = capacity; g < stride; ++g)
            EXPECT_EQ(BULK_FILL, bytes[g]) << "guard byte " << g - capacity << " of row " << i;
        EXPECT_EQ(-777, words[2 * i + 1]) << "the word after row " << i << "'s length";
        if (in_withBuffer)
            outcomes[i].bytes.assign(bytes, bytes + capacity);
        outcomes[i].length = words[2 * i];
        outcomes[i].posts = listener.PostsOf(in_firstRow + i);
        if (in_rows[i].isNull)
        {
            EXPECT_EQ(-1, outcomes[i].length) << "NULL row " << i;
            EXPECT_EQ(std::string(capacity, static_cast<char>(BULK_FILL)), std::string(bytes, bytes + capacity))
                << "NULL row " << i << " was written";
            EXPECT_EQ("", outcomes[i].posts) << "NULL row " << i;
        }
    }
    if (!in_withBuffer)
    {
        EXPECT_EQ(std::string(data.size(), static_cast<char>(BULK_FILL)), std::string(data.begin(), data.end()))
            << "written without a buffer";
    }
    return outcomes;
}

/// One value as the middle row of a segment between two NULL rows, in each layout: the outcome of the data-length
/// layout, failing the test where the fixed-row-size layout gives another.
inline BulkRowOutcome RunBulkValue(Ovrin::Support::ISqlToCBulkConverter& io_converter, std::string_view in_value,
                                   long in_capacity, bool in_withBuffer = true)
{
    using namespace Ovrin::Support;
    const std::vector<BulkRow> rows = {{"", true}, {std::string(in_value)}, {"", true}};
    const BulkRowOutcome outcome =
        RunBulkSegment(io_converter, rows, COLUMN_SEGMENT_DATA_LENGTH, in_capacity, in_withBuffer, 5)[1];
    const BulkRowOutcome fixed =
        RunBulkSegment(io_converter, rows, COLUMN_SEGMENT_FIXED_ROW_SIZE, in_capacity, in_withBuffer, 1)[1];
    EXPECT_EQ(outcome.bytes, fixed.bytes) << "the fixed-row-size layout";
    EXPECT_EQ(outcome.length, fixed.length) << "the fixed-row-size layout";
    EXPECT_EQ(outcome.posts, fixed.posts) << "the fixed-row-size layout";
    return outcome;
}
} // namespace OvrinTest
