// The metadata filters: each kind against cells (a table of cases), NULL cells whose buffers still hold a previous
// row's bytes, the search-pattern test, the parsing of value lists, copies and log lines.
#include "DSI/Client/IDMetadataFilter.h"
#include "DSI/Client/IMetadataFilterFactory.h"
#include "DSI/Client/IntegerSetMetadataFilter.h"
#include "DSI/Client/PVMetadataFilter.h"
#include "DSI/Client/VLMetadataFilter.h"
#include "MetadataTestSupport.h"
#include "TestDataStore.h"

#include <gtest/gtest.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
// Checks which cells each metadata filter lets through, and how the filters parse, report and log
// their values. A test names a Kind; Make turns it, with an argument and a column tag, into a
// filter from the connection's factory, and Passes writes a cell into that filter's own data
// before asking for its verdict. NULL and empty arguments give different results, so Argument
// carries the difference beside the text. The parsing test mostly calls the value-list parser
// directly, and the log test reads the lines back from the driver's log, whose level it sets
// first.
enum class Kind
{
    Ordinary,
    Pattern,
    Identifier,
    ValueList,
    NullOrEmpty,
    SmallInt,
    IntegerSet
};

/// The argument of a filter: NULL when isNull.
struct Argument
{
    const wchar_t* text;
    bool isNull;
};
// The text is an empty literal and not a null pointer, because tests stream it into their failure
// messages whatever isNull says.
constexpr Argument NULL_ARGUMENT{L"", true};
// Makes a non-NULL argument. A(L"") is the empty string, which is not the same as NULL_ARGUMENT:
// as a value list the first passes nothing and the second everything.
constexpr Argument A(const wchar_t* in_text)
{
    return Argument{in_text, false};
}

class MetadataFilterTest : public DataStoreTest
{
protected:
    // The first four kinds read in_argument; SmallInt and IntegerSet read in_number instead, and
    // NullOrEmpty reads neither. The caller owns the filter returned.
    AutoPtr<DSIMetadataFilter> Make(Kind in_kind, const Argument& in_argument, DSIOutputMetadataColumnTag in_tag,
                                    int in_number = 0)
    {
        const IMetadataFilterFactory& factory = *m_connection->GetMetadataFilterFactory();
        // A default-constructed string stands for NULL, while one built from L"" is an empty
        // value. Building both from the text would turn the NULL cases into empty ones.
        const ovrin_wstring value = in_argument.isNull ? ovrin_wstring() : ovrin_wstring(in_argument.text);
        const ovrin_wstring escape(L"\\");
        const ovrin_wstring quote(L"\"");
        switch (in_kind)
        {
        case Kind::Ordinary:
            return factory.CreateOrdinaryFilter(value, escape, quote, DSI_METADATA_TABLES, in_tag, true);
        case Kind::Pattern:
            return factory.CreatePatternValueFilter(value, escape, quote, DSI_METADATA_TABLES, in_tag, true);
        case Kind::Identifier:
            return factory.CreateIdentifierFilter(value, escape, quote, DSI_METADATA_TABLES, in_tag, true);
        case Kind::ValueList:
            return factory.CreateValueListFilter(value, escape, quote, DSI_METADATA_TABLES, in_tag, true);
        case Kind::NullOrEmpty:
            return factory.CreateIsNullOrEmptyFilter(*m_connection, DSI_METADATA_TABLES, in_tag, true);
        case Kind::SmallInt:
            return factory.CreateSmallIntFilter(DSI_METADATA_SPECIAL_COLUMNS, in_tag, static_cast<short>(in_number));
        case Kind::IntegerSet:
        {
            std::vector<std::int32_t> values;
            // Takes the digits from the right and inserts each at the front, which keeps their
            // order: 23 inserts 3, then 2 before it, giving {2, 3}. 0 skips the loop and gives the
            // empty set. Set members are therefore limited to single digits.
            for (int rest = in_number; rest > 0; rest /= 10)
                values.insert(values.begin(), rest % 10);
            return factory.CreateIntegerSetFilter(DSI_METADATA_UDTS, in_tag, values);
        }
        }
        // Reached just for a value outside the enumeration, since each case above returns; the
        // caller then gets an empty pointer.
        return AutoPtr<DSIMetadataFilter>();
    }

    static bool Passes(const DSIMetadataFilter& in_filter, const Cell& in_cell)
    {
        // The filter judges what lies in its own SqlData and takes no cell as a parameter, so the
        // write must come before Filter.
        WriteCell(in_cell, in_filter.GetSqlData());
        return in_filter.Filter();
    }
};

