// TypeDescriptor: the checks of the constructors and the standard descriptors, one per value type.
#include "DSI/TypeDescriptor.h"

#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <algorithm>
#include <stdexcept>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
[[noreturn]] void Fail(const char* in_text)
{
    OVRIN_THROW(std::runtime_error(in_text));
}

/// A standard layout as constant data.
struct StandardLayout
{
    const Field* fields;
    std::size_t fieldCount;
    std::uint64_t typeSize;
};

template <std::size_t N> constexpr StandardLayout Layout(const Field (&in_fields)[N], std::uint64_t in_typeSize)
{
    return StandardLayout{in_fields, N, in_typeSize};
}

constexpr Field I8_FIELDS[] = {{FIELD_INT8, 0, 1}};
constexpr Field U8_FIELDS[] = {{FIELD_UINT8, 0, 1}};
constexpr Field I16_FIELDS[] = {{FIELD_INT16, 0, 2}};
constexpr Field U16_FIELDS[] = {{FIELD_UINT16, 0, 2}};
constexpr Field I32_FIELDS[] = {{FIELD_INT32, 0, 4}};
constexpr Field U32_FIELDS[] = {{FIELD_UINT32, 0, 4}};
constexpr Field I64_FIELDS[] = {{FIELD_INT64, 0, 8}};
constexpr Field U64_FIELDS[] = {{FIELD_UINT64, 0, 8}};
constexpr Field FLOAT_FIELDS[] = {{FIELD_FLOAT, 0, 4}};
constexpr Field DOUBLE_FIELDS[] = {{FIELD_DOUBLE, 0, 8}};
constexpr Field EXACT_NUMERIC_FIELDS[] = {
    {FIELD_UINT32, 4, 4},  {FIELD_UINT32, 8, 4},  {FIELD_UINT32, 12, 4}, {FIELD_UINT32, 16, 4}, // magnitude words
    {FIELD_UINT32, 20, 4}, {FIELD_UINT32, 24, 4}, {FIELD_UINT32, 28, 4}, {FIELD_UINT32, 32, 4},
    {FIELD_UINT32, 36, 4}, {FIELD_UINT32, 40, 4}, {FIELD_UINT32, 44, 4}, {FIELD_UINT32, 48, 4},
    {FIELD_UINT32, 52, 4}, {FIELD_UINT32, 56, 4}, {FIELD_UINT16, 60, 2}, // magnitude words in use
    {FIELD_INT8, 64, 1},                                                 // sign
    {FIELD_INT8, 65, 1},                                                 // invalid flag
    {FIELD_INT32, 0, 4},                                                 // exponent
};
constexpr Field TIME_FIELDS[] = {
    {FIELD_UINT16, 0, 2}, {FIELD_UINT16, 2, 2}, {FIELD_UINT16, 4, 2}, {FIELD_UINT32, 8, 4}};
constexpr Field DATE_FIELDS[] = {{FIELD_INT16, 0, 2}, {FIELD_UINT16, 2, 2}, {FIELD_UINT16, 4, 2}};
constexpr Field TIMESTAMP_FIELDS[] = {{FIELD_INT16, 0, 2},  {FIELD_UINT16, 2, 2}, {FIELD_UINT16, 4, 2},
                                      {FIELD_UINT16, 6, 2}, {FIELD_UINT16, 8, 2}, {FIELD_UINT16, 10, 2},
                                      {FIELD_UINT32, 12, 4}};
constexpr Field GUID_FIELDS[] = {
    {FIELD_UINT32, 0, 4}, {FIELD_UINT16, 4, 2}, {FIELD_UINT16, 6, 2}, {FIELD_BYTES, 8, 8}, {FIELD_UINT8, 16, 1}};
