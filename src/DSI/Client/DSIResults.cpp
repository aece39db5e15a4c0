// DSIResults: the list and its position; the key function of the results interface.
#include "DSI/Client/DSIResults.h"

#include "DSI/Client/IResult.h"
#include "Support/Assertions.h"

#include <cstddef>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

IResults::~IResults() = default;

// This default leaves the argument untouched, so a caller must look at the return value before
// using it.
bool IResults::GetSourceParameterSet(std::uint64_t&)
{
    return false;
}

DSIResults::DSIResults() : m_currentIndex(0) {}

DSIResults::~DSIResults() = default;

void DSIResults::AddResult(AutoPtr<IResult> in_result)
{
    OVRIN_ASSERT_MSG(in_result, "%s", "!Result.IsNull()");
    // Detach hands the result over to the list's unique_ptr. The 0 stands for no source parameter
    // set, which GetSourceParameterSet answers with false.
    m_results.push_back(Record{std::unique_ptr<IResult>(in_result.Detach()), 0});
}

IResult* DSIResults::GetCurrentResult()
{
    return m_currentIndex < m_results.size() ? m_results[m_currentIndex].Result.get() : nullptr;
}

bool DSIResults::GetSourceParameterSet(std::uint64_t& out_parameterSet)
{
    if (m_currentIndex >= m_results.size())
        return false;
    // The argument is written even when the stored value is 0 and the answer is false; only a
    // position past the end leaves it as it was.
    out_parameterSet = m_results[m_currentIndex].SourceParameterSet;
    return 0 != out_parameterSet;
}

std::uint64_t DSIResults::GetResultsCount()
{
    return m_results.size();
}

bool DSIResults::Next()
{
    if (m_currentIndex >= m_results.size())
        return false;
    // The first result is current without a call to Next. With two results, the calls move to 1
    // (true), then 2 (false), and the position stays there until Reset, Clear or RemoveResult.
    ++m_currentIndex;
    return m_currentIndex < m_results.size();
}

void DSIResults::Reset()
{
    m_currentIndex = 0;
}

void DSIResults::Clear()
{
    m_results.clear();
    m_currentIndex = 0;
}

IResult* DSIResults::GetResult(std::uint64_t in_index)
{
    return in_index < m_results.size() ? m_results[in_index].Result.get() : nullptr;
}

void DSIResults::RemoveResult(std::uint64_t in_index)
{
    if (in_index >= m_results.size())
        return;
    m_results.erase(m_results.begin() + static_cast<std::ptrdiff_t>(in_index));
    // Erasing an earlier result shifts the rest down: at position 2, removing 0 makes the position
    // 1, still the same result. Removing the current one keeps the position, so its successor
    // becomes current.
    if (in_index < m_currentIndex)
        --m_currentIndex;
}
} // namespace DSI
} // namespace Ovrin
