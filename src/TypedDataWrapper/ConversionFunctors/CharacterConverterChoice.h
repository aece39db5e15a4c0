// The choice of the character-to-character cells, once per converter: the identity copy, one of the thirty optimised
// pairs or the general path, made for the single-value converter and for the bulk converter alike.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// Makes Converter<F> of an optimised pair (its functor's constructor checks the two descriptions' encodings).
template <template <typename> class Converter, typename Base> struct CreateOptimizedCharacterConverter
{
    template <EncodingType S, EncodingType T>
    Base* operator()(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target) const
    {
        return new Converter<OptimizedSqlToCEncodingConverter<S, T>>(
            OptimizedSqlToCEncodingConverter<S, T>(in_source, in_target));
    }
};

template <template <typename> class Converter, typename Base, int N>
AutoPtr<Base> MakeIdentityCharacterConverter(const SqlCTypeMetadata& in_target)
{
    return AutoPtr<Base>(new Converter<CharToCharIdentEncCvtFunctor<N>>(
        CharToCharIdentEncCvtFunctor<N>(NonNegativeCapacity(in_target.GetBufferLength()))));
}
} // namespace Impl

/// Converter<F> (Base its interface) over the identity copy of the target's code unit with the binding's octet
/// length (a negative one counts as 0) when the encodings read the same, else over the optimised pair of the two
/// encodings when there is one, else over the general path. Never empty.
template <template <typename> class Converter, typename Base>
AutoPtr<Base> ChooseCharacterToCharacterConverter(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
{
    const EncodingType source = in_source.GetEncoding();
    const EncodingType target = in_target.GetEncoding();
    if (Internal::CharacterEncodingsMatch(source, target))
    {
        switch (CharacterCodeUnitWidth(target))
        {
        case 2:
            return Impl::MakeIdentityCharacterConverter<Converter, Base, 2>(in_target);
        case 4:
            return Impl::MakeIdentityCharacterConverter<Converter, Base, 4>(in_target);
        default:
            return Impl::MakeIdentityCharacterConverter<Converter, Base, 1>(in_target);
        }
    }
    if (Base* optimized = AttemptToInvokeFunctorForOptimizedConverterPair<Base*>(
            source, target, nullptr, Impl::CreateOptimizedCharacterConverter<Converter, Base>(), in_source, in_target))
        return AutoPtr<Base>(optimized);
    return AutoPtr<Base>(new Converter<CharToFromWCharCvtFunctor>(CharToFromWCharCvtFunctor(source, target)));
}
} // namespace Support
} // namespace Ovrin
