// The functors of the eight integer sources: the C integers (a copy, a widening copy or a range test, as the two
// types' ranges decide), BIT, text and wide text, FLOAT, DOUBLE, the NUMERIC structure, the binary image and the
// intervals. The bulk converters call them once per row, with a null target when no data buffer is bound: every cell
// still tests and posts, and the text cells report the length the text needs.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/NumberToIntervalConversion.h"
#include "TypedDataWrapper/ConversionFunctors/PrimitiveTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"

#include <sqltypes.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// STINYINT to UBIGINT.
constexpr bool IsIntegerSqlType(TDWType in_type)
{
    return in_type >= TDW_SQL_STINYINT && in_type <= TDW_SQL_UBIGINT;
}

/// The signed SQL integer types; the others are their unsigned twins.
constexpr bool IsSignedIntegerSqlType(TDWType in_type)
{
    return TDW_SQL_STINYINT == in_type || TDW_SQL_SSMALLINT == in_type || TDW_SQL_SINTEGER == in_type ||
           TDW_SQL_SBIGINT == in_type;
}

namespace Impl
{
template <std::uint32_t Size, bool Signed> struct IntegerOfSize;
template <> struct IntegerOfSize<1, true>
{
    typedef signed char type;
};
template <> struct IntegerOfSize<1, false>
{
    typedef unsigned char type;
};
template <> struct IntegerOfSize<2, true>
{
    typedef short type;
};
template <> struct IntegerOfSize<2, false>
{
    typedef unsigned short type;
};
template <> struct IntegerOfSize<4, true>
{
    typedef int type;
};
template <> struct IntegerOfSize<4, false>
{
    typedef unsigned int type;
};
template <> struct IntegerOfSize<8, true>
{
    typedef long long type;
};
template <> struct IntegerOfSize<8, false>
{
    typedef unsigned long long type;
};
} // namespace Impl

/// The value type of an integer SQL source, by the image size of the type table and its signedness.
template <TDWType S>
using SqlIntegerType = typename Impl::IntegerOfSize<GetTDWImageSize(S), IsSignedIntegerSqlType(S)>::type;

/// How an integer of type From reaches a C integer of type To, derived from the two ranges.
enum class IntToIntKind : std::uint8_t
{
    COPY,   // the same width and From's range inside To's: the bytes
    EXTEND, // a wider To holding From's whole range: sign or zero extension
    CHECKED // values outside To's range are refused
};

struct IntToIntShape
{
    IntToIntKind kind;
    bool testsBelow; // values below To's minimum post TOO_SMALL
    bool testsAbove; // values above To's maximum post TOO_LARGE
};

template <typename From, typename To> constexpr IntToIntShape IntToIntShapeOf()
{
    constexpr bool lowInside = std::cmp_greater_equal(std::numeric_limits<From>::min(), std::numeric_limits<To>::min());
    constexpr bool highInside = std::cmp_less_equal(std::numeric_limits<From>::max(), std::numeric_limits<To>::max());
    if constexpr (lowInside && highInside)
        return {sizeof(From) == sizeof(To) ? IntToIntKind::COPY : IntToIntKind::EXTEND, false, false};
    else
        return {IntToIntKind::CHECKED, !lowInside, !highInside};
}

namespace Impl
{
/// The integer at the source pointer (which need not be aligned).
template <TDWType S> SqlIntegerType<S> ReadSqlInteger(const void* in_source)
{
    SqlIntegerType<S> value;
    std::memcpy(&value, in_source, sizeof value);
    return value;
}
} // namespace Impl

/// Integer to a C integer whose range holds every source value: the value, sign- or zero-extended.
template <typename From, typename To> struct ExtendIntegerFunctor
{
    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener&) const
    {
        io_length = sizeof(To);
        if (!io_target)
            return;
        From value;
        std::memcpy(&value, in_source, sizeof value);
        const To extended = static_cast<To>(value);
        std::memcpy(io_target, &extended, sizeof extended);
    }
};

/// Integer to a C integer of a narrower range: a value outside it posts 22003 (only the bounds the source can pass
/// are tested) and leaves the target.
template <typename From, typename To> struct CheckedIntegerFunctor
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        constexpr IntToIntShape shape = IntToIntShapeOf<From, To>();
        io_length = sizeof(To);
        From value;
        std::memcpy(&value, in_source, sizeof value);
        if constexpr (shape.testsAbove)
        {
            if (std::cmp_greater(value, std::numeric_limits<To>::max()))
                return FunctorResults::PostNumericOutOfRange(false, in_listener);
        }
        if constexpr (shape.testsBelow)
        {
            if (std::cmp_less(value, std::numeric_limits<To>::min()))
                return FunctorResults::PostNumericOutOfRange(true, in_listener);
        }
        if (!io_target)
            return;
        const To stored = static_cast<To>(value);
        std::memcpy(io_target, &stored, sizeof stored);
    }
};

namespace Impl
{
/// The functor of an integer-to-integer cell by the derived shape.
template <typename From, typename To, IntToIntKind Kind = IntToIntShapeOf<From, To>().kind>
struct IntegerToIntegerFunctorOf
{
    typedef CheckedIntegerFunctor<From, To> type;
};
template <typename From, typename To> struct IntegerToIntegerFunctorOf<From, To, IntToIntKind::COPY>
{
    typedef CopyFixedValueFunctor<sizeof(From)> type;
};
template <typename From, typename To> struct IntegerToIntegerFunctorOf<From, To, IntToIntKind::EXTEND>
{
    typedef ExtendIntegerFunctor<From, To> type;
};
} // namespace Impl

