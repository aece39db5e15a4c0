// IBulkProcessor: one bound column's converter in a bulk fetch, through which a result set hands over its column
// segments.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
struct AbstractColumnSegment;
}

namespace DSI
{
/// Implemented by the ODBC layer; one per bound column of a fetch, owned by the caller of IResult::BulkFetch.
class IBulkProcessor
{
public:
    virtual ~IBulkProcessor();

    /// The column, from 0.
    virtual std::uint16_t GetColumnIndex() const = 0;

    /// Converts the segment's rows into the application's buffers after the rows converted earlier in the same
    /// rowset; the rows converted (0 for an empty segment).
    virtual std::uint64_t Process(const Support::AbstractColumnSegment& in_segment) = 0;
};
} // namespace DSI
} // namespace Ovrin
