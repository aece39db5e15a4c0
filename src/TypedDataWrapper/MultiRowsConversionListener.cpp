// MultiRowsConversionListener and the key functions of the listener interfaces.
#include "TypedDataWrapper/MultiRowsConversionListener.h"

#include "TypedDataWrapper/ConversionResult.h"

namespace Ovrin
{
namespace Support
{
// Sorts the rows of one column into error and warning rows as results are posted. The row is read
// through the caller's counter at the moment of each call, so the counter must already stand on
// the right row. A row can end up in both sets, and repeats within one set collapse.
IConversionListener::~IConversionListener() = default;

IBulkConversionListener::~IBulkConversionListener() = default;

MultiRowsConversionListener::MultiRowsConversionListener(std::uint16_t in_columnIndex, unsigned long& in_rowNumber,
                                                         IWarningListener& in_warningListener)
    : m_columnNumber(static_cast<std::uint16_t>(in_columnIndex + 1)), m_rowNumber(in_rowNumber),
      m_warningListener(in_warningListener)
{
}

MultiRowsConversionListener::~MultiRowsConversionListener() = default;

void MultiRowsConversionListener::Post(const ConversionResult& in_result)
{
    // With the counter at 7, a true answer adds 7 to the error rows; anything else counts as a
    // warning.
    const bool isError = in_result.Check(m_warningListener, m_columnNumber, static_cast<long>(m_rowNumber), false);
    (isError ? m_errorRows : m_warningRows).insert(m_rowNumber);
}

unsigned long& MultiRowsConversionListener::GetRowNumberSource() const
{
    return m_rowNumber;
}

void MultiRowsConversionListener::RegisterRowNumberSource(unsigned long& in_rowNumber)
{
    m_rowNumber = in_rowNumber;
}

void MultiRowsConversionListener::Reset()
{
    m_warningRows.clear();
    m_errorRows.clear();
}

void MultiRowsConversionListener::OnWarning()
{
    m_warningRows.insert(m_rowNumber);
}
} // namespace Support
} // namespace Ovrin
