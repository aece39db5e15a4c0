// DSCharConverter: moves the text of a character-backed value to and from an application buffer: DSCharConverter for
// narrow buffers (the bytes as they are), DSWCharConverter for wide ones (code units of a wide encoding); one
// template over the application text's policy.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSTextFit.h"
#include "Support/CachedDowncast.h"
#include "Support/EncodingType.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/ISqlToCConverter.h"

#include <cstdint>
#include <optional>

namespace Ovrin
{
namespace Support
{
class IConversionListener;
class IWStringConverter;
class SqlTypeMetadata;
} // namespace Support

namespace PostgreSQLODBC
{
class DSCharBaseDataType;

/// Narrow application text: one byte per character, copied straight; the holder borrows the application's bytes.
class DSNarrowText
{
public:
    std::uint8_t GetCodeUnitSize() const { return 1; }
    /// The holder's text into the buffer as the bound C CHAR columns deliver it (DSTextCopyFunctor); io_length holds
    /// the buffer length on entry and the text's length on return.
    void Deliver(const Support::SqlTypeMetadata& in_type, const char* in_text, long in_length, void* io_target,
                 long& io_length, Support::IConversionListener& in_listener) const;
    /// Borrows the application's bytes as the holder's parameter text (no copy); they must stay valid while it is
    /// used.
    Support::ConversionResult* Read(Support::SqlCData& in_source, DSCharBaseDataType& io_holder) const;
};

/// Wide application text in 2-byte units for UTF-16 (little or big endian), 4-byte units for UTF-32, else 1-byte
/// units: the holder's text transcoded from the column's encoding, as the bound C WCHAR columns deliver it; read back
/// through the platform's wide-string converter.
class DSWideText
{
public:
    explicit DSWideText(Support::EncodingType in_encoding);
    std::uint8_t GetCodeUnitSize() const { return m_codeUnitSize; }
    /// The holder's text transcoded into the buffer (DSTextTranscodingFunctor, made for the column's encoding at the
    /// first value); io_length holds the buffer length on entry and the transcoded text's length on return.
    void Deliver(const Support::SqlTypeMetadata& in_type, const char* in_text, long in_length, void* io_target,
                 long& io_length, Support::IConversionListener& in_listener);
    /// The wide text as one byte per character, owned by the holder as its parameter text; a character that does
    /// not fit one byte makes it no literal of any of the holders' types (22018) and attaches nothing.
    Support::ConversionResult* Read(Support::SqlCData& in_source, DSCharBaseDataType& io_holder) const;

private:
    Support::IWStringConverter* m_stringConverter;
    Support::EncodingType m_encoding;
    std::uint8_t m_codeUnitSize;
    std::optional<DSTextTranscodingFunctor> m_transcoding; // for the encoding of the values delivered so far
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

    /// The text as the text policy delivers it, as the bound columns of the same type deliver it: the whole text and
    /// a terminator when they fit, else as much as fits before a terminator and string truncation; a number,
    /// date-time or GUID text that may not be cut where it would be gives numeric out of range and writes nothing.
    /// The converted length is the whole delivered text's.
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
