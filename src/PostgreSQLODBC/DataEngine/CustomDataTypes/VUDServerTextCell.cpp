// VUDServerTextCell: the infinity texts and the attachment of a cell's text.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDServerTextCell.h"

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"

#include <cstring>
#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace VUDServerTextCell
{
namespace
{
constexpr std::string_view POSITIVE_INFINITY = "infinity";
constexpr std::string_view NEGATIVE_INFINITY = "-infinity";

bool Is(std::string_view in_word, const char* in_text, std::uint32_t in_length)
{
    // The lengths are compared first, so memcmp never reads past the cell and a longer text that
    // merely starts with the word does not match.
    return in_word.size() == in_length && 0 == std::memcmp(in_word.data(), in_text, in_length);
}

// The views passed in cover string literals, so the returned pointer stays valid after the row's
// own buffer is reused.
const char* Take(std::string_view in_replacement, std::uint32_t& io_length)
{
    io_length = static_cast<std::uint32_t>(in_replacement.size());
    return in_replacement.data();
}
} // namespace

// io_length changes only together with the returned pointer: "-infinity" in a date column goes in
// as 9 and comes out as 13, the length of "9999-01-01 BC".
const char* ReplaceInfinity(Support::TDWType in_columnType, const char* in_text, std::uint32_t& io_length)
{
    const bool isDate = Support::TDW_SQL_TYPE_DATE == in_columnType;
    if (!isDate && Support::TDW_SQL_TYPE_TIMESTAMP != in_columnType)
        return in_text;
    if (Is(POSITIVE_INFINITY, in_text, io_length))
        return Take(isDate ? DATE_LAST : TIMESTAMP_LAST, io_length);
    if (Is(NEGATIVE_INFINITY, in_text, io_length))
        return Take(isDate ? DATE_FIRST : TIMESTAMP_FIRST, io_length);
    return in_text;
}

void Attach(DSCharBaseDataType& io_value, Support::TDWType in_columnType, char* io_text, std::uint32_t in_length,
            bool in_rewriteMoney)
{
    std::uint32_t length = in_length;
    const char* text = ReplaceInfinity(in_columnType, io_text, length);
    // An unchanged pointer means the text is still the caller's writable buffer; the constant
    // texts must not be rewritten in place.
    if (in_rewriteMoney && text == io_text)
    {
        // The rewrite updates an unsigned long, whose width may differ from uint32_t, hence the
        // local: "$1,234.56" takes it from 9 to 7.
        unsigned long moneyLength = length;
        VUDConverterUtilities::ConvertCurrencyStringToDecimal(io_text, moneyLength);
        length = static_cast<std::uint32_t>(moneyLength);
    }
    io_value.AttachCharBuffer(text, length);
}
} // namespace VUDServerTextCell
} // namespace PostgreSQLODBC
} // namespace Ovrin