// Runs the table below row by row; a new rule for a filter needs just a new row with its expected
// verdict.
TEST_F(MetadataFilterTest, EachKindAgainstCells)
{
    struct Case
    {
        Kind kind;
        // Filler for the last three kinds, whose rows pass A(L"") because Make does not read it
        // for them.
        Argument argument;
        int number; // the SmallInt value, or the IntegerSet digits (23: {2, 3})
        // For SmallInt the tag also chooses the comparison. With the value 1, DSI_TAG_SCOPE passes
        // 1, 2 and NULL but not 0; with the value 4, DSI_TAG_DATA_TYPE passes 4 and rejects 5.
        DSIOutputMetadataColumnTag tag;
        // Cell::NullOver writes the text first and sets NULL afterwards, so the buffer still holds
        // bytes that would match. Those rows catch a filter that compares the buffer without
        // looking at the NULL flag.
        Cell cell;
        // NULL cells are not rejected everywhere: they pass a NULL argument, the value list "%",
        // the null-or-empty test and the scope. The pattern "%" does reject them, although it
        // accepts an empty string.
        bool passes;
        // Names the rule the row holds in place; it is streamed on failure, as the loop gives no
        // row number.
        const char* pins;
    } const cases[] = {
        {Kind::Ordinary, A(L"sales"), 0, DSI_TAG_SCHEMA, Cell::Of(L"sales"), true, "exact match"},
        {Kind::Ordinary, A(L"sales"), 0, DSI_TAG_SCHEMA, Cell::Of(L"Sales"), false, "case counts"},
        {Kind::Ordinary, A(L"sales"), 0, DSI_TAG_SCHEMA, Cell::Of(L"sales "), false, "blanks count"},
        {Kind::Ordinary, A(L"sa%"), 0, DSI_TAG_SCHEMA, Cell::Of(L"sales"), false, "no pattern characters"},
        {Kind::Ordinary, A(L""), 0, DSI_TAG_SCHEMA, Cell::Of(L""), true, "empty equals empty"},
        {Kind::Ordinary, NULL_ARGUMENT, 0, DSI_TAG_SCHEMA, Cell::Nothing(), true, "NULL value passes everything"},
        {Kind::Ordinary, A(L"sales"), 0, DSI_TAG_SCHEMA, Cell::Nothing(), false, "NULL cell"},
        {Kind::Ordinary, A(L"sales"), 0, DSI_TAG_SCHEMA, Cell::NullOver(L"sales"), false, "NULL over matching bytes"},
        {Kind::Pattern, A(L"sal%"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"sales"), true, "percent"},
        {Kind::Pattern, A(L"SAL%"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"sales"), false, "case counts"},
        {Kind::Pattern, A(L"a_b"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"axb"), true, "underscore"},
        {Kind::Pattern, A(L"a\\_b"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"axb"), false, "escaped underscore"},
        {Kind::Pattern, A(L"a\\_b"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"a_b"), true, "escaped underscore itself"},
        {Kind::Pattern, A(L"%"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L""), true, "percent matches empty"},
        {Kind::Pattern, NULL_ARGUMENT, 0, DSI_TAG_TABLE_NAME, Cell::Nothing(), true, "NULL pattern passes everything"},
        {Kind::Pattern, A(L"%"), 0, DSI_TAG_TABLE_NAME, Cell::Nothing(), false, "NULL cell"},
        {Kind::Pattern, A(L"%"), 0, DSI_TAG_TABLE_NAME, Cell::NullOver(L"x"), false, "NULL over matching bytes"},
        {Kind::Identifier, A(L"sales"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"SALES"), true, "case ignored"},
        {Kind::Identifier, A(L"\"My Table\""), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"my table"), true,
         "quoted: quotes stripped, blank kept, case still ignored"},
        {Kind::Identifier, A(L"\"a\"rest"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"a"), true,
         "text after the quotes dropped"},
        {Kind::Identifier, A(L"sales \t"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"sales"), true, "trailing blanks, tabs"},
        {Kind::Identifier, A(L" sales"), 0, DSI_TAG_TABLE_NAME, Cell::Of(L"sales"), false, "leading blank stays"},
        {Kind::Identifier, NULL_ARGUMENT, 0, DSI_TAG_TABLE_NAME, Cell::Nothing(), true, "NULL passes everything"},
        {Kind::Identifier, A(L"sales"), 0, DSI_TAG_TABLE_NAME, Cell::NullOver(L"sales"), false, "NULL over bytes"},
        {Kind::ValueList, A(L"'TABLE', 'VIEW'"), 0, DSI_TAG_TABLE_TYPE, Cell::Of(L"view"), true, "quoted words"},
        {Kind::ValueList, A(L"'TABLE', 'VIEW'"), 0, DSI_TAG_TABLE_TYPE, Cell::Of(L"SYSTEM TABLE"), false, "no word"},
        {Kind::ValueList, A(L"TABLE,"), 0, DSI_TAG_TABLE_TYPE, Cell::Of(L"table"), true, "one trailing comma"},
        {Kind::ValueList, A(L"\"VIEW\""), 0, DSI_TAG_TABLE_TYPE, Cell::Of(L"VIEW"), true, "identifier quotes"},
        {Kind::ValueList, A(L"%"), 0, DSI_TAG_TABLE_TYPE, Cell::Nothing(), true, "percent passes everything"},
        {Kind::ValueList, NULL_ARGUMENT, 0, DSI_TAG_TABLE_TYPE, Cell::Of(L"x"), true, "NULL passes everything"},
        {Kind::ValueList, A(L""), 0, DSI_TAG_TABLE_TYPE, Cell::Of(L"TABLE"), false, "empty list passes nothing"},
        {Kind::ValueList, A(L"  "), 0, DSI_TAG_TABLE_TYPE, Cell::Of(L""), false, "blank list passes nothing"},
        {Kind::ValueList, A(L"TABLE"), 0, DSI_TAG_TABLE_TYPE, Cell::Nothing(), false, "NULL cell"},
        {Kind::ValueList, A(L"TABLE"), 0, DSI_TAG_TABLE_TYPE, Cell::NullOver(L"TABLE"), false, "NULL over bytes"},
        {Kind::NullOrEmpty, A(L""), 0, DSI_TAG_CATALOG, Cell::Nothing(), true, "NULL"},
        {Kind::NullOrEmpty, A(L""), 0, DSI_TAG_CATALOG, Cell::Of(L""), true, "empty"},
        {Kind::NullOrEmpty, A(L""), 0, DSI_TAG_CATALOG, Cell::NullOver(L"x"), true, "NULL over bytes"},
        {Kind::NullOrEmpty, A(L""), 0, DSI_TAG_CATALOG, Cell::Of(L"x"), false, "a value"},
        {Kind::SmallInt, A(L""), 1, DSI_TAG_SCOPE, Cell::Short(1), true, "scope at the value"},
        {Kind::SmallInt, A(L""), 1, DSI_TAG_SCOPE, Cell::Short(2), true, "scope above the value"},
        {Kind::SmallInt, A(L""), 1, DSI_TAG_SCOPE, Cell::Short(0), false, "scope below the value"},
        {Kind::SmallInt, A(L""), 1, DSI_TAG_SCOPE, Cell::Nothing(), true, "NULL scope passes"},
        {Kind::SmallInt, A(L""), 4, DSI_TAG_DATA_TYPE, Cell::Short(4), true, "data type equal"},
        {Kind::SmallInt, A(L""), 4, DSI_TAG_DATA_TYPE, Cell::Short(5), false, "data type differs"},
        {Kind::IntegerSet, A(L""), 23, DSI_TAG_UDT_DATA_TYPE, Cell::Integer(3), true, "in the set"},
        {Kind::IntegerSet, A(L""), 23, DSI_TAG_UDT_DATA_TYPE, Cell::Integer(4), false, "not in the set"},
        {Kind::IntegerSet, A(L""), 23, DSI_TAG_UDT_DATA_TYPE, Cell::Nothing(), false, "NULL cell"},
        {Kind::IntegerSet, A(L""), 0, DSI_TAG_UDT_DATA_TYPE, Cell::Integer(9), true, "empty set passes everything"},
    };
    for (const Case& c : cases)
    {
        AutoPtr<DSIMetadataFilter> filter = Make(c.kind, c.argument, c.tag, c.number);
        EXPECT_EQ(c.tag, filter->GetTag()) << c.pins;
        EXPECT_EQ(c.passes, Passes(*filter, c.cell)) << c.pins;
        // A copy decides alike.
        AutoPtr<DSIMetadataFilter> copy = filter->Clone();
        // The cell is written again, this time through the copy's GetSqlData, so the verdict rests
        // on the copy's own state.
        EXPECT_EQ(c.passes, Passes(*copy, c.cell)) << "copy: " << c.pins;
    }
}

