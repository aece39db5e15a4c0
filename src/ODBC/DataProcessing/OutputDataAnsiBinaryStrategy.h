// OutputDataAnsiBinaryStrategy: delivers binary data (as bytes or hexadecimal digits) and character data into
// SQL_C_BINARY through a SQL-to-C converter writing into a window of the application buffer; each read is sized to
// what fits, so no byte is read that must be kept back.
#pragma once

#include "ODBC/DataProcessing/OutputDataMultipartStrategy.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
class ISqlToCConverter;
class SqlCData;
} // namespace Support

namespace ODBC
{
class OutputDataAnsiBinaryStrategy : public OutputDataMultipartStrategy
{
public:
    OutputDataAnsiBinaryStrategy(OutputDataMultipartConverter* in_converter, OutputDataSourceAdaptor* in_source,
                                 short in_cType, bool in_computeLength);
    ~OutputDataAnsiBinaryStrategy() override;

    /// A NULL value after a first piece, or a source that makes no progress, throws ODBCInternalException
    /// "InvalidSrcData"; a right truncation reported by the conversion posts 01004 (or raises 22001).
    ConverterOutput Convert(long* out_length, long* out_indicator) override;

private:
    /// The rest of the value's length when the source cannot tell it (read ahead without moving the position).
    std::int64_t MeasureRest();

    Support::AutoPtr<Support::ISqlToCConverter> m_sqlToC;
    std::int64_t m_elementSize; // the element size the converter was built for
    Support::AutoPtr<Support::SqlCData> m_window;
    bool m_isHex;
};
} // namespace ODBC
} // namespace Ovrin
