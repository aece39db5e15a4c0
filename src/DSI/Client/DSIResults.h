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

private:
    std::vector<Record> m_results;
    std::uint64_t m_currentIndex;
};
} // namespace DSI
} // namespace Ovrin
