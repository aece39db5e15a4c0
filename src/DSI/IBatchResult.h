// IBatchResult: what a batch of SQL texts gave, text by text: a row count (known or not) or the errors of the text.
#pragma once

#include "Support/ErrorException.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IBatchResult
{
public:
    /// What MoveNext reached.
    enum Position : std::int32_t
    {
        BATCH_ROW_COUNT = 0, // an entry with a row count
        BATCH_ERRORS = 1,    // an entry with errors
        BATCH_END = 2        // no more entries
    };

    virtual ~IBatchResult();

    /// Moves to the first entry, then to each next one.
    virtual Position MoveNext() = 0;

    /// The row count of the current entry; false when it is not known. On an error entry, or before the first
    /// MoveNext, it raises the assertion exception.
    virtual bool GetCurrentRowCount(std::uint64_t& out_rowCount) const = 0;

    /// The errors of the current entry (posting order); an empty list for a row-count entry.
    virtual const std::vector<Support::ErrorException>& GetCurrentErrors() const = 0;
};
} // namespace DSI
} // namespace Ovrin
