// CharToCharCvt and WCharToWCharCvt: character data re-encoded through a kept stream converter.
#include "TypedDataWrapper/Conversions/CharToCharCvt.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/IWStreamConverter.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/Conversions/IdentVarLenCvt.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"

namespace Ovrin
{
namespace Support
{
// Re-encodes character data between encodings through a stream converter held in the object, and
// picks the converter for each character-to-character cell. The builder chooses first, each
// CheckKinds then guards the types it accepts, and both converter classes pass their values to the
// one Reencode. Since m_converter survives between calls, an object carries state from one
// conversion to the next.
CharacterReencoding::CharacterReencoding(IWStreamConverterFactory* in_factory) : m_factory(in_factory) {}

// Defined here because the header only forward declares IWStreamConverter, and destroying the
// AutoPtr member needs the complete type.
CharacterReencoding::~CharacterReencoding() = default;

ConversionResult* CharacterReencoding::Reencode(SqlData& in_source, SqlData& io_target)
{
    const EncodingType sourceEncoding = in_source.GetMetadata()->GetEncoding();
    const EncodingType targetEncoding = io_target.GetMetadata()->GetEncoding();
    const std::uint64_t units = in_source.GetLength() / SqlToSqlSupport::CodeUnitBytes(in_source);
    // Worst case in bytes: each source unit is taken as a whole code point of the greatest target
    // length. Ten UTF-8 bytes going to UTF-16 ask for 2 * 10 * 2 = 40 bytes. The 64-bit units
    // operand keeps the product from being computed in 32 bits.
    const std::uint64_t capacity =
        EncodingInfo::GetMaxCodeUnitsInCodePoint(targetEncoding) * units * SqlToSqlSupport::CodeUnitBytes(io_target);
    // The grant can be smaller than the capacity, so the conversion below is bounded by room.
    const std::uint32_t room = SqlToSqlSupport::GrantLength(io_target, capacity);
    SingleRowConversionListener listener;
    long written = 0;
    StringTypesConversion::ConvertCharHelper(
        in_source.GetBuffer(), static_cast<long>(in_source.GetLength()), sourceEncoding, io_target.GetBuffer(),
        static_cast<long>(room), targetEncoding, &written, nullptr, false, false, m_converter, listener, m_factory);
    // Both lengths come from the bytes written, replacing the worst-case size asked for above.
    io_target.SetLength(static_cast<std::uint32_t>(written));
    io_target.SetConvertedLength(written);
    return listener.TakeResult();
}

void CharToCharCvt::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    OVRIN_ASSERT(in_source.GetMetadata()->IsCharacterType());
    OVRIN_ASSERT(in_target.GetMetadata()->IsCharacterType() || in_target.GetMetadata()->IsWideCharacterType());
}

void WCharToWCharCvt::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    OVRIN_ASSERT(in_source.GetMetadata()->IsAnyCharacterType());
    OVRIN_ASSERT(in_target.GetMetadata()->IsAnyCharacterType());
}

AutoPtr<ISqlToSqlConverter> SqlToSqlIdentCharCvtBuilder(const SqlTypeMetadata& in_source,
                                                        const SqlTypeMetadata& in_target,
                                                        IConversionFlagsSource* in_flags)
{
    // Tested before the source's width, so wide text of equal encoding is also copied rather than
    // re-encoded.
    if (in_source.GetEncoding() == in_target.GetEncoding())
        return SqlToSqlBuilder<IdentVarLenCvt>(in_source, in_target, in_flags);
    if (in_source.IsWideCharacterType())
        return SqlToSqlBuilder<WCharToWCharCvt>(in_source, in_target, in_flags);
    return SqlToSqlBuilder<CharToCharCvt>(in_source, in_target, in_flags);
}
} // namespace Support
} // namespace Ovrin
