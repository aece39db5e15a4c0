// SqlCData: describes one application (C) buffer: its C type, where the bytes are, the lengths and the NULL flag.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlCTypeMetadata;
class SqlCTypeMetadataFactory;

/// Belongs to one caller at a time; recycled through SqlCDataPool.
class SqlCData
{
public:
    /// Owns new metadata of the C type from the factory; no buffer, buffer valid.
    SqlCData(SqlCTypeMetadataFactory& in_factory, std::int16_t in_cType);

    /// Uses the caller's metadata without owning it.
    SqlCData(SqlCTypeMetadataFactory& in_factory, SqlCTypeMetadata& in_metadata);

    ~SqlCData();

    /// Readies the descriptor for a new use: clears the buffer pointer, offset, length and NULL flag (the data
    /// length stays); the same C type resets the metadata to its defaults, another type gets new owned metadata.
    void SetSqlCType(std::int16_t in_cType);

    /// Forgets the buffer pointer.
    void DetachBuffer() { m_data = nullptr; }

    SqlCTypeMetadata* GetMetadata() const { return m_metadata; }
    void* GetBuffer() const { return m_data; }
    void SetBuffer(void* in_data) { m_data = in_data; }

    /// The buffer pointer plus the offset.
    void* GetBufferAtOffset() const { return static_cast<unsigned char*>(m_data) + m_offset; }

    /// Length of the data the application supplied (the source length of C-to-SQL conversions).
    std::int64_t GetDataLength() const { return m_dataLength; }
    void SetDataLength(std::int64_t in_length) { m_dataLength = in_length; }

    std::int64_t GetOffset() const { return m_offset; }
    void SetOffset(std::int64_t in_offset) { m_offset = in_offset; }

    /// The length the last SQL-to-C conversion produced.
    std::int64_t GetLength() const { return m_length; }
    void SetLength(std::int64_t in_length) { m_length = in_length; }

    bool IsNull() const { return m_isNull; }
    void SetNull(bool in_isNull) { m_isNull = in_isNull; }

    /// When false the SQL-to-C converters pass no target buffer to the conversion.
    bool IsBufferValid() const { return m_isBufferValid; }
    void SetBufferValid(bool in_isValid) { m_isBufferValid = in_isValid; }

    bool OwnsMetadata() const { return m_ownsMetadata; }

    SqlCData(const SqlCData&) = delete;
    SqlCData& operator=(const SqlCData&) = delete;

private:
    SqlCTypeMetadataFactory& m_factory;
    SqlCTypeMetadata* m_metadata;
    void* m_data;
    std::int64_t m_dataLength;
    std::int64_t m_offset;
    std::int64_t m_length;
    bool m_isNull;
    bool m_isBufferValid;
    bool m_ownsMetadata;
};
} // namespace Support
} // namespace Ovrin
