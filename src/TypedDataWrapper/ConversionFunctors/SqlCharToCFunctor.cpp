// The character-to-character builder and the encoding rules it decides by.
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/CharacterConverterChoice.h"
#include "TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace Support
{
void Impl::CheckOptimizedPairEncodings(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                       EncodingType in_sourceEncoding, EncodingType in_targetEncoding)
{
    OVRIN_ASSERT(in_source.GetEncoding() == in_sourceEncoding);
    OVRIN_ASSERT(in_target.GetEncoding() == in_targetEncoding);
}

AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                                    IConversionFlagsSource*)
{
    return ChooseCharacterToCharacterConverter<QelSqlToCConverter, ISqlToCConverter>(in_source, in_target);
}
} // namespace Support
} // namespace Ovrin
