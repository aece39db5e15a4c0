// IResults: the sequence of results of one execution, walked with a current position.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IResult;

class IResults
{
public:
    virtual ~IResults();

    /// The current result (not owned by the caller), or null past the end.
    virtual IResult* GetCurrentResult() = 0;

    /// The parameter set the current result belongs to (from 1); false when it belongs to none. The default
    /// returns false.
    virtual bool GetSourceParameterSet(std::uint64_t& out_parameterSet);

    /// The number of results.
    virtual std::uint64_t GetResultsCount() = 0;

    /// Moves to the next result: whether there is one. At or past the end it stays there and returns false.
    virtual bool Next() = 0;

    /// Back to the first result.
    virtual void Reset() = 0;
};
} // namespace DSI
} // namespace Ovrin
