// BatchResult: the entries of one batch, filled while it runs and walked by its caller afterwards.
#pragma once

#include "DSI/IBatchResult.h"

#include <utility>
#include <vector>

namespace Ovrin
{
namespace DSI
{
namespace Internal
{
/// Filled in state ADDING, then walked: FINISHED before the first MoveNext and after the last entry, RETURNING while
/// on an entry. Calls in the wrong state raise the assertion exception.
class BatchResult : public IBatchResult
{
public:
    enum Type : std::int32_t
    {
        KNOWN_ROWCOUNT = 0,
        UNKNOWN_ROWCOUNT = 1,
        ERRORS = 2
    };

    /// Room for one entry per text.
    explicit BatchResult(std::size_t in_textCount);
    ~BatchResult() override;

    /// The word of an entry type in the log.
    static const char* TypeName(Type in_type);

    /// Filling (state ADDING only).
    void AddRowCount(Type in_type, std::uint64_t in_rowCount);
    void AddErrors(std::vector<Support::ErrorException> in_errors);
    void Finish();

    Position MoveNext() override;
    bool GetCurrentRowCount(std::uint64_t& out_rowCount) const override;
    const std::vector<Support::ErrorException>& GetCurrentErrors() const override;

private:
    enum AddState : std::int32_t
    {
        ADDING = 0,
        FINISHED = 1,
        RETURNING = 2
    };

    std::vector<std::pair<Type, std::uint64_t>> m_results;
    std::vector<std::vector<Support::ErrorException>> m_errors;
    std::vector<std::pair<Type, std::uint64_t>>::const_iterator m_resultItr;
    std::vector<std::vector<Support::ErrorException>>::const_iterator m_errorItr;
    AddState m_addState;
};
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