constexpr Field SINGLE_FIELD_INTERVAL_FIELDS[] = {{FIELD_UINT32, 0, 4}, {FIELD_UINT8, 4, 1}};
constexpr Field TWO_FIELD_INTERVAL_FIELDS[] = {{FIELD_UINT32, 0, 4}, {FIELD_UINT32, 4, 4}, {FIELD_UINT8, 8, 1}};
constexpr Field THREE_FIELD_INTERVAL_FIELDS[] = {
    {FIELD_UINT32, 0, 4}, {FIELD_UINT32, 4, 4}, {FIELD_UINT32, 8, 4}, {FIELD_UINT8, 12, 1}};
constexpr Field DAY_SECOND_INTERVAL_FIELDS[] = {{FIELD_UINT32, 0, 4},  {FIELD_UINT32, 4, 4},  {FIELD_UINT32, 8, 4},
                                                {FIELD_UINT32, 12, 4}, {FIELD_UINT32, 16, 4}, {FIELD_UINT8, 20, 1}};
constexpr Field HOUR_SECOND_INTERVAL_FIELDS[] = {
    {FIELD_UINT32, 0, 4}, {FIELD_UINT32, 4, 4}, {FIELD_UINT32, 8, 4}, {FIELD_UINT32, 12, 4}, {FIELD_UINT8, 16, 1}};

// The standard descriptors by name (the value type each describes).
constexpr StandardLayout s_i8TypeDesc = Layout(I8_FIELDS, 1);
constexpr StandardLayout s_u8TypeDesc = Layout(U8_FIELDS, 1); // also BIT
constexpr StandardLayout s_i16TypeDesc = Layout(I16_FIELDS, 2);
constexpr StandardLayout s_u16TypeDesc = Layout(U16_FIELDS, 2);
constexpr StandardLayout s_i32TypeDesc = Layout(I32_FIELDS, 4);
constexpr StandardLayout s_u32TypeDesc = Layout(U32_FIELDS, 4);
constexpr StandardLayout s_i64TypeDesc = Layout(I64_FIELDS, 8);
constexpr StandardLayout s_u64TypeDesc = Layout(U64_FIELDS, 8);
constexpr StandardLayout s_floatTypeDesc = Layout(FLOAT_FIELDS, 4);
constexpr StandardLayout s_doubleTypeDesc = Layout(DOUBLE_FIELDS, 8);
constexpr StandardLayout s_timeTypeDesc = Layout(TIME_FIELDS, 12);
constexpr StandardLayout s_dateTypeDesc = Layout(DATE_FIELDS, 6);
constexpr StandardLayout s_timestampTypeDesc = Layout(TIMESTAMP_FIELDS, 16);
constexpr StandardLayout s_guidTypeDesc = Layout(GUID_FIELDS, 20);
constexpr StandardLayout s_singleFieldIntervalTypeDesc = Layout(SINGLE_FIELD_INTERVAL_FIELDS, 8);
constexpr StandardLayout s_yearMonthIntervalTypeDesc = Layout(TWO_FIELD_INTERVAL_FIELDS, 12);
constexpr StandardLayout s_dayHourIntervalTypeDesc = Layout(TWO_FIELD_INTERVAL_FIELDS, 12);
constexpr StandardLayout s_dayMinuteIntervalTypeDesc = Layout(THREE_FIELD_INTERVAL_FIELDS, 16);
constexpr StandardLayout s_daySecondIntervalTypeDesc = Layout(DAY_SECOND_INTERVAL_FIELDS, 24);
constexpr StandardLayout s_hourMinuteIntervalTypeDesc = Layout(TWO_FIELD_INTERVAL_FIELDS, 12);
constexpr StandardLayout s_hourSecondIntervalTypeDesc = Layout(HOUR_SECOND_INTERVAL_FIELDS, 20);
constexpr StandardLayout s_minuteSecondIntervalTypeDesc = Layout(THREE_FIELD_INTERVAL_FIELDS, 16);
constexpr StandardLayout s_secondIntervalTypeDesc = Layout(TWO_FIELD_INTERVAL_FIELDS, 12);

static_assert(sizeof(TDWExactNumericType) == 68, "the exact-numeric layout");

