// SqlData: the holder of one SQL value, and the two intermediate bases of the fixed-size and variable-length
// holders.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;

/// A holder keeps a reference to its metadata, which must outlive it. Used by one thread at a time.
class SqlData
{
public:
    explicit SqlData(const SqlTypeMetadata& in_metadata);
    virtual ~SqlData();

    /// The value bytes (null for an attached holder without a buffer). Meaningless while the value is NULL.
    virtual unsigned char* GetBuffer() = 0;

    /// Sets the length of a variable-length value; fixed holders keep the size of their value.
    virtual void SetLength(unsigned int in_length);

    /// Only the attached holder accepts a buffer; the others throw InvalidOperationException.
    virtual void AttachBuffer(unsigned char* in_buffer, unsigned int in_length);

    const SqlTypeMetadata* GetMetadata() const { return m_metadata; }

    /// Bytes of the value held.
    unsigned int GetLength() const { return m_length; }

    /// Full length of the last value converted into this holder (may exceed the bytes kept after truncation).
    std::int64_t GetConvertedLength() const { return m_convertedLength; }
    void SetConvertedLength(std::int64_t in_length) { m_convertedLength = in_length; }

    bool IsNull() const { return m_isNull; }
    void SetNull(bool in_isNull) { m_isNull = in_isNull; }

    SqlData(const SqlData&) = delete;
    SqlData& operator=(const SqlData&) = delete;

protected:
    /// Where in the object the storage lies, set once by the concrete holder (see GetBuffer of the bases).
    void SetStoragePosition(const void* in_storage);

    const SqlTypeMetadata* m_metadata;
    unsigned int m_length;
    std::int64_t m_convertedLength;
    bool m_isNull;
    std::uint8_t m_storagePosition;
};

/// Base of the fixed-size holders: the value is stored inside the object.
class SqlFixedLengthTypeBase : public SqlData
{
public:
    SqlFixedLengthTypeBase(unsigned int in_length, const SqlTypeMetadata& in_metadata);
    ~SqlFixedLengthTypeBase() override;

    /// The address of the value inside the object.
    unsigned char* GetBuffer() final { return reinterpret_cast<unsigned char*>(this) + m_storagePosition; }
};

/// Base of the variable-length holders: the object stores a pointer to the value.
class SqlDataTrivalGetBufferBase : public SqlData
{
public:
    explicit SqlDataTrivalGetBufferBase(const SqlTypeMetadata& in_metadata);
    ~SqlDataTrivalGetBufferBase() override;

    /// The holder's current data pointer.
    unsigned char* GetBuffer() final
    {
        return *reinterpret_cast<unsigned char**>(reinterpret_cast<unsigned char*>(this) + m_storagePosition);
    }
};

/// One fixed-size value of type T stored inline, starting at T's default (zero, 1900-01-01, ...).
template <typename T> class SqlFixedLengthType : public SqlFixedLengthTypeBase
{
public:
    explicit SqlFixedLengthType(const SqlTypeMetadata& in_metadata)
        : SqlFixedLengthTypeBase(sizeof(T), in_metadata), m_value{}
    {
        SetStoragePosition(&m_value);
    }

    T& GetValue() { return m_value; }

private:
    T m_value;
};
} // namespace Support
} // namespace Ovrin