/// Integer to a C integer. UTINYINT to C TINYINT is the one unchecked same-width copy: 128 to 255 arrive as their
/// bit pattern.
template <TDWType S, TDWType C>
requires(IsIntegerSqlType(S) && IsCIntegerType(C)) struct SqlToCFunctor<S, C>
    : std::conditional_t<TDW_SQL_UTINYINT == S && TDW_C_TINYINT == C, CopyFixedValueFunctor<1>,
                         typename Impl::IntegerToIntegerFunctorOf<SqlIntegerType<S>, CIntegerType<C>>::type>
{
};

/// An integer of type T to a bit (either direction): 0 and 1 only; above 1 posts 22003 TOO_LARGE and below 0
/// TOO_SMALL, leaving the target.
template <typename T> struct IntegerToBitFunctor
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        OVRIN_ASSERT(in_source);
        io_length = 1;
        T value;
        std::memcpy(&value, in_source, sizeof value);
        if (value > 1)
            return FunctorResults::PostNumericOutOfRange(false, in_listener);
        if constexpr (std::is_signed_v<T>)
        {
            if (value < 0)
                return FunctorResults::PostNumericOutOfRange(true, in_listener);
        }
        if (io_target)
            *static_cast<unsigned char*>(io_target) = static_cast<unsigned char>(value);
    }
};

/// Integer to C BIT.
template <TDWType S>
requires(IsIntegerSqlType(S)) struct SqlToCFunctor<S, TDW_C_BIT> : IntegerToBitFunctor<SqlIntegerType<S>>
{
};

/// The buffer length of a text target, captured at build time.
struct IntegerTextState
{
    explicit IntegerTextState(const SqlToCBuildContext& in_context) : capacity(in_context.GetTargetBufferLength()) {}

    std::int64_t capacity; // replaces the length the caller passes
};

/// Integer to C CHAR: the decimal text within the captured buffer length.
template <TDWType S>
requires(IsIntegerSqlType(S)) struct SqlToCFunctor<S, TDW_C_CHAR> : IntegerTextState
{
    using IntegerTextState::IntegerTextState;

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = static_cast<long>(capacity);
        PrimitiveTypesConversion::ConvertIntToChar(Impl::ReadSqlInteger<S>(in_source), static_cast<char*>(io_target),
                                                   io_length, in_listener);
    }
};

/// Integer to C WCHAR in the C description's encoding.
template <TDWType S>
requires(IsIntegerSqlType(S)) struct SqlToCFunctor<S, TDW_C_WCHAR> : IntegerTextState
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : IntegerTextState(in_context), encoding(in_context.GetTargetEncoding())
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = static_cast<long>(capacity);
        PrimitiveTypesConversion::ConvertIntToWChar(Impl::ReadSqlInteger<S>(in_source),
                                                    static_cast<unsigned int>(in_sourceLength), io_target, io_length,
                                                    encoding, in_listener);
    }

    EncodingType encoding;
};

/// Integer to C FLOAT or DOUBLE: the nearest value (ties to even), unsigned values as unsigned; nothing is posted.
template <TDWType S, TDWType C>
requires(IsIntegerSqlType(S) && (TDW_C_FLOAT == C || TDW_C_DOUBLE == C)) struct SqlToCFunctor<S, C>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener&) const
    {
        typedef std::conditional_t<TDW_C_FLOAT == C, float, double> Floating;
        io_length = sizeof(Floating);
        if (!io_target)
            return;
        const Floating value = static_cast<Floating>(Impl::ReadSqlInteger<S>(in_source));
        std::memcpy(io_target, &value, sizeof value);
    }
};

/// Integer to C NUMERIC with the C description's precision and scale.
template <TDWType S>
requires(IsIntegerSqlType(S)) struct SqlToCFunctor<S, TDW_C_NUMERIC> : Impl::NumericStructState
{
    using Impl::NumericStructState::NumericStructState;

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(SQL_NUMERIC_STRUCT);
        PrimitiveTypesConversion::ConvertIntToNumeric(Impl::ReadSqlInteger<S>(in_source),
                                                      static_cast<SQL_NUMERIC_STRUCT*>(io_target), precision, scale,
                                                      in_listener);
    }
};

/// Integer to C BINARY: its own bytes.
template <TDWType S>
requires(IsIntegerSqlType(S)) struct SqlToCFunctor<S, TDW_C_BINARY> : CopyImageToCBinaryFunctor<GetTDWImageSize(S)>
{
    using CopyImageToCBinaryFunctor<GetTDWImageSize(S)>::CopyImageToCBinaryFunctor;
};

/// Integer to a single-field C interval: the magnitude in the field when the C leading precision holds its digits.
template <TDWType S, TDWType C>
requires(IsIntegerSqlType(S) && IsCSingleFieldIntervalType(C)) struct SqlToCFunctor<S, C>
    : NumberToIntervalFunctor<NumberToIntervalRow::INTEGER_RESULT, C, IntegerIntervalNumber<SqlIntegerType<S>>>
{
    using NumberToIntervalFunctor<NumberToIntervalRow::INTEGER_RESULT, C,
                                  IntegerIntervalNumber<SqlIntegerType<S>>>::NumberToIntervalFunctor;
};

/// Integer to a multi-field C interval: 07006, no such conversion.
template <TDWType S, TDWType C>
requires(IsIntegerSqlType(S) && IsCIntervalType(C) && !IsCSingleFieldIntervalType(C)) struct SqlToCFunctor<S, C>
    : MultiFieldIntervalRefusalFunctor
{
};
} // namespace Support
} // namespace Ovrin
