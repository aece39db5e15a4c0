// Column segments: the values of one result column for a run of consecutive rows, handed to a bulk converter.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// The source length that marks a NULL value.
constexpr std::int64_t COLUMN_SEGMENT_NULL_LENGTH = INT64_MIN;

/// Source lengths from INT64_MIN to INT64_MIN + 5 are markers of the segment conventions, not lengths.
constexpr std::int64_t COLUMN_SEGMENT_LAST_MARKER = INT64_MIN + 5;

/// Segment kinds; kinds from 0x8000 are custom (known only to the converter that handles them).
constexpr std::uint32_t COLUMN_SEGMENT_FIXED_ROW_SIZE = 1;
constexpr std::uint32_t COLUMN_SEGMENT_DATA_LENGTH = 2;
constexpr std::uint32_t COLUMN_SEGMENT_FIRST_CUSTOM = 0x8000;

/// Plain records without virtual operations; the kind tells which record a segment is.
struct AbstractColumnSegment
{
    std::uint32_t kind;     // 1 fixed row size, 2 data length, 0x8000 and above custom
    std::uint64_t rowCount; // rows in the segment
};

/// Kind 1: values at a fixed stride, lengths at their own stride.
struct FixedRowSizeColumnSegment : AbstractColumnSegment
{
    const void* data;            // value of the first row
    std::int64_t dataStride;     // bytes from one row's value to the next
    const std::int64_t* lengths; // source length of the first row (COLUMN_SEGMENT_NULL_LENGTH for NULL)
    std::int64_t lengthStride;   // bytes from one row's source length to the next
};

/// One row of a data-length segment.
struct DataLengthColumn
{
    const void* data = nullptr;                       // the row's value (owned by the result)
    std::int64_t length = COLUMN_SEGMENT_NULL_LENGTH; // the row's source length
};

/// Kind 2: one (data, length) record per row.
struct DataLengthColumnSegment : AbstractColumnSegment
{
    const DataLengthColumn* columns; // one per row, in row order
};
} // namespace Support
} // namespace Ovrin
