// DSCharConverter: bounded copies between holder text and application buffers, counted in the buffer's code units.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharConverter.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSTextFit.h"
#include "Support/CachedDowncast.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"

#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ConversionResult;
using Support::SqlCData;
using Support::SqlData;

void DSNarrowText::Write(const char* in_text, std::int64_t in_count, void* out_buffer, std::int64_t) const
{
    char* target = static_cast<char*>(out_buffer);
    if (in_count > 0)
        std::memcpy(target, in_text, static_cast<std::size_t>(in_count));
    target[in_count] = '\0';
}

ConversionResult* DSNarrowText::Read(SqlCData& in_source, DSCharBaseDataType& io_holder) const
{
    io_holder.AttachCharBuffer(static_cast<const char*>(in_source.GetBufferAtOffset()),
                               static_cast<std::uint32_t>(in_source.GetDataLength()));
    return nullptr;
}

bool DSNarrowText::IsTruncated(std::int64_t in_textLength, std::int64_t in_capacity)
{
    return static_cast<std::uint32_t>(in_textLength) >= static_cast<std::uint32_t>(in_capacity);
}

DSWideText::DSWideText(Support::EncodingType in_encoding)
    : m_stringConverter(Support::Platform::GetInstance()->GetWStringConverter()), m_encoding(in_encoding),
      m_codeUnitSize(Support::EncodingInfo::GetNumBytesInCodeUnit(in_encoding))
{
}

void DSWideText::Write(const char* in_text, std::int64_t in_count, void* out_buffer, std::int64_t in_bufferLength) const
{
    m_stringConverter->ConvertFromASCIIString(in_text, static_cast<int>(in_count), out_buffer,
                                              static_cast<int>(in_bufferLength), m_encoding, true);
}

ConversionResult* DSWideText::Read(SqlCData& in_source, DSCharBaseDataType& io_holder) const
{
    const std::int64_t bytes = in_source.GetDataLength();
    const std::int64_t count = bytes / m_codeUnitSize;
    char* text = new char[static_cast<std::size_t>(count + 1)];
    if (!m_stringConverter->ConvertToASCIIString(in_source.GetBufferAtOffset(), static_cast<int>(bytes), m_encoding,
                                                 text, static_cast<int>(count + 1)))
    {
        delete[] text;
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Support::CONV_OVERFLOW_UNKNOWN);
    }
    io_holder.AdoptCharBuffer(text, static_cast<std::uint32_t>(count), static_cast<std::size_t>(count + 1));
    return nullptr;
}

bool DSWideText::IsTruncated(std::int64_t in_textLength, std::int64_t in_capacity)
{
    return in_capacity <= in_textLength;
}

template <typename Text> DSTextConverter<Text>::~DSTextConverter() = default;

template <typename Text> ConversionResult* DSTextConverter<Text>::Convert(SqlData& in_source, SqlCData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return nullptr;
    }
    io_target.SetNull(false);
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(in_source, m_sourceHolder);
    holder.RefreshCharBuffer();
    const std::int64_t textLength = holder.GetCharBufferLength();
    io_target.SetLength(static_cast<std::int64_t>(m_text.GetCodeUnitSize()) * textLength);
    const std::int64_t capacity = m_bufferLength / m_text.GetCodeUnitSize();
    if (capacity >= 1)
    {
        const std::int64_t room = capacity - 1;
        const bool cut = room < textLength;
        if (cut && DSTextFit::NONE == FitText(*in_source.GetMetadata(), holder.GetCharBuffer(),
                                              static_cast<std::uint64_t>(textLength), static_cast<std::uint64_t>(room)))
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Support::CONV_OVERFLOW_UNKNOWN);
        m_text.Write(holder.GetCharBuffer(), cut ? room : textLength, io_target.GetBufferAtOffset(), m_bufferLength);
    }
    return Text::IsTruncated(textLength, capacity) ? ConversionResult::STRING_TRUNCATION_CONV_RESULT() : nullptr;
}

template <typename Text> ConversionResult* DSTextConverter<Text>::Convert(SqlCData& in_source, SqlData& io_target)
{
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(io_target, m_targetHolder);
    if (in_source.IsNull())
    {
        holder.SetNull(true);
        return nullptr;
    }
    holder.SetNull(false);
    return m_text.Read(in_source, holder);
}

template class DSTextConverter<DSNarrowText>;
template class DSTextConverter<DSWideText>;
} // namespace PostgreSQLODBC
} // namespace Ovrin
