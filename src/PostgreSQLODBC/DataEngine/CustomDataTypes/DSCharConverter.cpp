// DSCharConverter: bounded copies between holder text and narrow application buffers.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharConverter.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSTextFit.h"
#include "Support/CachedDowncast.h"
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


DSCharConverter::DSCharConverter(std::int64_t in_bufferLength) : m_bufferLength(in_bufferLength) {}

DSCharConverter::~DSCharConverter() = default;

ConversionResult* DSCharConverter::Convert(SqlData& in_source, SqlCData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return nullptr;
    }
    io_target.SetNull(false);
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(in_source, m_sourceHolder);
    holder.RefreshCharBuffer();
    const std::uint32_t textLength = holder.GetCharBufferLength();
    io_target.SetLength(textLength);
    if (m_bufferLength > 0)
    {
        const std::uint64_t room = static_cast<std::uint64_t>(m_bufferLength - 1);
        if (DSTextFit::NONE == FitText(*in_source.GetMetadata(), holder.GetCharBuffer(), textLength, room))
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Support::CONV_OVERFLOW_UNKNOWN);
        const std::size_t count = static_cast<std::size_t>(room < textLength ? room : textLength);
        char* target = static_cast<char*>(io_target.GetBufferAtOffset());
        if (count > 0)
            std::memcpy(target, holder.GetCharBuffer(), count);
        target[count] = '\0';
    }
    if (textLength >= static_cast<std::uint32_t>(m_bufferLength))
        return ConversionResult::STRING_TRUNCATION_CONV_RESULT();
    return nullptr;
}

ConversionResult* DSCharConverter::Convert(SqlCData& in_source, SqlData& io_target)
{
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(io_target, m_targetHolder);
    if (in_source.IsNull())
    {
        holder.SetNull(true);
        return nullptr;
    }
    holder.SetNull(false);
    holder.AttachCharBuffer(static_cast<const char*>(in_source.GetBufferAtOffset()),
                            static_cast<std::uint32_t>(in_source.GetDataLength()));
    return nullptr;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
