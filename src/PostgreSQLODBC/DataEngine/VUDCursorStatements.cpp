// VUDCursorStatements: the declaration, fetch and close texts of a declare-and-fetch cursor.
#include "PostgreSQLODBC/DataEngine/VUDCursorStatements.h"

#include "Support/PlatformAbstraction/NumberConverter.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace VUDCursorStatements
{
// Builds SQL text and sends nothing. The declare, fetch and close texts all pass the cursor name
// through the same quoting, so they reach one cursor only when given the same name, letter case
// included.
std::string QuoteIdentifier(const std::string& in_name)
{
    std::string quoted;
    quoted.reserve(in_name.size() + 2);
    quoted += '"';
    for (const char c : in_name)
    {
        // The name a"b comes out as "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string Declare(const std::string& in_cursorName, const std::string& in_query)
{
    // A cursor with hold outlives the commit of its transaction, so later fetches can still read
    // it. The query goes in unchanged.
    return "declare " + QuoteIdentifier(in_cursorName) + " cursor with hold for " + in_query;
}

std::string FirstFetch(const std::string& in_rows, const std::string& in_cursorName)
{
    return "fetch " + in_rows + " in " + QuoteIdentifier(in_cursorName) + ";";
}

std::string NextFetch(std::int32_t in_rows, const std::string& in_cursorName)
{
    return "fetch " + Support::NumberConverter::ConvertInt32ToString(in_rows) + " in " + QuoteIdentifier(in_cursorName);
}

std::string NextFetches(std::int32_t in_rows, const std::string& in_cursorName, std::uint32_t in_count)
{
    const std::string one = NextFetch(in_rows, in_cursorName);
    std::string text;
    // One byte per fetch is for the separator: 100 rows from c twice reserves 34 bytes and fills
    // 33. A count of 0 gives an empty text.
    text.reserve((one.size() + 1) * in_count);
    for (std::uint32_t i = 0; i < in_count; ++i)
    {
        if (i != 0)
            text += ';';
        text += one;
    }
    return text;
}

std::string Close(const std::string& in_cursorName, bool in_commit)
{
    // A held cursor survives a commit, so it needs its own close.
    return "close " + QuoteIdentifier(in_cursorName) + ";" + (in_commit ? "commit;" : "");
}
} // namespace VUDCursorStatements
} // namespace PostgreSQLODBC
} // namespace Ovrin
