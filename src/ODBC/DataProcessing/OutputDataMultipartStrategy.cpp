// OutputDataMultipartStrategy: the shared state and helpers of the strategies.
#include "ODBC/DataProcessing/OutputDataMultipartStrategy.h"

#include "ODBC/DataProcessing/OutputDataMultipartConverter.h"
#include "TypedDataWrapper/SqlCData.h"

#include <sqlext.h>

#include <limits>

namespace Ovrin
{
namespace ODBC
{
// Keeps the position in a value that the strategies carry from call to call, and resets it through
// Restart. A target must be set before TargetBuffer or DeliverNull is used, since it starts out
// null.
OutputDataMultipartStrategy::OutputDataMultipartStrategy(OutputDataMultipartConverter* in_converter,
                                                         OutputDataSourceAdaptor* in_source, short in_cType,
                                                         bool in_reinitialise, bool in_computeLength)
    : m_converter(in_converter), m_source(in_source), m_target(nullptr), m_cType(in_cType), m_sourceOffset(0),
      m_hasMore(true), m_reinitialise(in_reinitialise), m_computeLength(in_computeLength)
{
}

OutputDataMultipartStrategy::~OutputDataMultipartStrategy() = default;

void OutputDataMultipartStrategy::ChildReInitialize() {}

void OutputDataMultipartStrategy::Restart()
{
    m_sourceOffset = 0;
    m_hasMore = true;
    // A strategy constructed with in_reinitialise false keeps its own state, even if it overrides
    // ChildReInitialize.
    if (m_reinitialise)
        ChildReInitialize();
}

unsigned char* OutputDataMultipartStrategy::TargetBuffer() const
{
    return static_cast<unsigned char*>(m_target->GetBuffer()) + m_target->GetOffset();
}

ConverterOutput OutputDataMultipartStrategy::DeliverNull(long* out_indicator)
{
    m_target->SetNull(true);
    const ConverterOutput output = m_converter->SetTargetNull(out_indicator);
    // Without an indicator the NULL could not be reported, so the value does not count as
    // delivered.
    if (CONVERTER_OUTPUT_DONE == output)
        m_hasMore = false;
    return output;
}

namespace Internal
{
std::int64_t AddLengths(std::int64_t in_a, std::int64_t in_b)
{
    // SQL_NO_TOTAL is -4, so adding it to 10 would give a believable but wrong length of 6.
    if (SQL_NO_TOTAL == in_a || SQL_NO_TOTAL == in_b)
        return SQL_NO_TOTAL;
    std::int64_t sum = 0;
    // The sign test catches sums that do not overflow: 2 + -3 gives -1, which would read as
    // SQL_NULL_DATA.
    if (__builtin_add_overflow(in_a, in_b, &sum) || sum < 0)
        return SQL_NO_TOTAL;
    return sum;
}
} // namespace Internal
} // namespace ODBC
} // namespace Ovrin
