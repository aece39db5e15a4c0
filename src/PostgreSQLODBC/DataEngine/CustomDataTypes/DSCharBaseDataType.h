// DSCharBaseDataType: a SQL value held as its text, parsed only when a typed consumer asks for it and formatted
// again only when the typed value may have changed.
#pragma once

#include "TypedDataWrapper/SqlData.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
template <typename T> class CachedDowncast;
}

namespace PostgreSQLODBC
{
/// The text is borrowed (from a protocol result or an application buffer) or owned (built by the holder itself).
/// States: text and value in step; text newer (the text was replaced, GetBuffer parses it); value handed out
/// (GetBuffer gave the typed value away, the caller may have changed it, the text is rebuilt before it is read).
class DSCharBaseDataType : public Support::SqlData
{
public:
    explicit DSCharBaseDataType(const Support::SqlTypeMetadata& in_metadata);
    ~DSCharBaseDataType() override;

    /// The holder that in_data is, found through the caller's cast (one per stream of values, such as a column);
    /// anything else raises the assertion exception.
    static DSCharBaseDataType& Of(Support::SqlData& in_data, Support::CachedDowncast<DSCharBaseDataType>& io_cast);

    /// Writes the typed value as text (into an owned buffer).
    virtual void InitializeCharBuffer() = 0;

    /// The text, not necessarily terminated; null when none.
    const char* GetCharBuffer() const { return m_charBuffer; }
    std::uint32_t GetCharBufferLength() const { return m_charBufferLength; }
    bool IsValueAccessed() const { return m_isValueAccessed; }
    bool IsCharBufferChanged() const { return m_isCharBufferChanged; }

    /// Borrows the text (no copy; it must stay valid while the holder uses it) and marks it newer than the value, also
    /// than a value handed out before (which no rebuild then writes back).
    void AttachCharBuffer(const char* in_text, std::uint32_t in_length);

    /// Takes ownership of a text allocated with new[] (in_capacity bytes) and marks it newer than the value.
    void AdoptCharBuffer(char* in_text, std::uint32_t in_length, std::size_t in_capacity);

    /// AttachCharBuffer and AdoptCharBuffer for an application's character parameter: the typed value of such a
    /// text is read as ODBC converts character data (VUDParameterText: blanks ignored, anything but a literal of
    /// the type refused with its SQLSTATE), never by the server's text rules. The text itself is sent unchanged
    /// unless the typed value is handed out.
    void AttachParameterText(const char* in_text, std::uint32_t in_length);
    void AdoptParameterText(char* in_text, std::uint32_t in_length, std::size_t in_capacity);

    /// Whether the text is an application's parameter text (until the next text replaces it).
    bool IsParameterText() const { return m_isParameterText; }

    /// When the typed value was handed out: rebuilds the text and marks both in step. Otherwise nothing.
    void RefreshCharBuffer();

protected:
    /// The GetBuffer protocol of every member: parse a newer text first (a parse failure leaves the flags as they
    /// were), then mark the value handed out.
    template <typename Parse> unsigned char* AccessValue(void* in_value, Parse in_parse)
    {
        if (m_isCharBufferChanged && m_charBuffer != nullptr)
        {
            in_parse();
            m_isCharBufferChanged = false;
        }
        m_isValueAccessed = true;
        return static_cast<unsigned char*>(in_value);
    }

    /// The owned buffer to write a rebuilt text into: the one held when it has room for in_size bytes, else a new
    /// one of in_size bytes (an adopted text may be shorter than what the member writes).
    char* OwnedCharBuffer(std::size_t in_size);

    /// Releases an owned text; the holder then has none (and no parameter text).
    void ReleaseCharBuffer();

    char* m_charBuffer = nullptr;
    std::uint32_t m_charBufferLength = 0;
    bool m_ownsCharBuffer = false;
    std::size_t m_ownedCapacity = 0; // bytes of the owned buffer
    bool m_isValueAccessed = false;
    bool m_isCharBufferChanged = false;
    bool m_isParameterText = false; // the text is an application's parameter text
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
