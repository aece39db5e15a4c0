// DSWCharConverter: holder text to and from wide application buffers, counted in code units.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSWCharConverter.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSTextFit.h"
#include "Support/CachedDowncast.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ConversionResult;
using Support::SqlCData;
using Support::SqlData;

namespace
{

// Bytes in one code unit of the encoding. The default of 1 keeps the result above zero, so the
// divisions by m_codeUnitSize are defined for every encoding.
std::uint8_t CodeUnitSize(Support::EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case Support::ENC_UTF_16LE:
    case Support::ENC_UTF_16BE:
        return 2;
    case Support::ENC_UTF_32LE:
    case Support::ENC_UTF_32BE:
        return 4;
    default:
        return 1;
    }
}
} // namespace

DSWCharConverter::DSWCharConverter(std::int64_t in_bufferLength, Support::EncodingType in_encoding)
    : m_stringConverter(Support::Platform::GetInstance()->GetWStringConverter()), m_bufferLength(in_bufferLength),
      m_encoding(in_encoding), m_codeUnitSize(CodeUnitSize(in_encoding))
{
}

DSWCharConverter::~DSWCharConverter() = default;

ConversionResult* DSWCharConverter::Convert(SqlData& in_source, SqlCData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return nullptr;
    }
    io_target.SetNull(false);
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(in_source, m_sourceHolder);
    // Must come before the text and its length are read, since the typed value may be newer than
    // the text.
    holder.RefreshCharBuffer();
    const std::int64_t textLength = holder.GetCharBufferLength();
    // The whole text's length in bytes, set before any cut or refusal, so the application learns
    // the full size in those cases too. Each byte of the holder's text counts as one code unit.
    io_target.SetLength(static_cast<std::int64_t>(m_codeUnitSize) * textLength);
    const std::int64_t capacity = m_bufferLength / m_codeUnitSize;
    ConversionResult* result = nullptr;
    std::int64_t count = textLength;
    // Equality counts as too long because the terminator needs a unit as well. With 20 bytes of
    // UTF-16 the capacity is 10: the number "123.456789" is cut to its first 9 characters, while
    // the date "2024-01-05" is refused.
    if (capacity <= textLength)
    {
        // No room even for a terminator, so nothing is written. This has to precede FitText: a
        // capacity of 0 would make the unsigned room below wrap to a huge number, and the text
        // would seem to fit.
        if (capacity < 1)
            return ConversionResult::STRING_TRUNCATION_CONV_RESULT();
        if (DSTextFit::NONE == FitText(*in_source.GetMetadata(), holder.GetCharBuffer(),
                                       static_cast<std::uint64_t>(textLength),
                                       static_cast<std::uint64_t>(capacity - 1)))
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Support::CONV_OVERFLOW_UNKNOWN);
        result = ConversionResult::STRING_TRUNCATION_CONV_RESULT();
        count = capacity - 1;
    }
    m_stringConverter->ConvertFromASCIIString(holder.GetCharBuffer(), static_cast<int>(count),
                                              io_target.GetBufferAtOffset(), static_cast<int>(m_bufferLength),
                                              m_encoding, true);
    return result;
}

// Turns the application's wide text into a narrow text that the holder takes over; the typed value
// is not parsed here.
ConversionResult* DSWCharConverter::Convert(SqlCData& in_source, SqlData& io_target)
{
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(io_target, m_targetHolder);
    if (in_source.IsNull())
    {
        holder.SetNull(true);
        return nullptr;
    }
    holder.SetNull(false);
    const std::int64_t bytes = in_source.GetDataLength();
    // The data length is in bytes. The narrow buffer gets one char for each code unit and one for
    // the terminator: 12 bytes of UTF-16 give a count of 6 and 7 bytes allocated.
    const std::int64_t count = bytes / m_codeUnitSize;
    char* text = new char[static_cast<std::size_t>(count + 1)];
    if (!m_stringConverter->ConvertToASCIIString(in_source.GetBufferAtOffset(), static_cast<int>(bytes), m_encoding,
                                                 text, static_cast<int>(count + 1)))
    {
        // The holder has not taken the buffer yet, so it is released here.
        delete[] text;
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Support::CONV_OVERFLOW_UNKNOWN);
    }
    // The holder takes the buffer over, so it is not deleted here. The second argument is the
    // text's length, the third the allocated size with the terminator.
    holder.AdoptCharBuffer(text, static_cast<std::uint32_t>(count), static_cast<std::size_t>(count + 1));
    return nullptr;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
