// DSTextFit: how much of a number's or a date-time value's server text an application's character buffer may take,
// and the deliveries of such a text (a GUID's in upper case) that SQLGetData and the bound columns share.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSTextFit.h"

#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
/// "hh:mm:ss" and "YYYY-MM-DD hh:mm:ss": what a cut must keep of a time and of a timestamp.
constexpr std::uint64_t WHOLE_TIME = 8;
constexpr std::uint64_t WHOLE_TIMESTAMP = 19;

bool Holds(const char* in_text, std::uint64_t in_length, char in_character)
{
    return nullptr != std::memchr(in_text, in_character, static_cast<std::size_t>(in_length));
}

/// Whether a text of in_length bytes that does not fit in_room characters (before the terminator) may not be cut: 22003
/// is posted and the length set to in_reported; nothing is written. A buffer without room for the terminator refuses
/// nothing (the text is cut to nothing, 01004).
bool RefuseCut(DSTextKind in_kind, const void* in_text, long in_length, std::int64_t in_room, long in_reported,
               long& io_length, Support::IConversionListener& in_listener)
{
    if (in_room < 0 || DSTextFit::NONE != FitText(in_kind, static_cast<const char*>(in_text),
                                                  static_cast<std::uint64_t>(std::max<long>(in_length, 0)),
                                                  static_cast<std::uint64_t>(in_room)))
        return false;
    io_length = in_reported;
    in_listener.Post(Support::ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(Support::CONV_OVERFLOW_UNKNOWN));
    return true;
}

/// The byte with 'a' to 'f' raised to upper case, every other byte as it is. Without a branch: the digits and letters
/// of a GUID's text come in no order that a branch could predict.
char RaiseHexLetter(char in_byte)
{
    const bool letter = static_cast<unsigned char>(in_byte - 'a') < 6;
    return static_cast<char>(in_byte - ('a' - 'A') * static_cast<int>(letter));
}

/// Hands in_deliver the text of in_length bytes as the application receives a GUID's: its hexadecimal digits 'a' to
/// 'f' in upper case, as a GUID value prints, every other byte as sent. The text is raised in a copy (on the stack for
/// the server's 36 characters), never in place: other workers read the segment's text.
template <typename Deliver> void DeliverUpperCaseGuid(const void* in_text, long in_length, Deliver&& in_deliver)
{
    constexpr std::size_t GUID_COPY_BYTES = 64;
    if (in_length <= 0)
        return in_deliver(in_text);
    const char* text = static_cast<const char*>(in_text);
    const std::size_t length = static_cast<std::size_t>(in_length);
    if (length > GUID_COPY_BYTES)
    {
        std::string large(text, length);
        for (char& byte : large)
            byte = RaiseHexLetter(byte);
        return in_deliver(static_cast<const void*>(large.data()));
    }
    char local[GUID_COPY_BYTES];
    constexpr std::size_t STEP = 16;
    // Steps of 16 bytes, which the compiler makes one vector operation each, the last one ending at the text's end
    // (raising a byte twice changes nothing): three for the server's 36 characters.
    const auto raiseStep = [&](std::size_t in_at)
    {
        for (std::size_t i = in_at; i < in_at + STEP; ++i)
            local[i] = RaiseHexLetter(text[i]);
    };
    if (length < STEP)
    {
        for (std::size_t i = 0; i < length; ++i)
            local[i] = RaiseHexLetter(text[i]);
    }
    else
    {
        for (std::size_t at = 0; at + STEP <= length; at += STEP)
            raiseStep(at);
        raiseStep(length - STEP);
    }
    in_deliver(static_cast<const void*>(local));
}
} // namespace

DSTextKind TextKindOf(const Support::SqlTypeMetadata& in_type)
{
    if (in_type.IsIntegerType())
        return DSTextKind::INTEGER;
    if (in_type.IsExactNumericType() || in_type.IsApproximateNumericType())
        return DSTextKind::NUMBER;
    switch (in_type.GetSqlType())
    {
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return DSTextKind::DATE;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return DSTextKind::TIME;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return DSTextKind::TIMESTAMP;
    case SQL_GUID:
        return DSTextKind::GUID;
    default:
        return DSTextKind::OTHER;
    }
}

DSTextFit FitText(DSTextKind in_kind, const char* in_text, std::uint64_t in_length, std::uint64_t in_room)
{
    if (in_length <= in_room)
        return DSTextFit::WHOLE;
    std::uint64_t kept = 0;
    switch (in_kind)
    {
    case DSTextKind::INTEGER:
    case DSTextKind::DATE:
    case DSTextKind::GUID:
        return DSTextFit::NONE;
    case DSTextKind::NUMBER:
    {
        const void* point = std::memchr(in_text, '.', static_cast<std::size_t>(in_length));
        if (nullptr == point || Holds(in_text, in_length, 'e') || Holds(in_text, in_length, 'E'))
            return DSTextFit::NONE;
        kept = static_cast<std::uint64_t>(static_cast<const char*>(point) - in_text);
        break;
    }
    case DSTextKind::TIME:
        kept = WHOLE_TIME;
        break;
    case DSTextKind::TIMESTAMP:
        if (in_length >= 2 && 'B' == in_text[in_length - 2] && 'C' == in_text[in_length - 1])
            return DSTextFit::NONE;
        kept = WHOLE_TIMESTAMP;
        break;
    case DSTextKind::OTHER:
        return DSTextFit::CUT;
    }
    return kept <= in_room ? DSTextFit::CUT : DSTextFit::NONE;
}

DSTextFit FitText(const Support::SqlTypeMetadata& in_type, const char* in_text, std::uint64_t in_length,
                  std::uint64_t in_room)
{
    return FitText(TextKindOf(in_type), in_text, in_length, in_room);
}

void DSTextCopyFunctor::operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                                   Support::IConversionListener& in_listener) const
{
    if (io_target &&
        RefuseCut(kind, in_source, in_sourceLength, copy.bufferLength - 1, in_sourceLength, io_length, in_listener))
        return;
    if (DSTextKind::GUID != kind || !io_target)
        return copy(in_source, in_sourceLength, io_target, io_length, in_listener);
    DeliverUpperCaseGuid(in_source, in_sourceLength,
                         [&](const void* in_text)
                         { copy(in_text, in_sourceLength, io_target, io_length, in_listener); });
}

void DSTextTranscodingFunctor::operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                                          Support::IConversionListener& in_listener)
{
    if (io_target && RefuseCut(kind, in_source, in_sourceLength, io_length / unit - 1, in_sourceLength * unit,
                               io_length, in_listener))
        return;
    if (DSTextKind::GUID != kind || !io_target)
        return transcode(in_source, in_sourceLength, io_target, io_length, in_listener);
    DeliverUpperCaseGuid(in_source, in_sourceLength,
                         [&](const void* in_text)
                         { transcode(in_text, in_sourceLength, io_target, io_length, in_listener); });
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
