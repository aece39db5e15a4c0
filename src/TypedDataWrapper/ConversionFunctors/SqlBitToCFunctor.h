// The functors of SQL BIT sources to every C type the table allows, and the interval-overflow functor that BIT shares
// with the numeric sources for the multi-field C intervals. The bulk converters call them once per row.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
// A BIT value is one byte: text targets test it for zero, numeric targets take its value. A target too small for the
// value posts 22003 invalid (nothing is written) and the value's size is still reported; without a target nothing is
// written, the tests and results are the same.

/// The BIT conversions that are not a plain store.
class BitTypesConversion
{
public:
    /// '0' for a zero byte, else '1', and a zero unit of the encoding; u (one unit) reported. A capacity too small
    /// for two units is zero-filled and posts 22003. Without a target nothing is written or posted.
    static void ConvertToWChar(unsigned char in_bit, void* out_target, long& io_length, std::int64_t in_capacity,
                               EncodingType in_encoding, IConversionListener& in_listener);

    /// SQL_NUMERIC_STRUCT of precision 1, scale 0, positive, the byte as the value; 19 reported.
    static void ConvertToNumeric(unsigned char in_bit, void* out_target, long& io_length, std::int64_t in_capacity,
                                 IConversionListener& in_listener);

    /// A whole SQL_INTERVAL_STRUCT of the single-field C interval type: the type set, positive, the field of the type
    /// holding the byte's value when it has at most in_leadingPrecision digits, else 22015 too large and the field
    /// left 0; 28 reported.
    static void ConvertToSingleFieldInterval(TDWType in_cType, unsigned char in_bit, void* out_target, long& io_length,
                                             std::int32_t in_leadingPrecision, IConversionListener& in_listener);
};

/// BIT or an approximate numeric source to a multi-field C interval: always 22015 invalid; neither the source, the
/// target nor the length is touched.
struct MultiFieldIntervalOverflowFunctor
{
    void operator()(const void*, long, void*, long&, IConversionListener& in_listener) const
    {
        FunctorResults::PostInvalidIntervalFieldOverflow(in_listener);
    }
};

/// An exact number (NUMERIC, DECIMAL or an integer) to a multi-field C interval, a conversion ODBC does not have:
/// always 07006 for every value; neither the source, the target nor the length is touched.
struct MultiFieldIntervalRefusalFunctor
{
    void operator()(const void*, long, void*, long&, IConversionListener& in_listener) const
    {
        FunctorResults::PostMultiFieldIntervalRefusal(in_listener);
    }
};

namespace Impl
{
/// Stores the value of type T when the capacity holds it, else posts 22003; the size of T is reported.
template <typename T>
void StoreBitValue(const void* in_source, void* io_target, long& io_length, std::int64_t in_capacity,
                   IConversionListener& in_listener)
{
    io_length = sizeof(T);
    if (NonNegativeCapacity(in_capacity) < static_cast<std::int64_t>(sizeof(T)))
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return;
    }
    if (!io_target)
        return;
    const T value = static_cast<T>(*static_cast<const unsigned char*>(in_source));
    std::memcpy(io_target, &value, sizeof value);
}
} // namespace Impl

/// BIT to C CHAR: "0" or "1" and a NUL when the capacity holds 2 bytes, else 22003; 1 reported.
template <>
struct SqlToCFunctor<TDW_SQL_BIT, TDW_C_CHAR> final
    : SqlToCFunctorHelper<SqlToCFunctor<TDW_SQL_BIT, TDW_C_CHAR>, TDW_SQL_BIT, TDW_C_CHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : capacity(in_context.GetTargetBufferLength()) {}

    void Convert(const void* in_source, long, void* io_target, long& io_length,
                 IConversionListener& in_listener) override
    {
        io_length = 1;
        if (NonNegativeCapacity(capacity) < 2)
        {
            FunctorResults::PostInvalidNumericOutOfRange(in_listener);
            return;
        }
        if (!io_target)
            return;
        char* text = static_cast<char*>(io_target);
        text[0] = 0 == *static_cast<const unsigned char*>(in_source) ? '0' : '1';
        text[1] = '\0';
    }

    std::int64_t capacity;
};

