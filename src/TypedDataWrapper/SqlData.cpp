// SqlData and its bases; the two variable-length holders.
#include "TypedDataWrapper/SqlData.h"

#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "TypedDataWrapper/SqlVarLengthOwnedType.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
constexpr std::int64_t INITIAL_CAPACITY_LIMIT = 256;
constexpr unsigned int GEOMETRIC_GROWTH_LIMIT = 65535;

[[noreturn]] void ThrowInvalidOperation(const char* in_operation)
{
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR), QEL_LOCALIZABLE_STRING_VEC1(in_operation)));
}
} // namespace

SqlData::SqlData(const SqlTypeMetadata& in_metadata)
    : m_metadata(&in_metadata), m_length(0), m_convertedLength(0), m_isNull(false), m_storagePosition(0)
{
}

SqlData::~SqlData() = default;

void SqlData::SetLength(unsigned int) {}

void SqlData::AttachBuffer(unsigned char*, unsigned int)
{
    ThrowInvalidOperation("AttachBuffer");
}

void SqlData::SetStoragePosition(const void* in_storage)
{
    const std::ptrdiff_t position =
        static_cast<const unsigned char*>(in_storage) - reinterpret_cast<const unsigned char*>(this);
    OVRIN_ABORT_ASSERT(position > 0 && position <= UINT8_MAX);
    m_storagePosition = static_cast<std::uint8_t>(position);
}

SqlFixedLengthTypeBase::SqlFixedLengthTypeBase(unsigned int in_length, const SqlTypeMetadata& in_metadata)
    : SqlData(in_metadata)
{
    m_length = in_length;
}

SqlFixedLengthTypeBase::~SqlFixedLengthTypeBase() = default;

SqlDataTrivalGetBufferBase::SqlDataTrivalGetBufferBase(const SqlTypeMetadata& in_metadata) : SqlData(in_metadata) {}

SqlDataTrivalGetBufferBase::~SqlDataTrivalGetBufferBase() = default;

SqlVarLengthOwnedType::SqlVarLengthOwnedType(const SqlTypeMetadata& in_metadata)
    : SqlDataTrivalGetBufferBase(in_metadata), m_bufferInUse(&m_ownBuffer), m_data(nullptr)
{
    OVRIN_ASSERT(TDW_BUFFER_OWNED == in_metadata.GetBufferOwnership());
    const std::int64_t capacity = std::clamp<std::int64_t>(in_metadata.GetOctetLength(), 0, INITIAL_CAPACITY_LIMIT);
    m_ownBuffer.Resize(static_cast<std::uint64_t>(capacity));
    m_data = m_ownBuffer.Get();
    m_length = static_cast<unsigned int>(capacity);
    SetStoragePosition(&m_data);
}

SqlVarLengthOwnedType::~SqlVarLengthOwnedType() = default;

void SqlVarLengthOwnedType::SetLength(unsigned int in_length)
{
    const std::uint64_t capacity = m_bufferInUse->GetLength();
    if (capacity < in_length)
    {
        if (in_length > GEOMETRIC_GROWTH_LIMIT || 0 == capacity)
        {
            // The old contents are not kept.
            m_bufferInUse->Resize(in_length);
        }
        else
        {
            double grown = static_cast<double>(capacity);
            while (static_cast<std::uint64_t>(grown) < in_length)
                grown *= 1.5;
            AutoArrayPtr<unsigned char> larger(static_cast<std::uint64_t>(grown));
            std::memcpy(larger.Get(), m_bufferInUse->Get(), capacity);
            m_bufferInUse->Swap(larger);
        }
    }
    m_data = m_bufferInUse->Get();
    m_length = in_length;
}

void SqlVarLengthOwnedType::SetBuffer(AutoArrayPtr<unsigned char> in_buffer, unsigned int in_length)
{
    *m_bufferInUse = std::move(in_buffer);
    m_data = m_bufferInUse->Get();
    m_length = static_cast<unsigned int>(std::min<std::uint64_t>(in_length, m_bufferInUse->GetLength()));
}

AutoArrayPtr<unsigned char> SqlVarLengthOwnedType::TakeBuffer()
{
    AutoArrayPtr<unsigned char> taken(std::move(*m_bufferInUse));
    m_data = nullptr;
    m_length = 0;
    return taken;
}

void SqlVarLengthOwnedType::OverrideDataBuffer(AutoArrayPtr<unsigned char>& io_buffer)
{
    m_bufferInUse = &io_buffer;
    m_data = m_bufferInUse->Get();
    m_length = 0;
}

void SqlVarLengthOwnedType::StopOverridingDataBuffer()
{
    m_bufferInUse = &m_ownBuffer;
    m_data = m_bufferInUse->Get();
    m_length = 0;
}

SqlVarLengthAttachedType::SqlVarLengthAttachedType(const SqlTypeMetadata& in_metadata)
    : SqlDataTrivalGetBufferBase(in_metadata), m_data(nullptr)
{
    OVRIN_ASSERT(TDW_BUFFER_ATTACHED == in_metadata.GetBufferOwnership());
    SetStoragePosition(&m_data);
}

SqlVarLengthAttachedType::~SqlVarLengthAttachedType() = default;

void SqlVarLengthAttachedType::AttachBuffer(unsigned char* in_buffer, unsigned int in_length)
{
    m_data = in_buffer;
    m_length = in_length;
}

void SqlVarLengthAttachedType::SetLength(unsigned int)
{
    ThrowInvalidOperation("SetLength");
}
} // namespace Support
} // namespace Ovrin
