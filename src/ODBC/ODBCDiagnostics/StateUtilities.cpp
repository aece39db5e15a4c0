// StateUtilities: the ODBC 3.x to 2.x map as a constexpr sorted array built from Support/DiagStates.def and the
// further pairs of SQLSTATEs that arrive only when posted explicitly.
#include "ODBC/ODBCDiagnostics/StateUtilities.h"

#include "Support/Assertions.h"
#include "Support/ovrin_wstring.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
struct StatePair
{
    char odbc3x[6];
    char odbc2x[6];
};

// Written as a loop because std::strcmp is not constexpr; it reads exactly five characters and
// needs no terminator.
constexpr bool Less(const char* in_left, const char* in_right)
{
    for (int i = 0; i < 5; ++i)
    {
        if (in_left[i] != in_right[i])
            return in_left[i] < in_right[i];
    }
    return false;
}

constexpr StatePair Pair(const char* in_3x, const char* in_2x)
{
    // Value-initialised so that the sixth byte stays zero: odbc2x is later passed to SQLState as a
    // plain C string.
    StatePair pair{};
    for (int i = 0; i < 5; ++i)
    {
        pair.odbc3x[i] = in_3x[i];
        pair.odbc2x[i] = in_2x[i];
    }
    return pair;
}

/// The SQLSTATEs that are no state's 3.x SQLSTATE.
constexpr StatePair FURTHER_PAIRS[] = {
    Pair("01S03", "01S03"), Pair("01S04", "01S04"), Pair("22005", "22005"), Pair("37000", "37000"),
    Pair("70100", "70100"), Pair("S1002", "S1002"), Pair("HY093", "S1093"), Pair("S1094", "S1094"),
    Pair("S1108", "S1108"), Pair("S1T00", "S1T00"),
};
static_assert(10 == sizeof(FURTHER_PAIRS) / sizeof(FURTHER_PAIRS[0]), "ten further 2.x pairs");

constexpr std::array<StatePair, StateUtilities::MAP_SIZE> BuildMap()
{
    std::array<StatePair, StateUtilities::MAP_SIZE> map{};
    std::size_t count = 0;
// A state whose 2.x code is null takes no slot, so the conversion returns it unchanged. A pair
// beyond MAP_SIZE would index past the array, which constant evaluation rejects.
#define DIAG_STATE(NAME, SQLSTATE_3X, SQLSTATE_2X, ODBC_SPECIFIC)                                                      \
    if (nullptr != SQLSTATE_2X)                                                                                        \
        map[count++] = Pair(SQLSTATE_3X, SQLSTATE_2X ? SQLSTATE_2X : "");
#include "Support/DiagStates.def"
    for (const StatePair& pair : FURTHER_PAIRS)
        map[count++] = pair;
    std::sort(map.begin(), map.end(),
              [](const StatePair& in_left, const StatePair& in_right)
              { return Less(in_left.odbc3x, in_right.odbc3x); });
    return map;
}

constexpr std::array<StatePair, StateUtilities::MAP_SIZE> MAP = BuildMap();

constexpr bool IsStrictlySorted()
{
    for (std::size_t i = 1; i < MAP.size(); ++i)
    {
        // Equal neighbours fail too, so a 3.x code listed twice stops the build instead of leaving
        // the search to pick one of them.
        if (!Less(MAP[i - 1].odbc3x, MAP[i].odbc3x))
            return false;
    }
    return true;
}
static_assert(IsStrictlySorted(), "every 3.x SQLSTATE once, in order");
static_assert(0 != MAP[StateUtilities::MAP_SIZE - 1].odbc3x[0], "the map is full: 106 states and 10 further pairs");
} // namespace

SQLState StateUtilities::GetODBC3xState(const DiagState& in_state)
{
    return SQLState(in_state);
}

SQLState StateUtilities::ConvertODBC3xTo2xState(const SQLState& in_state)
{
    const char* text = in_state.c_str();
    const auto found =
        std::lower_bound(MAP.begin(), MAP.end(), text,
                         [](const StatePair& in_pair, const char* in_key) { return Less(in_pair.odbc3x, in_key); });
    // The search yields the first entry not below the key, which may be another code, so equality
    // is still tested: "HY093" meets its own entry and gives "S1093".
    if (MAP.end() == found || 0 != std::memcmp(found->odbc3x, text, 5))
        return in_state;
    return SQLState(found->odbc2x);
}

const ovrin_wstring& StateUtilities::ODBC_3_ORIGIN()
{
    // Never deleted, so the returned reference stays valid even while other static objects are
    // being destroyed at exit.
    static const ovrin_wstring* s_origin = new ovrin_wstring(L"ODBC 3.0");
    return *s_origin;
}

const ovrin_wstring& StateUtilities::ISO_9075_ORIGIN()
{
    static const ovrin_wstring* s_origin = new ovrin_wstring(L"ISO 9075");
    return *s_origin;
}

const ovrin_wstring& StateUtilities::GetClassOrigin(const SQLState& in_state)
{
    OVRIN_ASSERT(in_state.IsSet());
    const char* text = in_state.c_str();
    // The class is the first two characters: "IM001" gives "ODBC 3.0", "HY000" gives "ISO 9075".
    return ('I' == text[0] && 'M' == text[1]) ? ODBC_3_ORIGIN() : ISO_9075_ORIGIN();
}

const ovrin_wstring& StateUtilities::GetSubclassOrigin(const DiagState& in_state)
{
    return IsStateODBCSpecific(in_state) ? ODBC_3_ORIGIN() : ISO_9075_ORIGIN();
}

bool StateUtilities::IsStateODBCSpecific(const DiagState& in_state)
{
    return IsODBCSpecificState(in_state);
}
} // namespace ODBC
} // namespace Ovrin
