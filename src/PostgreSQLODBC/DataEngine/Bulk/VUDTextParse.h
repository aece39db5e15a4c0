// VUDTextParse: the parse policy and the intermediate value of each text-delivered SQL type, and the functor of its
// typed bulk cells.
#pragma once

#include "PostgreSQLODBC/DataEngine/Bulk/ConvertFromCharFunctor.h"
#include "PostgreSQLODBC/DataEngine/Bulk/FloatConverter.h"
#include "PostgreSQLODBC/DataEngine/Bulk/IntegerConverter.h"
#include "PostgreSQLODBC/DataEngine/Bulk/NumericConverter.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDStructConverters.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDLongNumericText.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDNumericFloatingConverter.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/TextParseFailure.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Undefined for a SQL type that the server does not deliver as text of its own type.
template <Support::TDWType S, typename = void> struct VUDTextParse;

/// STINYINT to UBIGINT: the integer of the row's own width and sign.
template <Support::TDWType S> struct VUDTextParse<S, std::enable_if_t<Support::IsIntegerSqlType(S)>>
{
    typedef IntegerConverter<Support::SqlIntegerType<S>> Converter;
    typedef Support::SqlIntegerType<S> Intermediate;
};

/// NUMERIC and DECIMAL: the exact value.
template <Support::TDWType S> struct VUDTextParse<S, std::enable_if_t<Support::IsExactNumericSqlType(S)>>
{
    typedef NumericConverter<Support::TDWExactNumericType> Converter;
    typedef Support::TDWExactNumericType Intermediate;
};

/// REAL: read as a double, then narrowed.
template <> struct VUDTextParse<Support::TDW_SQL_REAL>
{
    typedef FloatConverter<float> Converter;
    typedef float Intermediate;
};

/// FLOAT and DOUBLE: one family.
template <Support::TDWType S>
struct VUDTextParse<S, std::enable_if_t<Support::TDW_SQL_FLOAT == S || Support::TDW_SQL_DOUBLE == S>>
{
    typedef FloatConverter<double> Converter;
    typedef double Intermediate;
};

template <> struct VUDTextParse<Support::TDW_SQL_TYPE_DATE>
{
    typedef DateStructConverter Converter;
    typedef Support::TDWDate Intermediate;
};

template <> struct VUDTextParse<Support::TDW_SQL_TYPE_TIME>
{
    typedef StructConverter<Support::TDWTime> Converter;
    typedef Support::TDWTime Intermediate;
};

template <> struct VUDTextParse<Support::TDW_SQL_TYPE_TIMESTAMP>
{
    typedef TimestampStructConverter Converter;
    typedef Support::TDWTimestamp Intermediate;
};

template <> struct VUDTextParse<Support::TDW_SQL_GUID>
{
    typedef StructConverter<Support::TDWGuid> Converter;
    typedef Support::TDWGuid Intermediate;
};

/// GUID to C BINARY: the 16 bytes of the GUID in the layout of ODBC's SQLGUID, as SQLGetData writes them
/// (VUDGuidBinaryConverter), not the typed value's 20-byte image. The length is 16; a buffer of fewer than 16 bytes
/// posts 22003 and writes nothing (before the text is read); a text that is no GUID is the row's error (nothing
/// written, the length as the loop preset it).
struct VUDGuidBinaryFunctor
{
    static constexpr long GUID_BYTES = 16;
    static_assert(GUID_BYTES == offsetof(Support::TDWGuid, Valid), "the GUID's bytes before its flag");

    explicit VUDGuidBinaryFunctor(const Support::SqlToCBuildContext& in_context)
        : capacity(in_context.GetTargetBufferLength())
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    Support::IConversionListener& in_listener) const
    {
        if (capacity < GUID_BYTES)
        {
            io_length = GUID_BYTES;
            return in_listener.Post(
                Support::ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(Support::CONV_OVERFLOW_UNKNOWN));
        }
        typedef StructConverter<Support::TDWGuid> Converter;
        const char* text = static_cast<const char*>(in_source);
        const std::size_t length = static_cast<std::size_t>(std::max<long>(in_sourceLength, 0));
        Support::TDWGuid value;
        const Converter::Outcome outcome = Converter::Parse(text, length, value);
        if (Converter::PARSED != outcome)
            return in_listener.Post(Support::TextParseFailure(Converter::Refusal(outcome, text, length)));
        io_length = GUID_BYTES;
        if (io_target)
            std::memcpy(io_target, &value, GUID_BYTES); // Data1, Data2, Data3 and Data4, without Valid
    }

    std::int64_t capacity; // the binding's buffer length at build time
};

/// The functor of the driver's text-parsed cell (S, C): the row's parse policy before the cell's single-value
/// functor, or a functor of the cell's own.
template <Support::TDWType S, Support::TDWType C> struct VUDTextParsedCell
{
    typedef ConvertFromCharFunctor<S, C, typename VUDTextParse<S>::Converter, typename VUDTextParse<S>::Intermediate>
        type;
};

template <> struct VUDTextParsedCell<Support::TDW_SQL_GUID, Support::TDW_C_BINARY>
{
    typedef VUDGuidBinaryFunctor type;
};

