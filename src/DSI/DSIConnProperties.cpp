// DSIConnProperties: the key names and the two lookup maps, expanded from DSIConnProperties.def.
#include "DSI/DSIConnProperties.h"

#include "Support/Assertions.h"
#include "Support/ovrin_wstring.h"

#include <algorithm>
#include <array>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
constexpr const char* PROPERTY_NAMES[] = {
#define DSI_CONN_PROPERTY(NAME, TYPE, DEFAULT, INFO_TYPE, ATTRIBUTE) #NAME,
#include "DSI/DSIConnProperties.def"
};
static_assert(DSI_CONN_PROPERTY_COUNT == sizeof(PROPERTY_NAMES) / sizeof(PROPERTY_NAMES[0]), "one name per key");

struct CodeToKey
{
    std::int32_t code;
    DSIConnPropertyKey key;
};

constexpr std::size_t INFO_TYPE_COUNT = 0
#define DSI_CONN_PROPERTY(NAME, TYPE, DEFAULT, INFO_TYPE, ATTRIBUTE) +(-1 == (INFO_TYPE) ? 0 : 1)
#include "DSI/DSIConnProperties.def"
    ;
constexpr std::size_t ATTRIBUTE_COUNT = 0
#define DSI_CONN_PROPERTY(NAME, TYPE, DEFAULT, INFO_TYPE, ATTRIBUTE) +(-1 == (ATTRIBUTE) ? 0 : 1)
#include "DSI/DSIConnProperties.def"
    ;
static_assert(155 == INFO_TYPE_COUNT, "155 SQLGetInfo types map onto properties");
static_assert(15 == ATTRIBUTE_COUNT, "15 connection attributes map onto properties");

/// The rows with a code in the given column, sorted by code; a code given twice fails the build.
template <std::size_t N, typename Column> constexpr std::array<CodeToKey, N> SortedCodes(Column in_column)
{
    const CodeToKey rows[] = {
#define DSI_CONN_PROPERTY(NAME, TYPE, DEFAULT, INFO_TYPE, ATTRIBUTE) {in_column(INFO_TYPE, ATTRIBUTE), NAME},
#include "DSI/DSIConnProperties.def"
    };
    std::array<CodeToKey, N> result{};
    std::size_t count = 0;
    for (const CodeToKey& row : rows)
    {
        if (-1 != row.code)
            result[count++] = row;
    }
    std::sort(result.begin(), result.end(),
              [](const CodeToKey& in_left, const CodeToKey& in_right) { return in_left.code < in_right.code; });
    for (std::size_t i = 1; i < N; ++i)
    {
        if (result[i - 1].code == result[i].code)
            throw "a code maps onto two properties";
    }
    return result;
}

constexpr std::array<CodeToKey, INFO_TYPE_COUNT> INFO_TYPE_KEYS =
    SortedCodes<INFO_TYPE_COUNT>([](std::int32_t in_info, std::int32_t) { return in_info; });
constexpr std::array<CodeToKey, ATTRIBUTE_COUNT> ATTRIBUTE_KEYS =
    SortedCodes<ATTRIBUTE_COUNT>([](std::int32_t, std::int32_t in_attribute) { return in_attribute; });

template <std::size_t N>
bool Find(const std::array<CodeToKey, N>& in_table, std::int32_t in_code, DSIConnPropertyKey& out_key)
{
    const auto found =
        std::lower_bound(in_table.begin(), in_table.end(), in_code,
                         [](const CodeToKey& in_row, std::int32_t in_value) { return in_row.code < in_value; });
    if (in_table.end() == found || found->code != in_code)
        return false;
    out_key = found->key;
    return true;
}
} // namespace

bool DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(std::int32_t in_attribute, DSIConnPropertyKey& out_key)
{
    return Find(ATTRIBUTE_KEYS, in_attribute, out_key);
}

bool DSIConnProperties::MapConnInfoKeyToDSIConnPropKey(std::int32_t in_infoType, DSIConnPropertyKey& out_key)
{
    return Find(INFO_TYPE_KEYS, in_infoType, out_key);
}

const ovrin_wstring& DSIConnProperties::GetPropertyName(DSIConnPropertyKey in_key)
{
    OVRIN_ASSERT(in_key >= DSI_CONN_ALL && in_key <= DSI_CONN_PROPERTY_LAST);
    // Made on first use (thread-safe initialisation) and kept to the end of the process.
    static const ovrin_wstring* const s_propertyNames = []
    {
        ovrin_wstring* names = new ovrin_wstring[DSI_CONN_PROPERTY_COUNT];
        for (int i = 0; i < DSI_CONN_PROPERTY_COUNT; ++i)
            names[i] = ovrin_wstring::CreateFromUTF8(PROPERTY_NAMES[i]);
        return names;
    }();
    return s_propertyNames[in_key];
}
} // namespace DSI
} // namespace Ovrin
