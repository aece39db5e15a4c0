// The bulk converters of the character rows into C CHAR and C WCHAR: the three character functors in the bulk loop,
// instantiated here once for every table.
#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"

#include "TypedDataWrapper/ConversionFunctors/CharacterConverterChoice.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"

namespace Ovrin
{
namespace Support
{
namespace
{
/// The bulk converter over a functor, as a template of one parameter.
template <typename F> using BulkCharacterConverter = SqlToCBulkConverter<F>;
} // namespace

AutoPtr<ISqlToCBulkConverter> MakeCharacterToCharacterBulkConverter(const SqlTypeMetadata& in_source,
                                                                    const SqlCTypeMetadata& in_target)
{
    return ChooseCharacterToCharacterConverter<BulkCharacterConverter, ISqlToCBulkConverter>(in_source, in_target);
}
} // namespace Support
} // namespace Ovrin
