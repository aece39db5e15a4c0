// MultiRowsConversionListener: checks each posted result at once for the current row and one column, and remembers
// which rows had warnings and which had errors.
#pragma once

#include "TypedDataWrapper/IBulkConversionListener.h"

#include <cstdint>
#include <set>

namespace Ovrin
{
namespace Support
{
class IWarningListener;

/// Belongs to one bound column of one fetch; no lock.
class MultiRowsConversionListener : public IBulkConversionListener
{
public:
    /// The column number is the index plus one; the row counter and the warning listener stay the caller's.
    MultiRowsConversionListener(std::uint16_t in_columnIndex, unsigned long& in_rowNumber,
                                IWarningListener& in_warningListener);
    ~MultiRowsConversionListener() override;

    /// Checks the result without throwing (only CONV_RETRIEVAL_ERROR throws, and then no row is recorded) and
    /// records the current row among the error rows or the warning rows.
    void Post(const ConversionResult& in_result) override;

    unsigned long& GetRowNumberSource() const override;
    void RegisterRowNumberSource(unsigned long& in_rowNumber) override;

    /// Empties both row sets.
    void Reset() override;

    /// Records the current row as a warning row (for warnings that the owner collects itself).
    void OnWarning();

    std::uint16_t GetColumnNumber() const { return m_columnNumber; }
    const std::set<std::uint64_t>& GetWarningRows() const { return m_warningRows; }
    const std::set<std::uint64_t>& GetErrorRows() const { return m_errorRows; }

protected:
    std::uint16_t m_columnNumber;
    unsigned long& m_rowNumber;
    IWarningListener& m_warningListener;
    std::set<std::uint64_t> m_warningRows;
    std::set<std::uint64_t> m_errorRows;
};
} // namespace Support
} // namespace Ovrin
