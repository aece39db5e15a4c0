// The character-to-character builder and the encoding rules it decides by.
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "TypedDataWrapper/Conversions/QelSqlToCConverter.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace Support
{
namespace
{
namespace SqlCharToCImpl
{
/// Makes the single-value converter of an optimised pair.
struct CreateOptimizedSqlToCEncodingConverterWrapper
{
    template <EncodingType S, EncodingType T>
    ISqlToCConverter* operator()(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target) const
    {
        return new QelSqlToCConverter<OptimizedSqlToCEncodingConverter<S, T>>(
            OptimizedSqlToCEncodingConverter<S, T>(in_source, in_target));
    }
};

template <int N> ISqlToCConverter* MakeIdentityConverter(const SqlCTypeMetadata& in_target)
{
    return new QelSqlToCConverter<CharToCharIdentEncCvtFunctor<N>>(
        CharToCharIdentEncCvtFunctor<N>(in_target.GetBufferLength()));
}
} // namespace SqlCharToCImpl
} // namespace

void Impl::CheckOptimizedPairEncodings(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                       EncodingType in_sourceEncoding, EncodingType in_targetEncoding)
{
    OVRIN_ASSERT(in_source.GetEncoding() == in_sourceEncoding);
    OVRIN_ASSERT(in_target.GetEncoding() == in_targetEncoding);
}

AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                                    IConversionFlagsSource*)
{
    const EncodingType source = in_source.GetEncoding();
    const EncodingType target = in_target.GetEncoding();
    if (Internal::CharacterEncodingsMatch(source, target))
    {
        switch (CharacterCodeUnitWidth(target))
        {
        case 2:
            return AutoPtr<ISqlToCConverter>(SqlCharToCImpl::MakeIdentityConverter<2>(in_target));
        case 4:
            return AutoPtr<ISqlToCConverter>(SqlCharToCImpl::MakeIdentityConverter<4>(in_target));
        default:
            return AutoPtr<ISqlToCConverter>(SqlCharToCImpl::MakeIdentityConverter<1>(in_target));
        }
    }
    if (ISqlToCConverter* optimized = AttemptToInvokeFunctorForOptimizedConverterPair<ISqlToCConverter*>(
            source, target, nullptr, SqlCharToCImpl::CreateOptimizedSqlToCEncodingConverterWrapper(), in_source,
            in_target))
        return AutoPtr<ISqlToCConverter>(optimized);
    return AutoPtr<ISqlToCConverter>(
        new QelSqlToCConverter<CharToFromWCharCvtFunctor>(CharToFromWCharCvtFunctor(source, target)));
}
} // namespace Support
} // namespace Ovrin