void ValidateExactNumeric(const void* in_context, const void* in_data, std::uint32_t in_length)
{
    TDWExactNumericType::Validate(in_context, in_data, in_length);
}

TypeDescriptor Copy(const StandardLayout& in_layout)
{
    return TypeDescriptor(std::vector<Field>(in_layout.fields, in_layout.fields + in_layout.fieldCount),
                          in_layout.typeSize);
}
} // namespace

const TypeDescriptor& TypeDescriptor::s_exactNumericTypeDesc =
    *new TypeDescriptor(TypeDescriptor::InitExactNumericDesc());

TypeDescriptor::TypeDescriptor(const Field& in_field, std::size_t in_typeSize, Validator in_validator,
                               const void* in_validatorContext)
    : m_fields(1, in_field), m_typeSize(in_typeSize), m_validator(in_validator), m_validatorContext(in_validatorContext)
{
    if (0 != in_typeSize && static_cast<std::uint64_t>(in_field.m_offset) + in_field.m_size > in_typeSize)
    {
        Fail("Ovrin::TypeDescriptor::TypeDescriptor(const Field&, size_t): in_typeSize non-zero and too small for "
             "given field.");
    }
}

TypeDescriptor::TypeDescriptor(std::vector<Field> in_fields, std::size_t in_typeSize, Validator in_validator,
                               const void* in_validatorContext)
    : m_fields(std::move(in_fields)), m_typeSize(in_typeSize), m_validator(in_validator),
      m_validatorContext(in_validatorContext)
{
    if (m_fields.empty())
        Fail("Ovrin::TypeDescriptor::TypeDescriptor(): in_fields is empty.");
    OVRIN_ASSERT(m_fields.size() < OVRIN_UINT32_MAX);
    std::vector<Field> sorted(m_fields);
    std::sort(sorted.begin(), sorted.end(), OffsetOrder());
    for (std::size_t i = 1; i < sorted.size(); ++i)
    {
        const Field& lower = sorted[i - 1];
        if (static_cast<std::uint64_t>(lower.m_offset) + lower.m_size > sorted[i].m_offset)
            Fail("Ovrin::TypeDescriptor::TypeDescriptor(): Fields overlap.");
        if (FIELD_VAR_BYTES == lower.m_type)
            Fail("Ovrin::TypeDescriptor::TypeDescriptor(): Only highest-offset field may be of type FIELD_VAR_BYTES.");
    }
    const Field& highest = sorted.back();
    if (0 != in_typeSize && static_cast<std::uint64_t>(highest.m_offset) + highest.m_size > in_typeSize)
    {
        Fail("Ovrin::TypeDescriptor::TypeDescriptor(const std::vector<Field>&, size_t): in_typeSize non-zero and too "
             "small for given field(s).");
    }
}

TypeDescriptor TypeDescriptor::InitExactNumericDesc()
{
    return TypeDescriptor(std::vector<Field>(std::begin(EXACT_NUMERIC_FIELDS), std::end(EXACT_NUMERIC_FIELDS)), 68,
                          &ValidateExactNumeric, nullptr);
}

