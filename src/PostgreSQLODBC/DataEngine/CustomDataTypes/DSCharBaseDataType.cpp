// DSCharBaseDataType: ownership and state of the text of a character-backed value.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"

#include "Support/Assertions.h"
#include "Support/CachedDowncast.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
DSCharBaseDataType::DSCharBaseDataType(const Support::SqlTypeMetadata& in_metadata) : SqlData(in_metadata) {}

DSCharBaseDataType::~DSCharBaseDataType()
{
    ReleaseCharBuffer();
}

DSCharBaseDataType& DSCharBaseDataType::Of(Support::SqlData& in_data,
                                           Support::CachedDowncast<DSCharBaseDataType>& io_cast)
{
    DSCharBaseDataType* holder = io_cast(&in_data);
    OVRIN_ASSERT(holder != nullptr);
    return *holder;
}

void DSCharBaseDataType::ReleaseCharBuffer()
{
    if (m_ownsCharBuffer)
        delete[] m_charBuffer;
    m_charBuffer = nullptr;
    m_ownsCharBuffer = false;
    m_ownedCapacity = 0;
    m_isParameterText = false;
}

void DSCharBaseDataType::AttachCharBuffer(const char* in_text, std::uint32_t in_length)
{
    ReleaseCharBuffer();
    // Borrowed text is never written: only owned buffers are written, and this one is not owned.
    m_charBuffer = const_cast<char*>(in_text);
    m_charBufferLength = in_length;
    // New text is newer than any value handed out before: a rebuild from that value would overwrite it.
    m_isValueAccessed = false;
    m_isCharBufferChanged = true;
}

void DSCharBaseDataType::AdoptCharBuffer(char* in_text, std::uint32_t in_length, std::size_t in_capacity)
{
    ReleaseCharBuffer();
    m_charBuffer = in_text;
    m_charBufferLength = in_length;
    m_ownsCharBuffer = true;
    m_ownedCapacity = in_capacity;
    m_isValueAccessed = false;
    m_isCharBufferChanged = true;
}

void DSCharBaseDataType::AttachParameterText(const char* in_text, std::uint32_t in_length)
{
    AttachCharBuffer(in_text, in_length);
    m_isParameterText = true;
}

void DSCharBaseDataType::AdoptParameterText(char* in_text, std::uint32_t in_length, std::size_t in_capacity)
{
    AdoptCharBuffer(in_text, in_length, in_capacity);
    m_isParameterText = true;
}

void DSCharBaseDataType::RefreshCharBuffer()
{
    if (!m_isValueAccessed)
        return;
    InitializeCharBuffer();
    m_isValueAccessed = false;
    m_isCharBufferChanged = false;
}

char* DSCharBaseDataType::OwnedCharBuffer(std::size_t in_size)
{
    if (!m_ownsCharBuffer || m_ownedCapacity < in_size)
    {
        ReleaseCharBuffer();
        m_charBuffer = new char[in_size];
        m_ownsCharBuffer = true;
        m_ownedCapacity = in_size;
    }
    return m_charBuffer;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
