// VUDLongNumericText: long numeric texts into the exact, floating and binary C types.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDLongNumericText.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharExactNumericType.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <sqltypes.h>

#include <algorithm>
#include <cmath>
#include <iterator>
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
/// The digits of the integer that stands for a text of more integral digits than NUMERIC_STRUCT_DIGITS: beyond every
/// C integer, BIT, interval field and C NUMERIC.
constexpr std::size_t BEYOND_EXACT_DIGITS = NUMERIC_STRUCT_DIGITS + 2;

constexpr bool IsDigit(char in_char)
{
    return in_char >= '0' && in_char <= '9';
}
} // namespace LongNumericTextRules

namespace VUDLongNumericText
{
using LongNumericTextRules::BEYOND_EXACT_DIGITS;
using LongNumericTextRules::EXACT_DIGITS;
using LongNumericTextRules::KEPT_DIGITS;
using LongNumericTextRules::NUMERIC_STRUCT_DIGITS;

namespace
{
/// The parts of a plain decimal text ("-", digits, "." and digits) with more significant digits than the exact value
/// holds.
struct LongDecimal
{
    const char* integral; // the first non-zero integral digit (or the end of the integral digits)
    const char* integralEnd;
    const char* fraction; // after the point
    const char* fractionEnd;
};

/// The parts of a long text; false for a text the exact value holds and for one that is no plain decimal text.
bool ScanLong(const char* in_text, std::size_t in_length, LongDecimal& out_parts)
{
    // A shorter text cannot hold more significant digits than the exact value.
    if (nullptr == in_text || in_length <= EXACT_DIGITS)
        return false;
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
        return false;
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
        return false;
    out_parts = {firstIntegral, integralEnd, fraction, fractionEnd};
    return true;
}
} // namespace

bool IsNegative(const char* in_text, std::size_t in_length)
{
    return nullptr != in_text && in_length > 0 && '-' == in_text[0];
}

bool IsLong(const char* in_text, std::size_t in_length)
{
    LongDecimal parts;
    return ScanLong(in_text, in_length, parts);
}

VUDNumericStructFit ForNumericStruct(const char* in_text, std::size_t in_length, std::string& out_text)
{
    LongDecimal parts;
    if (!ScanLong(in_text, in_length, parts))
        return VUDNumericStructFit::PARSES;
    const std::size_t integralDigits = static_cast<std::size_t>(parts.integralEnd - parts.integral);
    if (integralDigits > NUMERIC_STRUCT_DIGITS)
        return VUDNumericStructFit::TOO_LARGE;
    const std::size_t kept =
        std::min(static_cast<std::size_t>(parts.fractionEnd - parts.fraction), KEPT_DIGITS - integralDigits);
    const bool dropped =
        std::any_of(parts.fraction + kept, parts.fractionEnd, [](char in_char) { return '0' != in_char; });
    out_text.clear();
    if (IsNegative(in_text, in_length))
        out_text.push_back('-');
    if (0 == integralDigits)
        out_text.push_back('0');
    out_text.append(parts.integral, parts.integralEnd);
    out_text.push_back('.');
    out_text.append(parts.fraction, kept);
    if (dropped)
        out_text.push_back('1');
    return VUDNumericStructFit::REDUCED;
}

bool ForExactTargets(const char* in_text, std::size_t in_length, std::string& out_text)
{
    switch (ForNumericStruct(in_text, in_length, out_text))
    {
    case VUDNumericStructFit::PARSES:
        return false;
    case VUDNumericStructFit::TOO_LARGE:
        out_text.assign(IsNegative(in_text, in_length) ? "-1" : "1");
        out_text.append(BEYOND_EXACT_DIGITS - 1, '0');
        return true;
    case VUDNumericStructFit::REDUCED:
        return true;
    }
    return false;
}

bool NearestFloating(const char* in_text, std::size_t in_length, double& out_value)
{
    bool failed = false;
    out_value = Support::NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(in_text, in_length,
                                                                                                false, &failed);
    if (failed || std::isinf(out_value))
    {
        out_value = 0.0;
        return false;
    }
    return true;
}

bool NearestFloating(const char* in_text, std::size_t in_length, float& out_value)
{
    bool failed = false;
    out_value = Support::NumberConverter::ConvertStringToNearestSingle(in_text, in_length, &failed);
    if (failed || std::isinf(out_value))
    {
        out_value = 0.0f;
        return false;
    }
    return true;
}
} // namespace VUDLongNumericText

VUDLongNumericConverter::VUDLongNumericConverter(Support::AutoPtr<Support::ISqlToCConverter> in_standard,
                                                 const Support::SqlTypeMetadata& in_sqlType, bool in_binary)
    : m_standard(std::move(in_standard)), m_sqlType(in_sqlType), m_binary(in_binary)
{
}

VUDLongNumericConverter::~VUDLongNumericConverter() = default;

Support::ConversionResult* VUDLongNumericConverter::Convert(Support::SqlData& in_source, Support::SqlCData& io_target)
{
    if (in_source.IsNull())
        return m_standard->Convert(in_source, io_target);
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(in_source, m_holder);
    holder.RefreshCharBuffer();
    const char* text = holder.GetCharBuffer();
    const std::size_t length = holder.GetCharBufferLength();
    if (m_binary)
    {
        if (!VUDLongNumericText::IsLong(text, length))
            return m_standard->Convert(in_source, io_target);
        io_target.SetNull(false);
        io_target.SetLength(sizeof(Support::TDWExactNumericType));
        return Support::ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(VUDLongNumericText::IsNegative(text, length)
                                                                               ? Support::CONV_OVERFLOW_TOO_SMALL
                                                                               : Support::CONV_OVERFLOW_TOO_LARGE);
    }
    if (!VUDLongNumericText::ForExactTargets(text, length, m_reducedText))
        return m_standard->Convert(in_source, io_target);
    if (!m_reduced)
        m_reduced = std::make_unique<DSCharExactNumericType>(m_sqlType);
    m_reduced->AttachCharBuffer(m_reducedText.data(), static_cast<std::uint32_t>(m_reducedText.size()));
    m_reduced->SetNull(false);
    return m_standard->Convert(*m_reduced, io_target);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
