// IntCvt: an integer as an integer of another type, with range tests for the bounds of the target that the source
// can cross, derived from the two types' ranges.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToSqlFunctorAdapter.h"

#include <cstdint>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// What a pair of integer types needs.
enum class IntCvtKind : std::uint8_t
{
    IDENTITY,  // the same type (served by IdentFixedLenCvt)
    UNCHECKED, // every source value fits
    MINIMUM,   // only the target's minimum can be crossed (a signed source, an unsigned target not narrower)
    MAXIMUM,   // only the maximum (an unsigned source, a narrower or same-width signed target)
    RANGE      // both (a signed source, a narrower target)
};

template <typename S, typename T> constexpr IntCvtKind IntCvtKindOf()
{
    constexpr IntToIntShape shape = IntToIntShapeOf<S, T>();
    if constexpr (std::is_same_v<S, T>)
        return IntCvtKind::IDENTITY;
    else if constexpr (shape.testsBelow && shape.testsAbove)
        return IntCvtKind::RANGE;
    else if constexpr (shape.testsBelow)
        return IntCvtKind::MINIMUM;
    else if constexpr (shape.testsAbove)
        return IntCvtKind::MAXIMUM;
    else
        return IntCvtKind::UNCHECKED;
}

/// The source and target must be integers (assertion exception). A value beyond the target's maximum is 22003
/// TOO_LARGE, below its minimum TOO_SMALL (the bounds themselves fit), the target left unwritten; otherwise the value
/// is stored. The converted length is the target's width, except for MAXIMUM, which leaves it as it was.
template <typename S, typename T> class IntCvt final : public SqlToSqlCvt<IntCvt<S, T>>
{
public:
    static constexpr IntCvtKind KIND = IntCvtKindOf<S, T>();
    static_assert(IntCvtKind::IDENTITY != KIND, "a type to itself is a copy");

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        OVRIN_ASSERT(in_source.GetMetadata()->IsIntegerType());
        OVRIN_ASSERT(in_target.GetMetadata()->IsIntegerType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        typedef std::conditional_t<IntCvtKind::UNCHECKED == KIND, ExtendIntegerFunctor<S, T>,
                                   CheckedIntegerFunctor<S, T>>
            Functor;
        return RunValueFunctor<Functor>(in_source, io_target, IntCvtKind::MAXIMUM != KIND);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_INTEGER, S, T>
{
    typedef IntCvt<SqlToSqlValue<S>, SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
