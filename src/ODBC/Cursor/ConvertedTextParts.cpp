// ConvertedTextParts: the parts of a converted text after its first.
#include "ODBC/Cursor/ConvertedTextParts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Ovrin
{
namespace ODBC
{
void ConvertedTextParts::Start(std::string in_text, std::size_t in_delivered, std::int16_t in_cType,
                               std::int64_t in_unit)
{
    m_text = std::move(in_text);
    m_delivered = std::min(in_delivered, m_text.size());
    m_cType = in_cType;
    m_unit = in_unit;
}

void ConvertedTextParts::Clear()
{
    m_text.clear();
    m_delivered = 0;
}

ConverterOutput ConvertedTextParts::Deliver(void* io_buffer, std::int64_t in_bufferLength, std::int64_t* out_length)
{
    const std::size_t remaining = m_text.size() - m_delivered;
    if (out_length)
        *out_length = static_cast<std::int64_t>(remaining);
    const std::int64_t units = io_buffer ? in_bufferLength / m_unit : 0;
    if (units < 1)
        return remaining > 0 ? CONVERTER_OUTPUT_MORE_DATA : CONVERTER_OUTPUT_DONE;
    const std::size_t part =
        std::min(static_cast<std::size_t>(units - 1) * static_cast<std::size_t>(m_unit), remaining);
    unsigned char* buffer = static_cast<unsigned char*>(io_buffer);
    std::memcpy(buffer, m_text.data() + m_delivered, part);
    std::memset(buffer + part, 0, static_cast<std::size_t>(m_unit));
    m_delivered += part;
    return part < remaining ? CONVERTER_OUTPUT_MORE_DATA : CONVERTER_OUTPUT_DONE;
}
} // namespace ODBC
} // namespace Ovrin
