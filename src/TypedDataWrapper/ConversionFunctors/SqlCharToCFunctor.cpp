// The character-to-character builder, the encoding rules it decides by, and the general path's cut.
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/CharacterConverterChoice.h"
#include "TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
// The optimised converter's constructor calls this; its per-row call takes S and T from the
// template arguments and never looks at the descriptions.
void Impl::CheckOptimizedPairEncodings(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                       EncodingType in_sourceEncoding, EncodingType in_targetEncoding)
{
    OVRIN_ASSERT(in_source.GetEncoding() == in_sourceEncoding);
    OVRIN_ASSERT(in_target.GetEncoding() == in_targetEncoding);
}

void CharToFromWCharCvtFunctor::operator()(const void* in_source, long in_sourceLength, void* io_target,
                                           long& io_length, IConversionListener& in_listener)
{
    const long unit = CharacterCodeUnitWidth(targetEncoding);
    const long length = static_cast<long>(TextLength(in_sourceLength));
    long written = 0;
    long total = 0;
    // With a UTF-16 target and a 7-byte buffer, unit is 2 and the text gets (7 / 2 - 1) * 2 = 4
    // bytes, leaving room for the terminator. A buffer of exactly one unit gives the text 0 bytes
    // and holds the terminator alone.
    if (io_target && io_length >= unit)
    {
        // The converter fills the code units before the terminator to their last byte; the terminator follows.
        StringTypesConversion::ConvertCharHelper(in_source, length, sourceEncoding, io_target,
                                                 (io_length / unit - 1) * unit, targetEncoding, &written, &total, false,
                                                 false, converter, in_listener);
        // Placed by written, not by the capacity, so a short value ends right after its text.
        std::memset(static_cast<unsigned char*>(io_target) + written, 0, static_cast<std::size_t>(unit));
    }
    else
    {
        // No output here, only the count for total.
        StringTypesConversion::ConvertCharHelper(in_source, length, sourceEncoding, nullptr, 0, targetEncoding,
                                                 &written, &total, false, false, converter, in_listener);
        // A null target only asks for the length, so it gets no warning.
        if (io_target)
            FunctorResults::PostStringTruncation(in_listener); // not even the terminator fits
    }
    // Set last because io_length is the buffer length until here; a caller reusing the variable
    // must reset it before the next value.
    io_length = total;
}

// The functors keep the encodings, and the identity copy its buffer length, from build time, so a
// changed description needs a new converter.
AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                                    IConversionFlagsSource*)
{
    return ChooseCharacterToCharacterConverter<QelSqlToCConverter, ISqlToCConverter>(in_source, in_target);
}
} // namespace Support
} // namespace Ovrin
