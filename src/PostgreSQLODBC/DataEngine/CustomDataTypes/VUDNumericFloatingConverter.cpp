// VUDNumericFloatingConverter: the server's words for NaN and the infinities, read and written, and long numerics read.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDNumericFloatingConverter.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDLongNumericText.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlData.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ConversionResult;

namespace
{
// Reads numeric text into a C double or float in the cases kept from the standard converter: the
// three special words and texts too long for the exact value. Convert looks for a special word
// first, then tests the length, and hands every other value, NULL included, to the wrapped
// converter. Read and TextOf share these constants, so each word written is one that is read back.
constexpr std::string_view NAN_TEXT = "NaN";
constexpr std::string_view INFINITY_TEXT = "Infinity";
constexpr std::string_view NEGATIVE_INFINITY_TEXT = "-Infinity";
} // namespace

namespace VUDNumericSpecials
{
std::optional<double> Read(const char* in_text, std::size_t in_length)
{
    if (in_text == nullptr)
        return std::nullopt;
    // The match is exact and case-sensitive over the whole length: "nan", "+Infinity" or a word
    // with a trailing space gives nullopt.
    const std::string_view text(in_text, in_length);
    if (text == NAN_TEXT)
        return std::numeric_limits<double>::quiet_NaN();
    if (text == INFINITY_TEXT)
        return std::numeric_limits<double>::infinity();
    if (text == NEGATIVE_INFINITY_TEXT)
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// NaN gives the same word whatever its sign bit. An empty view marks a finite value; the other
// views point at constants, so they stay valid after the call.
std::string_view TextOf(double in_value)
{
    if (std::isnan(in_value))
        return NAN_TEXT;
    if (std::isinf(in_value))
        return in_value > 0 ? INFINITY_TEXT : NEGATIVE_INFINITY_TEXT;
    return std::string_view();
}
} // namespace VUDNumericSpecials

VUDNumericToFloatingConverter::VUDNumericToFloatingConverter(Support::AutoPtr<Support::ISqlToCConverter> in_standard,
                                                             bool in_double)
    : m_standard(std::move(in_standard)), m_double(in_double)
{
}

VUDNumericToFloatingConverter::~VUDNumericToFloatingConverter() = default;

ConversionResult* VUDNumericToFloatingConverter::Convert(Support::SqlData& in_source, Support::SqlCData& io_target)
{
    if (in_source.IsNull())
        return m_standard->Convert(in_source, io_target);
    DSCharBaseDataType& holder = DSCharBaseDataType::Of(in_source, m_holder);
    holder.RefreshCharBuffer();
    const char* text = holder.GetCharBuffer();
    const std::size_t length = holder.GetCharBufferLength();
    const std::optional<double> special = VUDNumericSpecials::Read(text, length);
    // A text such as "12.5" leaves here with io_target still untouched.
    if (!special && !VUDLongNumericText::IsLong(text, length))
        return m_standard->Convert(in_source, io_target);
    io_target.SetNull(false);
    // Without a valid buffer only the copy is skipped; the length and the range result are still
    // reported.
    void* target = io_target.IsBufferValid() ? io_target.GetBufferAtOffset() : nullptr;
    bool inRange = true;
    if (m_double)
    {
        double value = special ? *special : 0.0;
        // Special values bypass the range check, so "Infinity" is stored as a success, not
        // reported as an overflow.
        if (!special)
            inRange = VUDLongNumericText::NearestFloating(text, length, value);
        if (target != nullptr)
            std::memcpy(target, &value, sizeof value);
        io_target.SetLength(sizeof value);
    }
    else
    {
        float value = special ? static_cast<float>(*special) : 0.0f;
        // The type of value selects the float overload, with its smaller range: an integer of 200
        // non-zero digits fits a double, but here it stores 0 and clears inRange.
        if (!special)
            inRange = VUDLongNumericText::NearestFloating(text, length, value);
        if (target != nullptr)
            std::memcpy(target, &value, sizeof value);
        io_target.SetLength(sizeof value);
    }
    if (inRange)
        return nullptr;
    // Beyond the type's range, as the standard converter answers a shorter number: 0 and 22003 by sign.
    return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(VUDLongNumericText::IsNegative(text, length)
                                                                  ? Support::CONV_OVERFLOW_TOO_SMALL
                                                                  : Support::CONV_OVERFLOW_TOO_LARGE);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
