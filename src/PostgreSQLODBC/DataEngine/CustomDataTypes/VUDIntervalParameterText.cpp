// VUDIntervalParameterText: the duration text of an interval parameter and the converter that writes it, in the
// frame and with the checks of the literal conversion.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDIntervalParameterText.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/CIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/Conversions/QelCToSqlConverter.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <sqltypes.h>

#include <charconv>
#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::IntervalFields;
using Support::IntervalKindTraits;

namespace
{
/// The designator of each slot of SQL_INTERVAL_STRUCT's fields, by family.
constexpr char YEAR_MONTH_DESIGNATORS[] = {'Y', 'M'};
constexpr char DAY_TIME_DESIGNATORS[] = {'D', 'H', 'M', 'S'};

/// The value in decimal with zeros before it up to in_width digits; past the last digit.
char* WriteDigits(char* out_text, std::uint32_t in_value, unsigned int in_width)
{
    char digits[10];
    const std::size_t count =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, in_value).ptr - digits);
    for (std::size_t i = count; i < in_width; ++i)
        *out_text++ = '0';
    std::memcpy(out_text, digits, count);
    return out_text + count;
}

/// The C interval to a character SQL value as its duration text. The checks and the length limit are those of the
/// literal conversion; the SQL value is sized for the duration text, which is longer than the literal.
class IntervalDurationFunctor
{
public:
    explicit IntervalDurationFunctor(const Support::CToSqlBuildContext& in_context)
        : m_kind(Support::GetIntervalKindForTDWType(in_context.GetSource().GetTDWType())),
          m_leadingPrecision(in_context.GetSourceLeadingPrecision()),
          m_fractionPrecision(in_context.GetSourcePrecision()), m_encoding(in_context.GetTargetEncoding()),
          m_wide(in_context.GetTarget().IsWideCharacterType()),
          m_unit(m_wide ? Support::CharacterCodeUnitWidth(m_encoding) : 1),
          m_pad(in_context.GetOption(&Support::IConversionFlagsSource::IsPaddingIntervalLeadingField))
    {
        OVRIN_ASSERT(m_kind);
        // Throws for precisions outside 0 to 9, so that both texts fit their stack buffers.
        m_limit = Support::CappedTextLimit(
            in_context, in_context.GetTarget().GetTDWType(),
            Support::ComputeCIntervalToSqlCharSize(m_kind->cType, m_leadingPrecision, m_fractionPrecision));
    }

    std::uint64_t RequestedLength(long) const
    {
        return VUD_INTERVAL_DURATION_CAPACITY * static_cast<std::uint64_t>(m_unit);
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    Support::IConversionListener& in_listener) const
    {
        SQL_INTERVAL_STRUCT value;
        std::memcpy(&value, in_source, sizeof value);
        IntervalFields fields;
        if (!Support::CIntervalTypesConversion::CheckCIntervalFields(*m_kind, value, m_leadingPrecision,
                                                                     m_fractionPrecision, in_listener, fields))
            return;
        // The SQL type's length limits the value's literal, as for the application's own text of it.
        char literal[Support::INTERVAL_FIELD_TEXT_CAPACITY];
        const std::size_t literalLength =
            Support::WriteIntervalFieldText(*m_kind, fields, m_leadingPrecision, m_fractionPrecision, m_pad, literal);
        if (0 == literalLength || static_cast<std::uint64_t>(literalLength) * m_unit > m_limit)
        {
            Support::FunctorResults::PostStringTruncationError(in_listener);
            return;
        }
        char text[VUD_INTERVAL_DURATION_CAPACITY];
        const std::size_t length =
            WriteIntervalDurationText(*m_kind, fields, m_leadingPrecision, m_fractionPrecision, m_pad, text);
        const std::int64_t bytes = static_cast<std::int64_t>(length) * m_unit;
        if (bytes > io_length)
        {
            Support::FunctorResults::PostStringTruncationError(in_listener);
            return;
        }
        if (!io_target)
            return;
        if (!m_wide)
            std::memcpy(io_target, text, length);
        else if (!Support::WidenParameterText(text, static_cast<long>(length), io_target, bytes, m_encoding))
        {
            Support::FunctorResults::PostStringTruncationError(in_listener);
            return;
        }
        io_length = static_cast<long>(bytes);
    }

private:
    const IntervalKindTraits* m_kind; // of the C type
    std::int32_t m_leadingPrecision;  // digits the leading field may have
    std::int16_t m_fractionPrecision; // fraction digits written (0: none)
    Support::EncodingType m_encoding; // of the SQL type
    bool m_wide;                      // a wide-character SQL type
    int m_unit;                       // bytes per character of the SQL value
    bool m_pad;                       // the leading field padded with zeros to m_leadingPrecision digits
    std::uint64_t m_limit = 0;        // bytes the literal may take
};
} // namespace

std::size_t WriteIntervalDurationText(const IntervalKindTraits& in_kind, const IntervalFields& in_value,
                                      std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, bool in_pad,
                                      char* out_text)
{
    const bool yearMonth = Support::IsYearMonthIntervalKind(in_kind);
    const char* const designators = yearMonth ? YEAR_MONTH_DESIGNATORS : DAY_TIME_DESIGNATORS;
    const unsigned int first = Support::Impl::LeadingSlot(in_kind);
    char* text = out_text;
    *text++ = 'P';
    for (unsigned int i = 0; i <= in_kind.followingFields; ++i)
    {
        const unsigned int slot = first + i;
        // The time fields follow a "T": before the hour, or before the kind's first field when it is a time field.
        if (!yearMonth && slot > 0 && (0 == i || 1 == slot))
            *text++ = 'T';
        if (in_value.isNegative)
            *text++ = '-';
        const unsigned int width =
            0 == i ? (in_pad && in_leadingPrecision > 0 ? static_cast<unsigned int>(in_leadingPrecision) : 1) : 2;
        text = WriteDigits(text, in_value.fields[i], width);
        if (in_kind.hasSeconds && i == in_kind.followingFields && in_fractionPrecision > 0)
        {
            *text++ = '.';
            text = WriteDigits(text, in_value.fraction, static_cast<unsigned int>(in_fractionPrecision));
        }
        *text++ = designators[slot];
    }
    return static_cast<std::size_t>(text - out_text);
}

Support::AutoPtr<Support::ICToSqlConverter> MakeIntervalParameterConverter(const Support::SqlCTypeMetadata& in_source,
                                                                           const Support::SqlTypeMetadata& in_target,
                                                                           Support::IConversionFlagsSource* in_flags)
{
    return Support::AutoPtr<Support::ICToSqlConverter>(new Support::QelCToSqlConverter<IntervalDurationFunctor>(
        IntervalDurationFunctor(Support::CToSqlBuildContext(in_source, in_target, in_flags))));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
