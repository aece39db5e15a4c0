// VUDCharDoubleType: parsing of the service's double text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDoubleType.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"

#include <cstring>
#include <limits>

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Reads a double from its text, catching the rounded form of the largest finite value before the
// general reader could overflow on it. GetBuffer sends the service's text through that check and a
// parameter text to its own reader.
VUDCharDoubleType::VUDCharDoubleType(const Support::SqlTypeMetadata& in_metadata) : DSCharDoubleType(in_metadata) {}

VUDCharDoubleType::~VUDCharDoubleType() = default;

double ReadServiceDouble(const char* in_text, std::size_t in_length, bool in_strict, bool* out_failed)
{
    // Cleared first because the shortcut below returns without touching the flag.
    if (out_failed)
        *out_failed = false;
    constexpr std::size_t maxLength = sizeof(ZELVANE_MAX_DOUBLE) - 1;
    // The length is tested before the first character, so an empty text is never read.
    const bool isNegative = maxLength + 1 == in_length && '-' == in_text[0];
    // The match is byte for byte at 21 characters, or 22 with a minus; a leading plus or a capital
    // E goes to the general reader.
    if (maxLength + (isNegative ? 1 : 0) == in_length &&
        0 == std::memcmp(isNegative ? in_text + 1 : in_text, ZELVANE_MAX_DOUBLE, maxLength))
        return isNegative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    return Support::NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(in_text, in_length,
                                                                                           in_strict, out_failed);
}

unsigned char* VUDCharDoubleType::GetBuffer()
{
    return AccessValue(&m_value,
                       [this]
                       {
                           m_value = m_isParameterText ? VUDParameterText::ReadDouble(m_charBuffer, m_charBufferLength)
                                                       : ReadServiceDouble(m_charBuffer, m_charBufferLength, true);
                       });
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
