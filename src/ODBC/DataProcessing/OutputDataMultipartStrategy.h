// OutputDataMultipartStrategy: the base of the ways a part-by-part converter delivers a value: its position in the
// source, whether more remains, and the target of the current call.
#pragma once

#include "ODBC/DataProcessing/ConverterOutput.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlCData;
}

namespace ODBC
{
class OutputDataMultipartConverter;
class OutputDataSourceAdaptor;

class OutputDataMultipartStrategy
{
public:
    OutputDataMultipartStrategy(OutputDataMultipartConverter* in_converter, OutputDataSourceAdaptor* in_source,
                                short in_cType, bool in_reinitialise, bool in_computeLength);
    virtual ~OutputDataMultipartStrategy();

    OutputDataMultipartStrategy(const OutputDataMultipartStrategy&) = delete;
    OutputDataMultipartStrategy& operator=(const OutputDataMultipartStrategy&) = delete;

    /// Delivers the next piece into the target; the length (when given) is what remains from this piece on, or
    /// SQL_NO_TOTAL.
    virtual ConverterOutput Convert(long* out_length, long* out_indicator) = 0;

    /// Back to the fresh state for a new value (strategy-specific state).
    virtual void ChildReInitialize();

    /// For a new value: offset 0, more to deliver, and the strategy's own state when it asks for it.
    void Restart();

    void SetTarget(Support::SqlCData* in_target) { m_target = in_target; }
    Support::SqlCData* GetTarget() const { return m_target; }
    short GetCType() const { return m_cType; }
    bool HasMore() const { return m_hasMore; }
    bool GetComputeLength() const { return m_computeLength; }
    void SetComputeLength(bool in_computeLength) { m_computeLength = in_computeLength; }
    std::int64_t GetSourceOffset() const { return m_sourceOffset; }

protected:
    OutputDataMultipartConverter& GetConverter() const { return *m_converter; }
    OutputDataSourceAdaptor& GetSource() const { return *m_source; }
    void SetHasMore(bool in_hasMore) { m_hasMore = in_hasMore; }
    void AdvanceSourceOffset(std::int64_t in_bytes) { m_sourceOffset += in_bytes; }
    /// The application buffer: the target's data pointer plus its row offset.
    unsigned char* TargetBuffer() const;
    /// Marks the target NULL; CONVERTER_OUTPUT_NULL_NO_INDICATOR without an indicator, else done.
    ConverterOutput DeliverNull(long* out_indicator);

private:
    OutputDataMultipartConverter* m_converter; // the owner
    OutputDataSourceAdaptor* m_source;         // the owner's
    Support::SqlCData* m_target;               // not owned
    short m_cType;
    std::int64_t m_sourceOffset;
    bool m_hasMore;
    bool m_reinitialise;
    bool m_computeLength;
};

namespace Internal
{
/// a + b as a length, SQL_NO_TOTAL when either is SQL_NO_TOTAL or the sum overflows.
std::int64_t AddLengths(std::int64_t in_a, std::int64_t in_b);
} // namespace Internal
} // namespace ODBC
} // namespace Ovrin
