// OutputDataAnsiBinaryStrategy: delivers binary data (as bytes or hexadecimal digits) and character data into
// SQL_C_BINARY through a SQL-to-C converter writing into a window of the application buffer; each read is sized to
// what fits, so no byte is read that must be kept back. Hexadecimal text fills the buffer less its terminator, so a
// piece may end between a byte's two digits: the byte's second digit opens the next piece.
#pragma once

#include "ODBC/DataProcessing/OutputDataMultipartStrategy.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ConversionResult;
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
    /// "InvalidSrcData"; a right truncation reported by the conversion posts 01004 (or raises 22001). The length is
    /// what remains from this piece's start: digits (times the code unit) for hexadecimal text.
    ConverterOutput Convert(long* out_length, long* out_indicator) override;

    /// Forgets a byte of the last value whose second digit was still to come.
    void ChildReInitialize() override;

private:
    /// Writes the second digit of the byte begun by the last piece and a terminator (one code unit each).
    void WriteSecondDigit(unsigned char* out_buffer, std::int64_t in_unit) const;

    /// Writes only the terminator when it fits.
    void WriteTerminator(unsigned char* out_buffer, std::int64_t in_bufferLength, std::int64_t in_unit) const;

    /// The call's lengths and result once the buffer holds in_written bytes.
    ConverterOutput Finish(std::int64_t in_written, std::int64_t in_ratio, std::int64_t in_unit,
                           const Support::ConversionResult* in_cut, long* out_length, long* out_indicator);

    /// The rest of the value's length when the source cannot tell it (read ahead without moving the position).
    std::int64_t MeasureRest();

    Support::AutoPtr<Support::ISqlToCConverter> m_sqlToC;
    std::int64_t m_elementSize; // the element size the converter was built for
    Support::AutoPtr<Support::SqlCData> m_window;
    bool m_isHex;
    bool m_halfByte;             // hexadecimal: the last piece ended after the first digit of m_pendingByte
    unsigned char m_pendingByte; // the byte before the source offset, when m_halfByte
};
} // namespace ODBC
} // namespace Ovrin