/// BIT to C WCHAR.
template <> struct SqlToCFunctor<TDW_SQL_BIT, TDW_C_WCHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : driverManagerEncoding(in_context.GetDriverManagerEncoding()), capacity(in_context.GetTargetBufferLength())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        BitTypesConversion::ConvertToWChar(*static_cast<const unsigned char*>(in_source), io_target, io_length,
                                           capacity, driverManagerEncoding, in_listener);
    }

    EncodingType driverManagerEncoding;
    std::int64_t capacity;
};

/// BIT to C BIT: the byte; 1 reported; the capacity is not looked at.
template <> struct SqlToCFunctor<TDW_SQL_BIT, TDW_C_BIT> : CopyFixedValueFunctor<GetTDWImageSize(TDW_C_BIT)>
{
};

/// BIT to C BINARY: the byte when the capacity holds it, else 22003; 1 reported.
template <>
struct SqlToCFunctor<TDW_SQL_BIT, TDW_C_BINARY> final
    : SqlToCFunctorHelper<SqlToCFunctor<TDW_SQL_BIT, TDW_C_BINARY>, TDW_SQL_BIT, TDW_C_BINARY>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : capacity(in_context.GetTargetBufferLength()) {}

    void Convert(const void* in_source, long, void* io_target, long& io_length,
                 IConversionListener& in_listener) override
    {
        Impl::StoreBitValue<unsigned char>(in_source, io_target, io_length, capacity, in_listener);
    }

    std::int64_t capacity;
};

/// BIT to C NUMERIC.
template <>
struct SqlToCFunctor<TDW_SQL_BIT, TDW_C_NUMERIC> final
    : SqlToCFunctorHelper<SqlToCFunctor<TDW_SQL_BIT, TDW_C_NUMERIC>, TDW_SQL_BIT, TDW_C_NUMERIC>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : capacity(in_context.GetTargetBufferLength()) {}

    void Convert(const void* in_source, long, void* io_target, long& io_length,
                 IConversionListener& in_listener) override
    {
        BitTypesConversion::ConvertToNumeric(*static_cast<const unsigned char*>(in_source), io_target, io_length,
                                             capacity, in_listener);
    }

    std::int64_t capacity;
};

/// BIT to the C integers, FLOAT and DOUBLE: the value when the capacity holds it, else 22003.
template <TDWType C>
requires(IsCIntegerType(C) || TDW_C_FLOAT == C || TDW_C_DOUBLE == C) struct SqlToCFunctor<TDW_SQL_BIT, C> final
    : SqlToCFunctorHelper<SqlToCFunctor<TDW_SQL_BIT, C>, TDW_SQL_BIT, C>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : capacity(in_context.GetTargetBufferLength()) {}

    void Convert(const void* in_source, long, void* io_target, long& io_length,
                 IConversionListener& in_listener) override
    {
        if constexpr (TDW_C_FLOAT == C)
            Impl::StoreBitValue<float>(in_source, io_target, io_length, capacity, in_listener);
        else if constexpr (TDW_C_DOUBLE == C)
            Impl::StoreBitValue<double>(in_source, io_target, io_length, capacity, in_listener);
        else
            Impl::StoreBitValue<CIntegerType<C>>(in_source, io_target, io_length, capacity, in_listener);
    }

    std::int64_t capacity;
};

/// BIT to a single-field C interval.
template <TDWType C>
requires(IsCSingleFieldIntervalType(C)) struct SqlToCFunctor<TDW_SQL_BIT, C>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : leadingPrecision(in_context.GetTargetLeadingPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        BitTypesConversion::ConvertToSingleFieldInterval(C, *static_cast<const unsigned char*>(in_source), io_target,
                                                         io_length, leadingPrecision, in_listener);
    }

    std::int32_t leadingPrecision;
};

/// BIT to a multi-field C interval: 22015 invalid.
template <TDWType C>
requires(IsCIntervalType(C) && !IsCSingleFieldIntervalType(C)) struct SqlToCFunctor<TDW_SQL_BIT, C>
    : MultiFieldIntervalOverflowFunctor
{
};
} // namespace Support
} // namespace Ovrin
