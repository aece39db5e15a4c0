// VUDServerTextCell: hands a result cell's text to a text-backed holder, with the service's infinities and money.
#pragma once

#include "TypedDataWrapper/TDWType.h"

#include <cstdint>
#include <string_view>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class DSCharBaseDataType;

namespace VUDServerTextCell
{
/// The constant texts that stand for the server's date and timestamp infinities (last and first values), shared by
/// the row-by-row and the bulk paths.
inline constexpr std::string_view DATE_LAST = "9999-12-31";
inline constexpr std::string_view DATE_FIRST = "9999-01-01 BC";
inline constexpr std::string_view TIMESTAMP_LAST = "9999-12-31 23:59:59";
inline constexpr std::string_view TIMESTAMP_FIRST = "9999-01-01 00:00:00 BC";

/// A bool cell's text under BoolsAsChar: "1" when it starts with '1' or 't', else "0" (a constant text).
inline const char* BoolAsCharText(const char* in_text, std::int64_t in_length)
{
    return in_length > 0 && ('1' == in_text[0] || 't' == in_text[0]) ? "1" : "0";
}

/// The text that a date (TDW_SQL_TYPE_DATE) or timestamp (TDW_SQL_TYPE_TIMESTAMP) cell stands for: exactly
/// "infinity" and "-infinity" (case-sensitive, the whole text) become the driver's constant texts of the last and
/// first representable values (9999-12-31, 9999-01-01 BC, with 23:59:59 or 00:00:00 for timestamps); every other
/// text and type is returned as it is. Nothing is copied.
const char* ReplaceInfinity(Support::TDWType in_columnType, const char* in_text, std::uint32_t& io_length);

/// Points the holder at the cell's text (no copy; it must outlive the holder's use of it) and marks it to be parsed
/// on the first typed read. With in_rewriteMoney (MoneyAsDecimal on a money column) the text is first rewritten in
/// place into a plain decimal text ($1,234.56 becomes 1234.56) and the holder gets the new length. Date and
/// timestamp infinities are replaced first.
void Attach(DSCharBaseDataType& io_value, Support::TDWType in_columnType, char* io_text, std::uint32_t in_length,
            bool in_rewriteMoney);
} // namespace VUDServerTextCell
} // namespace PostgreSQLODBC
} // namespace Ovrin
