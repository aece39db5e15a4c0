// ConvertedTextParts: the whole text of a cell that SQLGetData converted to character data and cut, handed out in
// the parts the following calls ask for.
#pragma once

#include "ODBC/DataProcessing/ConverterOutput.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace ODBC
{
/// Each part is delivered as a text column's piece is: the whole code units that fit before a terminator of one code
/// unit, the length from the part's start to the end of the value; a buffer without room for one code unit and the
/// terminator takes nothing (the terminator alone when it fits) and the value stays where it was.
class ConvertedTextParts
{
public:
    /// Keeps the text (the bytes of its code units, no terminator) of which the first in_delivered bytes are the
    /// application's already; in_unit is the bytes of one code unit of the C type (1 for SQL_C_CHAR).
    void Start(std::string in_text, std::size_t in_delivered, std::int16_t in_cType, std::int64_t in_unit);

    /// Forgets the text.
    void Clear();

    /// Whether a part remains.
    bool HasMore() const { return m_delivered < m_text.size(); }

    /// The C type the text was converted to.
    std::int16_t GetCType() const { return m_cType; }

    /// The next part into the buffer of in_bufferLength bytes (null: no room); the length (null: not written) is the
    /// bytes from the part's start to the end. CONVERTER_OUTPUT_MORE_DATA while a part remains after this one.
    ConverterOutput Deliver(void* io_buffer, std::int64_t in_bufferLength, std::int64_t* out_length);

private:
    std::string m_text;
    std::size_t m_delivered = 0;
    std::int16_t m_cType = 0;
    std::int64_t m_unit = 1;
};
} // namespace ODBC
} // namespace Ovrin
