// IBulkConversionListener: the listener of a bulk conversion, which attributes each result to the current row.
#pragma once

#include "TypedDataWrapper/IConversionListener.h"

namespace Ovrin
{
namespace Support
{
class IBulkConversionListener : public IConversionListener
{
public:
    ~IBulkConversionListener() override;

    /// The counter of the row being converted (owned by the listener's owner); a bulk converter advances it.
    virtual unsigned long& GetRowNumberSource() const = 0;

    /// Copies the value into the counter.
    virtual void RegisterRowNumberSource(unsigned long& in_rowNumber) = 0;

    /// Forgets what the listener recorded.
    virtual void Reset() = 0;
};
} // namespace Support
} // namespace Ovrin
