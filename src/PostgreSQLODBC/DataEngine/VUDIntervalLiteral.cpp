// The {interval ...} clause in the service's interval syntax: the value split into one field per unit from the
// leading to the trailing unit of the qualifier.
#include "PostgreSQLODBC/DataEngine/VUDReplacer.h"

#include <iterator>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ovrin_wstring;

namespace
{
/// One unit of a qualifier, in order, with the text that ends its field in the value when it is not the last.
struct IntervalUnit
{
    const char* word;
    const char* separator; // looked for first
    const char* fallback;  // looked for when the separator does not follow
};
constexpr IntervalUnit INTERVAL_UNITS[] = {
    {"YEAR", "-", " "},   // '1-2' YEAR TO MONTH
    {"MONTH", " ", " "},  // never before another unit in a valid qualifier
    {"DAY", " ", " "},    // '3 10:20' DAY TO MINUTE
    {"HOUR", ":", " "},   // '10:20' HOUR TO MINUTE
    {"MINUTE", ":", " "}, // '20:30' MINUTE TO SECOND
    {"SECOND", " ", " "}, // always the last unit
};
constexpr int INTERVAL_UNIT_COUNT = static_cast<int>(std::size(INTERVAL_UNITS));
} // namespace

namespace VUDReplacerText
{
ovrin_wstring IntervalLiteral(const ovrin_wstring& in_clause)
{
    const ovrin_wstring asWritten = ovrin_wstring("interval ") + in_clause;
    ovrin_wstring s = in_clause;
    if (s.IsNull())
        return asWritten;
    // A minus before the quote moves inside it; of the seconds precision only the fraction's stays; any other
    // precision goes.
    s.RegexReplace(ovrin_wstring("-\\s*'"), ovrin_wstring("'-"), Support::OVRIN_REGEX_REPLACE_FIRST_ONLY);
    s.RegexReplace(ovrin_wstring("SECOND\\s*\\((?:[^,)]+,)?([^,)]+)\\)"), ovrin_wstring("SECOND($1)"),
                   Support::OVRIN_REGEX_CASE_INSENSITIVE);
    s.RegexReplace(ovrin_wstring("(?<!SECOND)\\s*\\([^)]*\\)"), ovrin_wstring(""));

    int first = -1;
    int last = -1;
    for (int i = 0; i < INTERVAL_UNIT_COUNT; ++i)
    {
        if (0 <= s.Find(ovrin_wstring(INTERVAL_UNITS[i].word)))
        {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    const int lastQuote = s.FindLast(ovrin_wstring("'"));
    if (first < 0 || lastQuote < 0)
        return asWritten;

    // The sign of the ODBC literal applies to the whole value, the service's to each field: a negative value
    // gives every field the sign, and the search for the first separator starts behind it.
    const int firstQuote = s.Find(ovrin_wstring("'"));
    const bool negative = firstQuote + 1 < s.GetLength() && u'-' == s.GetConstBuffer()[firstQuote + 1];

    ovrin_wstring result("interval");
    int position = 0;
    for (int i = first; i <= last; ++i)
    {
        const int searchFrom = i == first && negative ? firstQuote + 2 : position;
        int end = lastQuote;
        if (i < last)
        {
            end = s.Find(ovrin_wstring(INTERVAL_UNITS[i].separator), searchFrom);
            if (end < 0)
                end = s.Find(ovrin_wstring(INTERVAL_UNITS[i].fallback), searchFrom);
        }
        // A value without the separator a unit needs has no fields to take apart.
        if (end < 0 || end > lastQuote || end < position)
            return asWritten;
        const ovrin_wstring sign(i != first && negative ? "-" : "");
        result += ovrin_wstring(" ") + sign + s.Substr(position, end - position) + ovrin_wstring(" ") +
                  ovrin_wstring(INTERVAL_UNITS[i].word);
        position = end + 1;
    }
    return result + ovrin_wstring("'");
}
} // namespace VUDReplacerText
} // namespace PostgreSQLODBC
} // namespace Ovrin
