// DSCharConverter: moves the text of a character-backed value to and from an application buffer: DSCharConverter for
// narrow buffers (the bytes as they are), DSWCharConverter for wide ones (code units of a wide encoding); one
// template over the application text's policy.
#pragma once

#include "Support/CachedDowncast.h"
#include "Support/EncodingType.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/ISqlToCConverter.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IWStringConverter;
}

namespace PostgreSQLODBC
{
class DSCharBaseDataType;

/// Narrow application text: one byte per character, copied straight; the holder borrows the application's bytes.
class DSNarrowText
{
public:
    std::uint8_t GetCodeUnitSize() const { return 1; }
    /// Writes in_count characters and a terminator.
    void Write(const char* in_text, std::int64_t in_count, void* out_buffer, std::int64_t in_bufferLength) const;
    /// Borrows the application's bytes as the holder's text (no copy); they must stay valid while it is used.
    Support::ConversionResult* Read(Support::SqlCData& in_source, DSCharBaseDataType& io_holder) const;
    /// String truncation: the text does not fit with its terminator (the capacity compared as unsigned 32 bits).
    static bool IsTruncated(std::int64_t in_textLength, std::int64_t in_capacity);
};

/// Wide application text in 2-byte units for UTF-16 (little or big endian), 4-byte units for UTF-32, else 1-byte
/// units, through the platform's wide-string converter; lengths and truncation are counted in those units.
class DSWideText
{
public:
    explicit DSWideText(Support::EncodingType in_encoding);
    std::uint8_t GetCodeUnitSize() const { return m_codeUnitSize; }
    /// Writes in_count characters and a terminator in the encoding.
    void Write(const char* in_text, std::int64_t in_count, void* out_buffer, std::int64_t in_bufferLength) const;
    /// The wide text as one byte per character, owned by the holder; a character that does not fit one byte gives
    /// numeric out of range and attaches nothing.
    Support::ConversionResult* Read(Support::SqlCData& in_source, DSCharBaseDataType& io_holder) const;
    /// String truncation: the capacity holds no more than the text.
    static bool IsTruncated(std::int64_t in_textLength, std::int64_t in_capacity);

private:
    Support::IWStringConverter* m_stringConverter;
    Support::EncodingType m_encoding;
    std::uint8_t m_codeUnitSize;
};

/// The SQL side must be a DSCharBaseDataType (anything else raises the assertion exception).
template <typename Text> class DSTextConverter : public Support::ISqlToCConverter, public Support::ICToSqlConverter
{
public:
    /// in_bufferLength: bytes of the application buffer; the other arguments make the text policy (the wide
    /// buffer's encoding).
    template <typename... TextArguments>
    explicit DSTextConverter(std::int64_t in_bufferLength, TextArguments... in_textArguments)
        : m_text(in_textArguments...), m_bufferLength(in_bufferLength)
    {
    }
    ~DSTextConverter() override;

    /// Converted length: unit size times the text length. The capacity is the buffer length in units; the whole
    /// text and a terminator when it has room for more than the text, else as much as fits before a terminator
    /// (nothing written below 1 unit) and string truncation as the text policy decides; a number or date-time text
    /// that may not be cut gives numeric out of range and writes nothing.
    Support::ConversionResult* Convert(Support::SqlData& in_source, Support::SqlCData& io_target) override;

    /// The application's text into the holder, as the text policy reads it.
    Support::ConversionResult* Convert(Support::SqlCData& in_source, Support::SqlData& io_target) override;

    std::uint8_t GetCodeUnitSize() const { return m_text.GetCodeUnitSize(); }

private:
    Text m_text;
    std::int64_t m_bufferLength;
    Support::CachedDowncast<DSCharBaseDataType> m_sourceHolder; // the SQL side of each direction
    Support::CachedDowncast<DSCharBaseDataType> m_targetHolder;
};

extern template class DSTextConverter<DSNarrowText>;
extern template class DSTextConverter<DSWideText>;

/// Narrow buffers: the whole text's length in bytes is the converted length.
using DSCharConverter = DSTextConverter<DSNarrowText>;
/// Wide buffers of a UTF-16 or UTF-32 encoding.
using DSWCharConverter = DSTextConverter<DSWideText>;
} // namespace PostgreSQLODBC
} // namespace Ovrin
