// VUDLongNumericText: long numeric texts into the C NUMERIC structure.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDLongNumericText.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharExactNumericType.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlData.h"

#include <sqltypes.h>

#include <algorithm>
#include <utility>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace LongNumericTextRules
{
/// The significant digits the exact value holds.
constexpr std::size_t EXACT_DIGITS = 134;
/// The digits of SQL_C_NUMERIC (16 bytes, SQL_MAX_NUMERIC_LEN).
constexpr std::size_t NUMERIC_STRUCT_DIGITS = 38;
/// The digits a reduced text keeps before its mark of the dropped ones: more than NUMERIC_STRUCT_DIGITS after the
/// point whatever the integral digits, fewer than EXACT_DIGITS with the mark.
constexpr std::size_t KEPT_DIGITS = 100;

constexpr bool IsDigit(char in_char)
{
    return in_char >= '0' && in_char <= '9';
}
} // namespace LongNumericTextRules

namespace VUDLongNumericText
{
using LongNumericTextRules::EXACT_DIGITS;
using LongNumericTextRules::KEPT_DIGITS;
using LongNumericTextRules::NUMERIC_STRUCT_DIGITS;

bool IsNegative(const char* in_text, std::size_t in_length)
{
    return nullptr != in_text && in_length > 0 && '-' == in_text[0];
}

VUDNumericStructFit ForNumericStruct(const char* in_text, std::size_t in_length, std::string& out_text)
{
    // A shorter text cannot hold more significant digits than the exact value.
    if (nullptr == in_text || in_length <= EXACT_DIGITS)
        return VUDNumericStructFit::PARSES;
    const char* const end = in_text + in_length;
    const char* p = in_text + ('-' == *in_text || '+' == *in_text ? 1 : 0);
    const char* const integral = p;
    while (p != end && LongNumericTextRules::IsDigit(*p))
        ++p;
    const char* const integralEnd = p;
    const char* fraction = p;
    bool point = false;
    if (p != end && '.' == *p)
    {
        point = true;
        fraction = ++p;
        while (p != end && LongNumericTextRules::IsDigit(*p))
            ++p;
    }
    const char* const fractionEnd = p;
    if (p != end || (integral == integralEnd && fraction == fractionEnd))
        return VUDNumericStructFit::PARSES;
    // Significant digits as the exact value counts them: from the first non-zero digit, trailing zeros of an integer
    // excluded.
    const char* const firstIntegral = std::find_if(integral, integralEnd, [](char in_char) { return '0' != in_char; });
    const std::size_t integralDigits = static_cast<std::size_t>(integralEnd - firstIntegral);
    std::size_t significant = 0;
    if (!point)
    {
        const auto last =
            std::find_if(std::make_reverse_iterator(integralEnd), std::make_reverse_iterator(firstIntegral),
                         [](char in_char) { return '0' != in_char; });
        significant = static_cast<std::size_t>(last.base() - firstIntegral);
    }
    else if (integralDigits > 0)
    {
        significant = integralDigits + static_cast<std::size_t>(fractionEnd - fraction);
    }
    else
    {
        const char* const firstFraction =
            std::find_if(fraction, fractionEnd, [](char in_char) { return '0' != in_char; });
        significant = static_cast<std::size_t>(fractionEnd - firstFraction);
    }
    if (significant <= EXACT_DIGITS)
        return VUDNumericStructFit::PARSES;
    if (integralDigits > NUMERIC_STRUCT_DIGITS)
        return VUDNumericStructFit::TOO_LARGE;
    const std::size_t kept = std::min(static_cast<std::size_t>(fractionEnd - fraction), KEPT_DIGITS - integralDigits);
    const bool dropped = std::any_of(fraction + kept, fractionEnd, [](char in_char) { return '0' != in_char; });
    out_text.clear();
    if (IsNegative(in_text, in_length))
        out_text.push_back('-');
    if (0 == integralDigits)
        out_text.push_back('0');
    out_text.append(firstIntegral, integralEnd);
    out_text.push_back('.');
    out_text.append(fraction, kept);
    if (dropped)
        out_text.push_back('1');
    return VUDNumericStructFit::REDUCED;
}
} // namespace VUDLongNumericText

VUDNumericToStructConverter::VUDNumericToStructConverter(Support::AutoPtr<Support::ISqlToCConverter> in_standard,
                                                         const Support::SqlTypeMetadata& in_sqlType)
    : m_standard(std::move(in_standard)), m_sqlType(in_sqlType)
{
}

VUDNumericToStructConverter::~VUDNumericToStructConverter() = default;

Support::ConversionResult* VUDNumericToStructConverter::Convert(Support::SqlData& in_source,
                                                                Support::SqlCData& io_target)
{
    if (in_source.IsNull())
        return m_standard->Convert(in_source, io_target);
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(in_source, m_holder);
    holder.RefreshCharBuffer();
    const char* text = holder.GetCharBuffer();
    const std::size_t length = holder.GetCharBufferLength();
    switch (VUDLongNumericText::ForNumericStruct(text, length, m_reducedText))
    {
    case VUDNumericStructFit::PARSES:
        break;
    case VUDNumericStructFit::TOO_LARGE:
        io_target.SetNull(false);
        io_target.SetLength(sizeof(SQL_NUMERIC_STRUCT));
        return Support::ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(VUDLongNumericText::IsNegative(text, length)
                                                                               ? Support::CONV_OVERFLOW_TOO_SMALL
                                                                               : Support::CONV_OVERFLOW_TOO_LARGE);
    case VUDNumericStructFit::REDUCED:
        if (!m_reduced)
            m_reduced = std::make_unique<DSCharExactNumericType>(m_sqlType);
        m_reduced->AttachCharBuffer(m_reducedText.data(), static_cast<std::uint32_t>(m_reducedText.size()));
        m_reduced->SetNull(false);
        return m_standard->Convert(*m_reduced, io_target);
    }
    return m_standard->Convert(in_source, io_target);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
