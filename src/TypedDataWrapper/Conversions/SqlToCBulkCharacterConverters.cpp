// The bulk converters of the character rows into C CHAR and C WCHAR: the three character functors in the bulk loop,
// instantiated here once for every table.
#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"

#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCBulkConverter.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace Support
{
namespace
{
namespace BulkCharacterImpl
{
/// Makes the bulk converter of an optimised pair (its constructor checks the two descriptions' encodings).
struct CreateOptimizedSqlToCEncodingBulkConverter
{
    template <EncodingType S, EncodingType T>
    ISqlToCBulkConverter* operator()(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target) const
    {
        return new SqlToCBulkConverter<OptimizedSqlToCEncodingConverter<S, T>>(
            OptimizedSqlToCEncodingConverter<S, T>(in_source, in_target));
    }
};

template <int N> AutoPtr<ISqlToCBulkConverter> MakeIdentity(const SqlCTypeMetadata& in_target)
{
    return AutoPtr<ISqlToCBulkConverter>(new SqlToCBulkConverter<CharToCharIdentEncCvtFunctor<N>>(
        CharToCharIdentEncCvtFunctor<N>(NonNegativeCapacity(in_target.GetBufferLength()))));
}
} // namespace BulkCharacterImpl
} // namespace

AutoPtr<ISqlToCBulkConverter> MakeCharacterToCharacterBulkConverter(const SqlTypeMetadata& in_source,
                                                                    const SqlCTypeMetadata& in_target)
{
    const EncodingType source = in_source.GetEncoding();
    const EncodingType target = in_target.GetEncoding();
    if (Internal::CharacterEncodingsMatch(source, target))
    {
        switch (CharacterCodeUnitWidth(target))
        {
        case 2:
            return BulkCharacterImpl::MakeIdentity<2>(in_target);
        case 4:
            return BulkCharacterImpl::MakeIdentity<4>(in_target);
        default:
            return BulkCharacterImpl::MakeIdentity<1>(in_target);
        }
    }
    if (ISqlToCBulkConverter* optimized = AttemptToInvokeFunctorForOptimizedConverterPair<ISqlToCBulkConverter*>(
            source, target, nullptr, BulkCharacterImpl::CreateOptimizedSqlToCEncodingBulkConverter(), in_source,
            in_target))
        return AutoPtr<ISqlToCBulkConverter>(optimized);
    return AutoPtr<ISqlToCBulkConverter>(
        new SqlToCBulkConverter<CharToFromWCharCvtFunctor>(CharToFromWCharCvtFunctor(source, target)));
}
} // namespace Support
} // namespace Ovrin
