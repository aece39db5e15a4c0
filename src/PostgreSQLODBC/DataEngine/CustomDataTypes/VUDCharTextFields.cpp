// VUDCharTextFields: fixed-width decimal fields written with the number converter.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharTextFields.h"

#include "Support/PlatformAbstraction/NumberConverter.h"

#include <cstdlib>
#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace VUDCharTextFields
{
void WriteField(char* out_text, std::size_t in_width, std::uint32_t in_value)
{
    char digits[16];
    // Checked into a scratch first, so that a value too wide for its place writes nothing.
    char* first =
        Support::NumberConverter::Int_And_Float_Impl<unsigned int>::ConvertToString(in_value, in_width, digits, false);
    const std::size_t count = static_cast<std::size_t>(digits + in_width - first);
    std::memset(out_text, '0', in_width - count);
    std::memcpy(out_text + in_width - count, first, count);
}

std::uint32_t WriteDate(char* out_text, std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    const std::uint32_t year = static_cast<std::uint32_t>(std::abs(static_cast<int>(in_year)));
    const std::uint32_t digits = year >= 10000 ? 5 : 4;
    WriteField(out_text, digits, year);
    out_text[digits] = '-';
    WriteField(out_text + digits + 1, 2, in_month);
    out_text[digits + 3] = '-';
    WriteField(out_text + digits + 4, 2, in_day);
    out_text[digits + 6] = '\0';
    return digits + 6;
}

std::uint32_t EndWithEra(char* io_text, std::uint32_t in_length, bool in_isBC)
{
    if (!in_isBC)
        return in_length;
    std::memcpy(io_text + in_length, " BC", 4);
    return in_length + 3;
}
} // namespace VUDCharTextFields
} // namespace PostgreSQLODBC
} // namespace Ovrin
