// ColAttrStrings: the names of SQLColAttribute field identifiers for the statement's log lines.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
/// A constant table: any thread may read it.
class ColAttrStrings
{
public:
    struct Entry
    {
        std::int32_t field;
        const char* name;
    };

    /// The table in its order.
    static constexpr Entry s_colAttrStrings[] = {
#define COL_ATTR_STRING(KEY, NAME) {KEY, NAME},
#include "ODBC/Statement/ColAttrStrings.def"
    };
    static constexpr std::size_t COUNT = sizeof(s_colAttrStrings) / sizeof(s_colAttrStrings[0]);

    /// No key occurs twice.
    static constexpr bool HasUniqueKeys()
    {
        for (std::size_t i = 0; i < COUNT; ++i)
        {
            for (std::size_t j = i + 1; j < COUNT; ++j)
            {
                if (s_colAttrStrings[i].field == s_colAttrStrings[j].field)
                    return false;
            }
        }
        return true;
    }

    /// The name the log gives when the table has none.
    static constexpr const char* UNKNOWN = "Unknown FieldIdentifier";

    /// The field identifier's name; UNKNOWN for one without an entry.
    static const char* GetName(std::int32_t in_field);
};
static_assert(45 == ColAttrStrings::COUNT, "45 field identifiers have names");
static_assert(ColAttrStrings::HasUniqueKeys(), "no key occurs twice");
} // namespace ODBC
} // namespace Ovrin