TypeDescriptor TypeDescriptor::GetDescriptorForStandardType(const SqlTypeMetadata& in_metadata)
{
    if (0 != in_metadata.GetUserDataType() || 1 != in_metadata.GetDataTypeVersion())
        Fail("Ovrin::TypeDescriptor::GetDescriptorForStandardType(): Non-standard type given.");
    switch (in_metadata.GetTDWType())
    {
    case TDW_SQL_CHAR:
    case TDW_SQL_VARCHAR:
    case TDW_SQL_LONGVARCHAR:
    case TDW_SQL_WCHAR:
    case TDW_SQL_WVARCHAR:
    case TDW_SQL_WLONGVARCHAR:
    case TDW_SQL_BINARY:
    case TDW_SQL_VARBINARY:
    case TDW_SQL_LONGVARBINARY:
    {
        const std::int64_t octets = in_metadata.GetOctetLength();
        const std::uint32_t size =
            octets < 0 ? 0 : static_cast<std::uint32_t>(std::min<std::int64_t>(octets, OVRIN_UINT32_MAX));
        return TypeDescriptor(std::vector<Field>{{FIELD_VAR_BYTES, 0, size}}, 0);
    }
    case TDW_SQL_BIT:
    case TDW_SQL_UTINYINT:
        return Copy(s_u8TypeDesc);
    case TDW_SQL_STINYINT:
        return Copy(s_i8TypeDesc);
    case TDW_SQL_SSMALLINT:
        return Copy(s_i16TypeDesc);
    case TDW_SQL_USMALLINT:
        return Copy(s_u16TypeDesc);
    case TDW_SQL_SINTEGER:
        return Copy(s_i32TypeDesc);
    case TDW_SQL_UINTEGER:
        return Copy(s_u32TypeDesc);
    case TDW_SQL_SBIGINT:
        return Copy(s_i64TypeDesc);
    case TDW_SQL_UBIGINT:
        return Copy(s_u64TypeDesc);
    case TDW_SQL_REAL:
        return Copy(s_floatTypeDesc);
    case TDW_SQL_FLOAT:
    case TDW_SQL_DOUBLE:
        return Copy(s_doubleTypeDesc);
    case TDW_SQL_NUMERIC:
    case TDW_SQL_DECIMAL:
        return s_exactNumericTypeDesc;
    case TDW_SQL_TYPE_DATE:
        return Copy(s_dateTypeDesc);
    case TDW_SQL_TYPE_TIME:
        return Copy(s_timeTypeDesc);
    case TDW_SQL_TYPE_TIMESTAMP:
        return Copy(s_timestampTypeDesc);
    case TDW_SQL_INTERVAL_DAY:
    case TDW_SQL_INTERVAL_HOUR:
    case TDW_SQL_INTERVAL_MINUTE:
    case TDW_SQL_INTERVAL_MONTH:
    case TDW_SQL_INTERVAL_YEAR:
        return Copy(s_singleFieldIntervalTypeDesc);
    case TDW_SQL_INTERVAL_SECOND:
        return Copy(s_secondIntervalTypeDesc);
    case TDW_SQL_INTERVAL_YEAR_TO_MONTH:
        return Copy(s_yearMonthIntervalTypeDesc);
    case TDW_SQL_INTERVAL_DAY_TO_HOUR:
        return Copy(s_dayHourIntervalTypeDesc);
    case TDW_SQL_INTERVAL_DAY_TO_MINUTE:
        return Copy(s_dayMinuteIntervalTypeDesc);
    case TDW_SQL_INTERVAL_DAY_TO_SECOND:
        return Copy(s_daySecondIntervalTypeDesc);
    case TDW_SQL_INTERVAL_HOUR_TO_MINUTE:
        return Copy(s_hourMinuteIntervalTypeDesc);
    case TDW_SQL_INTERVAL_HOUR_TO_SECOND:
        return Copy(s_hourSecondIntervalTypeDesc);
    case TDW_SQL_INTERVAL_MINUTE_TO_SECOND:
        return Copy(s_minuteSecondIntervalTypeDesc);
    case TDW_SQL_GUID:
        return Copy(s_guidTypeDesc);
    default:
        break;
    }
    try
    {
        OVRIN_LOG_ERROR(ILogger::GetGlobalLogger(), "Ovrin::Vortan", "TypeDescriptor", "GetDescriptorForStandardType",
                        "Invalid TDWType %d (SQL type is: %d)", static_cast<int>(in_metadata.GetTDWType()),
                        static_cast<int>(in_metadata.GetSqlType()));
    }
    catch (...)
    {
        ErrorException::LogCurrentException(ILogger::GetGlobalLogger(), __FILE__, "Ovrin::Vortan", "TypeDescriptor",
                                            "GetDescriptorForStandardType", __LINE__);
    }
    Fail("Ovrin::TypeDescriptor::GetDescriptorForStandardType(): Invalid TDWType.");
}
} // namespace DSI
} // namespace Ovrin