/// NUMERIC or DECIMAL (S) to C FLOAT or C DOUBLE (C): the server's texts of NaN and the infinities, which no exact
/// value holds, are stored as those floating values without a result, as SQLGetData stores them
/// (VUDNumericToFloatingConverter), and so are texts of more significant digits than the exact value holds, as their
/// nearest value (0 and 22003 by sign beyond the range); every other text is parsed and converted as the row's other
/// cells are.
template <Support::TDWType S, Support::TDWType C>
class VUDNumericToFloatingFunctor
    : ConvertFromCharFunctor<S, C, typename VUDTextParse<S>::Converter, typename VUDTextParse<S>::Intermediate>
{
    typedef ConvertFromCharFunctor<S, C, typename VUDTextParse<S>::Converter, typename VUDTextParse<S>::Intermediate>
        Parsed;
    typedef std::conditional_t<Support::TDW_C_DOUBLE == C, double, float> Floating;

public:
    using Parsed::Parsed;

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    Support::IConversionListener& in_listener)
    {
        const char* text = static_cast<const char*>(in_source);
        const std::size_t length = static_cast<std::size_t>(std::max<long>(in_sourceLength, 0));
        const std::optional<double> special = VUDNumericSpecials::Read(text, length);
        if (!special && !VUDLongNumericText::IsLong(text, length))
            return Parsed::operator()(in_source, in_sourceLength, io_target, io_length, in_listener);
        io_length = sizeof(Floating);
        Floating value = static_cast<Floating>(special ? *special : 0.0);
        const bool inRange = special || VUDLongNumericText::NearestFloating(text, length, value);
        if (io_target)
            std::memcpy(io_target, &value, sizeof value);
        if (!inRange)
            Support::FunctorResults::PostNumericOutOfRange(VUDLongNumericText::IsNegative(text, length), in_listener);
    }
};

template <Support::TDWType S, Support::TDWType C>
requires(Support::IsExactNumericSqlType(S) &&
         (Support::TDW_C_FLOAT == C || Support::TDW_C_DOUBLE == C)) struct VUDTextParsedCell<S, C>
{
    typedef VUDNumericToFloatingFunctor<S, C> type;
};

/// The C types a long numeric text reaches through a shorter text (VUDLongNumericText::ForExactTargets).
constexpr bool IsLongNumericExactTarget(Support::TDWType in_type)
{
    return Support::TDW_C_NUMERIC == in_type || Support::TDW_C_BIT == in_type || Support::IsCIntegerType(in_type) ||
           (in_type >= Support::TDW_C_INTERVAL_DAY && in_type <= Support::TDW_C_INTERVAL_YEAR_TO_MONTH);
}

/// NUMERIC or DECIMAL (S) to an exact C type (C NUMERIC, an integer, BIT, an interval) or C BINARY (C): a text with
/// more significant digits than the exact value holds is read as SQLGetData reads it (VUDLongNumericConverter): into
/// an exact type the shorter text of VUDLongNumericText::ForExactTargets through the row's other path, into BINARY
/// 22003 by sign (the image's length, nothing written); every other text as the row's other cells are.
template <Support::TDWType S, Support::TDWType C>
class VUDLongNumericFunctor
    : ConvertFromCharFunctor<S, C, typename VUDTextParse<S>::Converter, typename VUDTextParse<S>::Intermediate>
{
    typedef ConvertFromCharFunctor<S, C, typename VUDTextParse<S>::Converter, typename VUDTextParse<S>::Intermediate>
        Parsed;

public:
    using Parsed::Parsed;

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    Support::IConversionListener& in_listener)
    {
        const char* text = static_cast<const char*>(in_source);
        const std::size_t length = static_cast<std::size_t>(std::max<long>(in_sourceLength, 0));
        if constexpr (Support::TDW_C_BINARY == C)
        {
            if (!VUDLongNumericText::IsLong(text, length))
                return Parsed::operator()(in_source, in_sourceLength, io_target, io_length, in_listener);
            io_length = static_cast<long>(sizeof(Support::TDWExactNumericType));
            return Support::FunctorResults::PostNumericOutOfRange(VUDLongNumericText::IsNegative(text, length),
                                                                  in_listener);
        }
        else
        {
            std::string reduced;
            if (!VUDLongNumericText::ForExactTargets(text, length, reduced))
                return Parsed::operator()(in_source, in_sourceLength, io_target, io_length, in_listener);
            Parsed::operator()(reduced.data(), static_cast<long>(reduced.size()), io_target, io_length, in_listener);
        }
    }
};

template <Support::TDWType S, Support::TDWType C>
requires(Support::IsExactNumericSqlType(S) &&
         (IsLongNumericExactTarget(C) || Support::TDW_C_BINARY == C)) struct VUDTextParsedCell<S, C>
{
    typedef VUDLongNumericFunctor<S, C> type;
};

template <Support::TDWType S, Support::TDWType C> using VUDTextParsedFunctor = typename VUDTextParsedCell<S, C>::type;
} // namespace PostgreSQLODBC
} // namespace Ovrin
