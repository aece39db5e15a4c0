// OutputDataWStreamStrategy: delivers character data in another encoding than the application's by re-encoding it
// through a stream converter, piece by piece, never assembling the whole value.
#pragma once

#include "ODBC/DataProcessing/OutputDataMultipartStrategy.h"
#include "Support/EncodingType.h"

#include <memory>

namespace Ovrin
{
namespace Support
{
class IWStreamConverter;
}

namespace ODBC
{
class OutputDataWStreamStrategy : public OutputDataMultipartStrategy
{
public:
    /// The stream converter terminates each target for SQL_C_CHAR and SQL_C_WCHAR.
    OutputDataWStreamStrategy(OutputDataMultipartConverter* in_converter, OutputDataSourceAdaptor* in_source,
                              short in_cType, Support::EncodingType in_targetEncoding, bool in_computeLength);
    ~OutputDataWStreamStrategy() override;

    /// A NULL value after a first piece, or a source that makes no progress, throws ODBCInternalException
    /// "InvalidSrcData".
    ConverterOutput Convert(long* out_length, long* out_indicator) override;

    /// The stream converter back to its fresh state.
    void ChildReInitialize() override;

private:
    /// The converted length from this call's start to the end of the value, reading ahead within the extra budget
    /// when allowed (the read bytes are consumed), else SQL_NO_TOTAL.
    std::int64_t CalculateLengthToEnd(std::int64_t in_bytesPlaced);

    long m_pieceSize;
    Support::EncodingType m_sourceEncoding;
    Support::EncodingType m_targetEncoding;
    std::unique_ptr<Support::IWStreamConverter> m_stream;
};
} // namespace ODBC
} // namespace Ovrin
