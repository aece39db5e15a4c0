// InfoTypeStrings: the ODBC names of the SQLGetInfo information types, for log lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Ovrin
{
namespace ODBC
{
/// One information type's number and name.
struct InfoTypeName
{
    std::uint16_t id;
    const char* name;
};

class InfoTypeStrings
{
public:
    /// The rows of InfoTypes.def in ascending order.
    static constexpr InfoTypeName ROWS[] = {
#define INFO_TYPE(ID, NAME, TYPE) {ID, #NAME},
#include "ODBC/Connection/InfoTypes.def"
    };

    /// The name, or null when the type has none.
    static constexpr const char* Find(std::uint16_t in_infoType)
    {
        const auto it =
            std::lower_bound(std::begin(ROWS), std::end(ROWS), in_infoType,
                             [](const InfoTypeName& in_row, std::uint16_t in_id) { return in_row.id < in_id; });
        return std::end(ROWS) != it && in_infoType == it->id ? it->name : nullptr;
    }

    /// The name, or "Unknown InfoType".
    static constexpr const char* GetName(std::uint16_t in_infoType)
    {
        const char* name = Find(in_infoType);
        return name ? name : "Unknown InfoType";
    }
};

static_assert(194 == std::size(InfoTypeStrings::ROWS), "194 information type names");
static_assert(std::adjacent_find(std::begin(InfoTypeStrings::ROWS), std::end(InfoTypeStrings::ROWS),
                                 [](const InfoTypeName& a, const InfoTypeName& b)
                                 { return a.id >= b.id; }) == std::end(InfoTypeStrings::ROWS),
              "InfoTypes.def is in strictly ascending order");
} // namespace ODBC
} // namespace Ovrin
