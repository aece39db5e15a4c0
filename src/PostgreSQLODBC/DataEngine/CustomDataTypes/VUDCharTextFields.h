// VUDCharTextFields: the zero-padded fields of the date and timestamp texts that their holders rebuild.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace VUDCharTextFields
{
/// The value right-aligned in in_width digits, zero-padded; more digits than the width throw "NumToStrConvFailed"
/// (NumberConversionInvalidDataException) with nothing written.
void WriteField(char* out_text, std::size_t in_width, std::uint32_t in_value);

/// YYYY-MM-DD of the absolute year (five year digits from 10000 on, as the server writes and reads it) and a NUL
/// after it; returns 10 or 11.
std::uint32_t WriteDate(char* out_text, std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day);

/// For a negative year, " BC" and a NUL after the in_length characters; returns the new length.
std::uint32_t EndWithEra(char* io_text, std::uint32_t in_length, bool in_isBC);
} // namespace VUDCharTextFields
} // namespace PostgreSQLODBC
} // namespace Ovrin
