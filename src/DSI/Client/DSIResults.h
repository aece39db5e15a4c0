// DSIResults: the owning list of results an executor fills, with the parameter set each belongs to.
#pragma once

#include "DSI/Client/IResults.h"
#include "Support/AutoPtr.h"

#include <memory>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSIResults : public IResults
{
public:
    /// One result with its parameter set (0: none).
    struct Record
    {
        std::unique_ptr<IResult> Result;
        std::uint64_t SourceParameterSet;
    };

    DSIResults();
    ~DSIResults() override;

    /// Appends the result, tied to no parameter set; a null result fails an assertion.
    void AddResult(Support::AutoPtr<IResult> in_result);

    IResult* GetCurrentResult() override;
    bool GetSourceParameterSet(std::uint64_t& out_parameterSet) override;

    /// The full count, also beyond 65535 (parameter arrays have a row count per set).
    std::uint64_t GetResultsCount() override;
    bool Next() override;
    void Reset() override;

    /// Deletes every result; the position goes back to the start.
    void Clear();

    /// The result at the index (from 0); null past the end.
    IResult* GetResult(std::uint64_t in_index);

    /// Deletes the result at the index (nothing past the end); the position stays on the result it was on, or moves
    /// on to the next when that one is deleted.
    void RemoveResult(std::uint64_t in_index);

private:
    std::vector<Record> m_results;
    std::uint64_t m_currentIndex;
};
} // namespace DSI
} // namespace Ovrin
