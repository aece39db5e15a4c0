// DSIStmtProperties: the key names, defaults, limits and attribute map, expanded from DSIStmtProperties.def.
#include "DSI/DSIStmtProperties.h"

#include "DSI/Internal/AttributeMakers.h"
#include "Support/Assertions.h"
#include "Support/ovrin_wstring.h"

#include <algorithm>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// The TYPE and DEFAULT columns are not kept here; GetDefaultStatementProperties expands them
// separately. The limit and attribute columns are plain ints so that -1 can mean none.
struct StmtRow
{
    DSIStmtPropertyKey key;
    const char* name;
    int maxLimitKey; // -1: no limits
    int minLimitKey;
    int attribute; // -1: no ODBC attribute
};

// The order of the .def file becomes the array order. FindRow's binary search depends on it, and
// the position in this array is also the index into PropertyRows and into the name array.
constexpr StmtRow ROWS[] = {
#define DSI_STMT_PROPERTY(NAME, KEY, TYPE, DEFAULT, MAX_LIMIT_KEY, MIN_LIMIT_KEY, ATTRIBUTE)                           \
    {NAME, #NAME, MAX_LIMIT_KEY, MIN_LIMIT_KEY, ATTRIBUTE},
#include "DSI/DSIStmtProperties.def"
};

constexpr bool RowsAreSortedAndLimitsExist()
{
    for (std::size_t i = 0; i < std::size(ROWS); ++i)
    {
        // Testing with >= refuses a repeated key as well as a wrong order.
        if (i > 0 && ROWS[i - 1].key >= ROWS[i].key)
            return false;
        for (int limit : {ROWS[i].maxLimitKey, ROWS[i].minLimitKey})
        {
            if (-1 != limit && std::none_of(std::begin(ROWS), std::end(ROWS),
                                            [limit](const StmtRow& in_row) { return limit == in_row.key; }))
                return false;
        }
    }
    return true;
}
static_assert(RowsAreSortedAndLimitsExist(), "rows in key order; every limit key is a row");
// Both sides expand from the same .def file; their equality lets a row index address the arrays
// sized by the count.
static_assert(DSI_STMT_PROPERTY_COUNT == std::size(ROWS), "one row per key");

// The search stops at the first row whose key is not below the wanted one, so the equality test is
// needed: key 50 stops at the row of 100 and gives null, and key 200 runs to the end.
const StmtRow* FindRow(DSIStmtPropertyKey in_key)
{
    const StmtRow* found =
        std::lower_bound(std::begin(ROWS), std::end(ROWS), in_key,
                         [](const StmtRow& in_row, DSIStmtPropertyKey in_value) { return in_row.key < in_value; });
    return std::end(ROWS) == found || found->key != in_key ? nullptr : found;
}
} // namespace

bool DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(std::int32_t in_attribute, DSIStmtPropertyKey& out_key)
{
    // The rows are sorted by key, not by attribute, so this scan is linear and the first row with
    // the attribute wins.
    for (const StmtRow& row : ROWS)
    {
        // Without the -1 test, an incoming attribute of -1 would match the first row that has
        // none.
        if (-1 != row.attribute && row.attribute == in_attribute)
        {
            out_key = row.key;
            return true;
        }
    }
    return false;
}

bool DSIStmtProperties::MapDSIStmtPropKeyToDSIStmtPropLimitations(DSIStmtPropertyKey in_key,
                                                                  DSIStmtPropertyLimitKeys& out_keys)
{
    const StmtRow* row = FindRow(in_key);
    // Only the maximum is tested, so a row must name both limit keys or neither.
    if (!row || -1 == row->maxLimitKey)
        return false;
    out_keys = DSIStmtPropertyLimitKeys{static_cast<DSIStmtPropertyKey>(row->maxLimitKey),
                                        static_cast<DSIStmtPropertyKey>(row->minLimitKey)};
    return true;
}

const DSIStmtPropertyMap& DSIStmtProperties::GetDefaultStatementProperties()
{
    // Made on first use (thread-safe initialisation) and kept to the end of the process.
    static const DSIStmtPropertyMap* const s_defaultProps = []
    {
        DSIStmtPropertyMap* defaults = new DSIStmtPropertyMap();
// The TYPE column picks one of these macros by token pasting. None expands to nothing, so such a
// key gets no entry in the map; a new type in the .def file needs its own macro here.
#define DSI_STMT_DEFAULT_None(NAME, DEFAULT)
#define DSI_STMT_DEFAULT_UInt16(NAME, DEFAULT)                                                                         \
    defaults->Insert(NAME, AutoPtr<AttributeData>(Internal::MakeUInt16(DEFAULT)));
#define DSI_STMT_DEFAULT_UIntNative(NAME, DEFAULT)                                                                     \
    defaults->Insert(NAME, AutoPtr<AttributeData>(Internal::MakeUIntNative(DEFAULT)));
#define DSI_STMT_PROPERTY(NAME, KEY, TYPE, DEFAULT, MAX_LIMIT_KEY, MIN_LIMIT_KEY, ATTRIBUTE)                           \
    DSI_STMT_DEFAULT_##TYPE(NAME, DEFAULT)
#include "DSI/DSIStmtProperties.def"
#undef DSI_STMT_DEFAULT_None
#undef DSI_STMT_DEFAULT_UInt16
#undef DSI_STMT_DEFAULT_UIntNative
        return defaults;
    }();
    return *s_defaultProps;
}

// Keys 0 to 6 take rows 0 to 6 and keys 100 to 108 follow directly, so key 100 is row 7 and key
// 108 is row 15.
int DSIStmtProperties::GetRowIndex(DSIStmtPropertyKey in_key)
{
    const StmtRow* row = FindRow(in_key);
    return row ? static_cast<int>(row - std::begin(ROWS)) : -1;
}

DSIStmtPropertyKey DSIStmtProperties::GetKeyOfRow(int in_row)
{
    OVRIN_ASSERT(0 <= in_row && in_row < DSI_STMT_PROPERTY_COUNT);
    return ROWS[in_row].key;
}

const DSIStmtProperties::PropertyRows& DSIStmtProperties::GetDefaultRows()
{
    // Made on first use (thread-safe initialisation) and only read afterwards.
    static const PropertyRows s_rows = []
    {
        PropertyRows rows;
        // The map's keys come from the same .def file, so GetRowIndex cannot give -1 here. Each
        // value is copied into its slot, and a key without a default leaves its slot empty.
        for (const auto& entry : GetDefaultStatementProperties())
            rows[static_cast<std::size_t>(GetRowIndex(entry.first))].emplace(*entry.second);
        return rows;
    }();
    return s_rows;
}

const ovrin_wstring& DSIStmtProperties::GetPropertyName(DSIStmtPropertyKey in_key)
{
    static const ovrin_wstring* const s_names = []
    {
        // The names are converted once, into an array parallel to ROWS, so a row's index finds its
        // name and callers can hold the returned reference.
        ovrin_wstring* names = new ovrin_wstring[std::size(ROWS)];
        for (std::size_t i = 0; i < std::size(ROWS); ++i)
            names[i] = ovrin_wstring::CreateFromUTF8(ROWS[i].name);
        return names;
    }();
    const StmtRow* const row = FindRow(in_key);
    OVRIN_ASSERT(nullptr != row);
    return s_names[row - std::begin(ROWS)];
}
} // namespace DSI
} // namespace Ovrin
