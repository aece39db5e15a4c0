// StmtAttrStrings: the names of statement attributes for the statement's log lines.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
/// A constant table: any thread may read it.
class StmtAttrStrings
{
public:
    struct Entry
    {
        std::int32_t attribute;
        const char* name;
    };

    /// The table in its order.
    static constexpr Entry s_stmtAttrStrings[] = {
#define STMT_ATTR_STRING(KEY, NAME) {KEY, NAME},
#include "ODBC/Statement/StmtAttrStrings.def"
    };
    static constexpr std::size_t COUNT = sizeof(s_stmtAttrStrings) / sizeof(s_stmtAttrStrings[0]);

    /// No key occurs twice.
    static constexpr bool HasUniqueKeys()
    {
        for (std::size_t i = 0; i < COUNT; ++i)
        {
            for (std::size_t j = i + 1; j < COUNT; ++j)
            {
                if (s_stmtAttrStrings[i].attribute == s_stmtAttrStrings[j].attribute)
                    return false;
            }
        }
        return true;
    }

    /// The name the log gives when the table has none.
    static constexpr const char* UNKNOWN = "Unknown Attribute";

    /// The attribute's name; UNKNOWN for one without an entry.
    static const char* GetName(std::int32_t in_attribute);
};
static_assert(35 == StmtAttrStrings::COUNT, "35 statement attributes have names");
static_assert(StmtAttrStrings::HasUniqueKeys(), "no key occurs twice");
} // namespace ODBC
} // namespace Ovrin