TEST_F(MetadataFilterTest, SearchPatternsAndProcessedValues)
{
    struct Case
    {
        Argument pattern;
        bool hasSearchPattern;
    } const cases[] = {
        {NULL_ARGUMENT, false}, {A(L"sales"), false},    {A(L"sa%"), true},
        {A(L"s_les"), true},    {A(L"sa\\\\les"), true}, // an escaped escape
    };
    for (const Case& c : cases)
    {
        AutoPtr<DSIMetadataFilter> filter = Make(Kind::Pattern, c.pattern, DSI_TAG_TABLE_NAME);
        // The cast is unchecked and relies on Make returning a PVMetadataFilter for Kind::Pattern.
        EXPECT_EQ(c.hasSearchPattern, static_cast<PVMetadataFilter&>(*filter).HasSearchPattern()) << c.pattern.text;
    }
    // The stored value loses its quotes but keeps blank and case; ignoring case belongs to the
    // comparison, not to the value.
    AutoPtr<DSIMetadataFilter> identifier = Make(Kind::Identifier, A(L"\"My Table\""), DSI_TAG_TABLE_NAME);
    ovrin_wstring value;
    static_cast<IDMetadataFilter&>(*identifier).GetStringFilterValue(value);
    EXPECT_EQ("My Table", value.GetAsUTF8());
    AutoPtr<DSIMetadataFilter> set = Make(Kind::IntegerSet, A(L""), DSI_TAG_UDT_DATA_TYPE, 23);
    // The same string receives both results, so the call has to replace its content: an appending
    // one would give "My Table2,3".
    static_cast<IntegerSetMetadataFilter&>(*set).GetStringFilterValue(value);
    EXPECT_EQ("2,3", value.GetAsUTF8());
}

