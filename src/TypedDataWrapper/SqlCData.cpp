// SqlCData: construction and retyping of an application buffer descriptor.
#include "TypedDataWrapper/SqlCData.h"

#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"

namespace Ovrin
{
namespace Support
{
// Binds a descriptor to metadata that is either made by the factory and owned, or lent by the
// caller. The ownership flag decides whether the destructor and a retyping delete it. The factory
// is held by reference and used again on retyping, so it must outlive the descriptor.
SqlCData::SqlCData(SqlCTypeMetadataFactory& in_factory, std::int16_t in_cType)
    : m_factory(in_factory), m_metadata(nullptr), m_data(nullptr), m_dataLength(0), m_offset(0), m_length(0),
      m_isNull(false), m_isBufferValid(true), m_ownsMetadata(true)
{
    m_metadata = m_factory.CreateNewSqlCTypeMetadata(in_cType).Detach();
}

SqlCData::SqlCData(SqlCTypeMetadataFactory& in_factory, SqlCTypeMetadata& in_metadata)
    : m_factory(in_factory), m_metadata(&in_metadata), m_data(nullptr), m_dataLength(0), m_offset(0), m_length(0),
      m_isNull(false), m_isBufferValid(true), m_ownsMetadata(false)
{
}

SqlCData::~SqlCData()
{
    if (m_ownsMetadata)
        delete m_metadata;
}

void SqlCData::SetSqlCType(std::int16_t in_cType)
{
    m_data = nullptr;
    m_offset = 0;
    m_length = 0;
    m_isNull = false;
    m_isBufferValid = true;
    if (m_metadata->GetSqlCType() == in_cType)
    {
        // Lent metadata is reset in place too, which its owner will see.
        m_factory.ResetTypeDefaults(m_metadata);
        return;
    }
    // Created before the old metadata is deleted, so an exception here leaves m_metadata pointing
    // at a live object.
    AutoPtr<SqlCTypeMetadata> fresh = m_factory.CreateNewSqlCTypeMetadata(in_cType);
    if (m_ownsMetadata)
        delete m_metadata;
    m_metadata = fresh.Detach();
    m_ownsMetadata = true;
}
} // namespace Support
} // namespace Ovrin
