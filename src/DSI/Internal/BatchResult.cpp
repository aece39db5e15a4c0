// BatchResult: filling and walking the entries of a batch.
#include "DSI/Internal/BatchResult.h"

#include "Support/Assertions.h"

namespace Ovrin
{
namespace DSI
{
// Records one entry per text, then lets the caller step through them once. m_results has an entry
// for each text but m_errors only a list for each ERRORS entry, so the two iterators advance at
// different paces. Finish must come between the last Add call and the first MoveNext, and the
// getters work only while MoveNext stands on an entry.
IBatchResult::~IBatchResult() = default;

namespace Internal
{
using namespace Support;

BatchResult::BatchResult(std::size_t in_textCount) : m_addState(ADDING)
{
    m_results.reserve(in_textCount);
    m_resultItr = m_results.begin();
    m_errorItr = m_errors.begin();
}

BatchResult::~BatchResult() = default;

const char* BatchResult::TypeName(Type in_type)
{
    switch (in_type)
    {
    case KNOWN_ROWCOUNT:
        return "KNOWN_ROWCOUNT";
    case UNKNOWN_ROWCOUNT:
        return "UNKNOWN_ROWCOUNT";
    case ERRORS:
        return "ERRORS";
    }
    OVRIN_THROW_INVALID_ENUM(in_type);
}

void BatchResult::AddRowCount(Type in_type, std::uint64_t in_rowCount)
{
    OVRIN_ASSERT(ADDING == m_addState);
    m_results.emplace_back(in_type, in_rowCount);
}

void BatchResult::AddErrors(std::vector<ErrorException> in_errors)
{
    OVRIN_ASSERT(ADDING == m_addState);
    m_results.emplace_back(ERRORS, 0);
    m_errors.push_back(std::move(in_errors));
}

void BatchResult::Finish()
{
    OVRIN_ASSERT(ADDING == m_addState);
    // Taken afresh because appending can reallocate the vectors and invalidate the iterators set
    // in the constructor.
    m_resultItr = m_results.begin();
    m_errorItr = m_errors.begin();
    m_addState = FINISHED;
}

IBatchResult::Position BatchResult::MoveNext()
{
    OVRIN_ASSERT(ADDING != m_addState);
    // Reached by an empty batch and by calls repeated after the end.
    if (m_results.end() == m_resultItr)
    {
        m_addState = FINISHED;
        return BATCH_END;
    }
    // The first call only changes state, as Finish already put the iterators on the first entry.
    if (FINISHED == m_addState)
    {
        m_addState = RETURNING;
    }
    else
    {
        // The error iterator moves only on leaving an ERRORS entry. With entries count 5, errors,
        // count 2, it steps once, on the third call.
        if (ERRORS == m_resultItr->first)
        {
            OVRIN_ASSERT(m_errorItr != m_errors.end());
            ++m_errorItr;
        }
        if (m_results.end() == ++m_resultItr)
        {
            m_addState = FINISHED;
            return BATCH_END;
        }
    }
    if (KNOWN_ROWCOUNT == m_resultItr->first || UNKNOWN_ROWCOUNT == m_resultItr->first)
        return BATCH_ROW_COUNT;
    OVRIN_ASSERT(ERRORS == m_resultItr->first);
    OVRIN_ASSERT(m_errorItr != m_errors.end());
    return BATCH_ERRORS;
}

bool BatchResult::GetCurrentRowCount(std::uint64_t& out_rowCount) const
{
    OVRIN_ASSERT(RETURNING == m_addState);
    OVRIN_ASSERT(m_results.end() != m_resultItr);
    OVRIN_ASSERT(ERRORS != m_resultItr->first);
    // An unknown count leaves out_rowCount untouched.
    if (UNKNOWN_ROWCOUNT == m_resultItr->first)
        return false;
    out_rowCount = m_resultItr->second;
    return true;
}

const std::vector<ErrorException>& BatchResult::GetCurrentErrors() const
{
    static const std::vector<ErrorException>* const s_noErrors = new std::vector<ErrorException>();
    OVRIN_ASSERT(RETURNING == m_addState);
    OVRIN_ASSERT(m_results.end() != m_resultItr);
    if (ERRORS != m_resultItr->first)
        return *s_noErrors;
    OVRIN_ASSERT(m_errorItr != m_errors.end());
    return *m_errorItr;
}
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