TEST_F(MetadataFilterTest, ValueListsParse)
{
    struct Case
    {
        Argument list;
        // An empty piece shows as two bars in a row, so "A,,B" gives "A||B". No values at all give
        // the empty string.
        const char* values; // joined by "|"
        // Tells apart the two meanings of a list without values: "%" and NULL restrict nothing
        // (false), while an empty or blank list matches no row (true).
        bool matchNothing;
    } const cases[] = {
        {A(L"'A', 'B'"), "A|B", false},
        {A(L"A,"), "A", false},
        {A(L" A , B "), "A|B", false},
        {A(L"A,,B"), "A||B", false},
        {A(L"%"), "", false},
        {NULL_ARGUMENT, "", false},
        {A(L""), "", true},
        {A(L" \t "), "", true},
        {A(L"\"x y\",'z'"), "x y|z", false},
    };
    for (const Case& c : cases)
    {
        // Written by ParseFilter through a reference, and declared inside the loop so that no case
        // sees the answer of the one before.
        bool matchNothing = false;
        const std::vector<ovrin_wstring> values = VLMetadataFilter::ParseFilter(
            c.list.isNull ? ovrin_wstring() : ovrin_wstring(c.list.text), ovrin_wstring(L"\""), matchNothing);
        std::string joined;
        // The bar goes before each value but the first, so the joined text neither starts nor ends
        // with a separator of its own.
        for (std::size_t i = 0; i < values.size(); ++i)
            joined += (i ? "|" : "") + values[i].GetAsUTF8();
        EXPECT_EQ(c.values, joined) << c.list.text;
        EXPECT_EQ(c.matchNothing, matchNothing) << c.list.text;
    }
    // A list ending in two commas leaves a NULL piece.
    EXPECT_EQ("InvalidFilterVal", KeyAndParams([&] { Make(Kind::ValueList, A(L"A,,"), DSI_TAG_TABLE_TYPE); }));
}

TEST_F(MetadataFilterTest, LogLinesAtTraceLevel)
{
    // Has to be set before the LogFilter calls, which write their lines at trace level.
    m_driver->log.level = LOG_TRACE;
    // The filter is a temporary that lives until the end of the statement, long enough for
    // LogFilter; the log keeps the line as text.
    Make(Kind::Ordinary, A(L"sales"), DSI_TAG_SCHEMA)->LogFilter(&m_driver->log);
    Make(Kind::Ordinary, NULL_ARGUMENT, DSI_TAG_SCHEMA)->LogFilter(&m_driver->log);
    Make(Kind::ValueList, A(L"'A', 'B'"), DSI_TAG_TABLE_TYPE)->LogFilter(&m_driver->log);
    Make(Kind::SmallInt, A(L""), DSI_TAG_SCOPE, 2)->LogFilter(&m_driver->log);
    Make(Kind::IntegerSet, A(L""), DSI_TAG_UDT_DATA_TYPE, 23)->LogFilter(&m_driver->log);
    // Compared as a whole, so the order and number of lines count too: one line per call, with a
    // value list or set joined into a single line.
    const std::vector<std::string> expected = {
        "TRACE:Filter string (in UTF-8) is sales", "TRACE:Filter string (in UTF-8) is <NULL>",
        "TRACE:Filter strings are (in UTF-8): A, B", "TRACE:Filter value is 2", "TRACE:Filter value is 2,3"};
    EXPECT_EQ(expected, m_driver->log.lines);
    m_driver->log.level = LOG_OFF;
    // The five lines from above are dropped first; otherwise the check for an empty log would fail
    // whatever the next call does.
    m_driver->log.lines.clear();
    Make(Kind::Ordinary, A(L"sales"), DSI_TAG_SCHEMA)->LogFilter(&m_driver->log);
    EXPECT_TRUE(m_driver->log.lines.empty());
    // A null logger is an error even here, where the driver's log is switched off.
    EXPECT_THROW(Make(Kind::Ordinary, A(L"sales"), DSI_TAG_SCHEMA)->LogFilter(nullptr), std::runtime_error);
}
} // namespace
