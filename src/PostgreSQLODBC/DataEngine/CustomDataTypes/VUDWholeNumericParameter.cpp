// VUDWholeNumericParameter: the exact value of a floating, numeric-structure or integer parameter, whole.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDWholeNumericParameter.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharExactNumericType.h"
#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/ApproxNumTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <sqltypes.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::TDWExactNumericType;
using Support::TDWType;

namespace
{
/// The application's integer of the C type (which need not be aligned) at scale 0.
template <TDWType C> TDWExactNumericType WholeInteger(const void* in_source)
{
    // The template argument fixes the width, so exactly that many bytes of the application's
    // buffer are read.
    Support::CIntegerType<C> value;
    std::memcpy(&value, in_source, sizeof value);
    return TDWExactNumericType(value);
}
} // namespace

bool VUDWholeNumericConverter::Reads(TDWType in_cType)
{
    // This list and the switch in Convert have to change together: a type accepted here without a
    // case there would pass the assertion in the default branch, which asks Reads again, and a
    // merely default-constructed number would be stored.
    return Support::TDW_C_FLOAT == in_cType || Support::TDW_C_DOUBLE == in_cType ||
           Support::TDW_C_NUMERIC == in_cType || Support::IsCIntegerType(in_cType);
}

VUDWholeNumericConverter::VUDWholeNumericConverter(TDWType in_cType) : m_cType(in_cType) {}

VUDWholeNumericConverter::~VUDWholeNumericConverter() = default;

Support::ConversionResult* VUDWholeNumericConverter::Convert(Support::SqlCData& in_source, Support::SqlData& io_target)
{
    DSCharExactNumericType* holder = m_holder(&io_target);
    OVRIN_ASSERT(holder != nullptr);
    // NULL is settled before the buffer is fetched, because a NULL source need not have one and
    // the assertion below requires it.
    if (in_source.IsNull())
    {
        holder->SetNull(true);
        return nullptr;
    }
    const void* bytes = in_source.GetBufferAtOffset();
    OVRIN_ASSERT(bytes != nullptr);
    TDWExactNumericType value;
    switch (m_cType)
    {
    case Support::TDW_C_FLOAT:
    case Support::TDW_C_DOUBLE:
    {
        double floating = 0;
        float single = 0;
        if (Support::TDW_C_DOUBLE == m_cType)
            std::memcpy(&floating, bytes, sizeof floating);
        else
        {
            // The float is kept in its own variable as well as widened: the widened copy serves
            // the finiteness test, the original the decimal conversion.
            std::memcpy(&single, bytes, sizeof single);
            floating = single;
        }
        // Widening a float to double keeps NaN and the infinities, so one test covers both C
        // types. Such values have no decimal form and must leave before RoundTripDecimal.
        if (!std::isfinite(floating))
        {
            // The server's word for it, which it reads as that value.
            holder->SetSpecialValue(floating);
            // The holder may still be NULL from an earlier call with a NULL source, so both paths
            // that store a value clear the flag.
            holder->SetNull(false);
            return nullptr;
        }
        // The argument's type decides how many digits count. The float 0.1f passed as a float
        // gives 0.1; widened first, it would give 0.10000000149011612.
        value = Support::TDW_C_DOUBLE == m_cType ? Support::ApproxNumTypesConversion::RoundTripDecimal(floating)
                                                 : Support::ApproxNumTypesConversion::RoundTripDecimal(single);
        break;
    }
    case Support::TDW_C_NUMERIC:
    {
        SQL_NUMERIC_STRUCT numeric;
        std::memcpy(&numeric, bytes, sizeof numeric);
        // The digits 12345 with a described scale of 2 make 123.45.
        value = TDWExactNumericType(numeric, in_source.GetMetadata()->GetScale());
        break;
    }
// The C type is a template argument and must be a constant, while m_cType is known only at run
// time, hence one case per type.
#define VUD_WHOLE_INTEGER(TYPE)                                                                                        \
    case Support::TYPE:                                                                                                \
        value = WholeInteger<Support::TYPE>(bytes);                                                                    \
        break;
        VUD_WHOLE_INTEGER(TDW_C_STINYINT)
        VUD_WHOLE_INTEGER(TDW_C_UTINYINT)
        VUD_WHOLE_INTEGER(TDW_C_TINYINT)
        VUD_WHOLE_INTEGER(TDW_C_SBIGINT)
        VUD_WHOLE_INTEGER(TDW_C_UBIGINT)
        VUD_WHOLE_INTEGER(TDW_C_SSHORT)
        VUD_WHOLE_INTEGER(TDW_C_USHORT)
        VUD_WHOLE_INTEGER(TDW_C_SHORT)
        VUD_WHOLE_INTEGER(TDW_C_SLONG)
        VUD_WHOLE_INTEGER(TDW_C_ULONG)
        VUD_WHOLE_INTEGER(TDW_C_LONG)
#undef VUD_WHOLE_INTEGER
    default:
        OVRIN_ASSERT(Reads(m_cType));
    }
    // A zero is the positive zero of its scale, whatever sign it came with.
    if (value.IsZero() && value.GetSign() < 0)
        value = TDWExactNumericType(std::uint64_t{0}, value.GetScale(), 1);
    holder->SetValue(value);
    holder->SetNull(false);
    // This is the size of the numeric object, not a count of digits, so 5 and 123.45 report the
    // same length.
    io_target.SetConvertedLength(static_cast<std::int64_t>(sizeof(TDWExactNumericType)));
    return nullptr;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
