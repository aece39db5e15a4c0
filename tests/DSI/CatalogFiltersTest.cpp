// The filters and restrictions of catalog calls: for each table, which argument becomes which kind of filter on
// which tag, and what the driver's metadata source is told (a table of cases); too few arguments, unknown tables.
#include "DSI/Client/DSIMetadataFilterFactory.h"
#include "DSI/Client/DSIMetadataRestrictionGenerator.h"
#include "DSI/Client/IDMetadataFilter.h"
#include "DSI/Client/IntegerSetMetadataFilter.h"
#include "DSI/Client/IsNullOrEmptyMetadataFilter.h"
#include "DSI/Client/OAMetadataFilter.h"
#include "DSI/Client/PVMetadataFilter.h"
#include "DSI/Client/SmallIntMetadataFilter.h"
#include "DSI/Client/VLMetadataFilter.h"
#include "Support/AttributeData.h"
#include "Support/Variant.h"
#include "TestDataStore.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
const Variant NUL; // a NULL argument

// Keeps null and empty apart, which the expected texts rely on: a null gives <null>, an empty
// string gives ''.
std::string Quoted(const ovrin_wstring& in_value)
{
    return in_value.IsNull() ? "<null>" : "'" + in_value.GetAsUTF8() + "'";
}

/// "<kind> <tag> <value>" of each filter, joined by "; ".
std::string DescribeFilters(const std::vector<DSIMetadataFilter*>& in_filters)
{
    std::string text;
    for (const DSIMetadataFilter* filter : in_filters)
    {
        ovrin_wstring value;
        std::string kind;
        // The casts are tried in order and the first that fits names the kind. A filter class that
        // is not listed leaves the kind empty, so its text starts with a blank and matches no
        // expected value; a new class needs a branch here.
        if (const auto* oa = dynamic_cast<const OAMetadataFilter*>(filter))
            kind = "OA", oa->GetStringFilterValue(value);
        else if (const auto* pv = dynamic_cast<const PVMetadataFilter*>(filter))
            kind = "PV", pv->GetStringFilterValue(value);
        else if (const auto* id = dynamic_cast<const IDMetadataFilter*>(filter))
            kind = "ID", id->GetStringFilterValue(value);
        else if (const auto* vl = dynamic_cast<const VLMetadataFilter*>(filter))
            kind = "VL", vl->GetStringFilterValue(value);
        else if (dynamic_cast<const IsNullOrEmptyMetadataFilter*>(filter))
            kind = "NullOrEmpty";
        else if (const auto* small = dynamic_cast<const SmallIntMetadataFilter*>(filter))
            kind = "SmallInt", value = ovrin_wstring(std::to_string(small->GetInt16FilterValue()));
        else if (const auto* set = dynamic_cast<const IntegerSetMetadataFilter*>(filter))
            kind = "IntegerSet", set->GetStringFilterValue(value);
        // A pattern filter on tag 1 holding s% gives "PV 1 's%'". A null-or-empty filter has no
        // value to read, so it ends after the tag, as in "NullOrEmpty 0".
        text += (text.empty() ? "" : "; ") + kind + " " + std::to_string(filter->GetTag()) +
                (kind == "NullOrEmpty" ? "" : " " + Quoted(value));
    }
    return text;
}

std::string DescribeRestrictions(const DSIMetadataRestrictions& in_restrictions)
{
    std::string text;
    // Entries follow the container's own order, not the order of the arguments; the expected texts
    // list them by rising tag.
    for (const auto& entry : in_restrictions)
        text += (text.empty() ? "" : " ") + std::to_string(entry.first) + "=" + Quoted(entry.second);
    return text;
}

class CatalogFiltersTest : public DataStoreTest
{
protected:
    /// The filters and restrictions of a call, or the failure's key.
    std::string Run(DSIMetadataTableID in_tableID, const std::vector<Variant>& in_arguments, bool in_isMetadataID,
                    int in_odbcVersion, int in_dataAccessApi, bool in_resultApplies, std::string& out_restrictions)
    {
        // Both environment properties are set on each run, because the cases share one environment
        // and a value left by the case before would change which filters are made.
        m_environment->SetProperty(DSI_ENV_ODBC_VERSION,
                                   AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(in_odbcVersion)));
        m_environment->SetProperty(DSI_ENV_DATA_ACCESS_API,
                                   AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(in_dataAccessApi)));
        // Declared outside the lambda so that the list can still be inspected and its filters
        // deleted after a failure inside it.
        std::vector<DSIMetadataFilter*> filters;
        std::string result;
        const std::string failure = KeyAndParams(
            [&]
            {
                // Turns the arguments into filters, in the order of the table's arguments. When it
                // throws, the restrictions are never generated and out_restrictions keeps the
                // caller's value.
                DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(in_arguments, in_tableID, ovrin_wstring(L"\\"),
                                                                        ovrin_wstring(L"\""), in_isMetadataID, true,
                                                                        filters, m_connection.Get());
                // Taken as soon as the filters exist, but returned only if the restrictions
                // succeed as well; otherwise the failure's key replaces it.
                result = DescribeFilters(filters);
                DSIMetadataRestrictions restrictions;
                // The generator reads the filters as well as the raw arguments, so the filters
                // must stay alive until it is done. Some entries have no filter behind them: the
                // statistics case gets 69='0' and 70='1' straight from its arguments.
                DSIMetadataRestrictionGenerator(restrictions, in_resultApplies)
                    .PopulateDSIInputFilterMap(in_tableID, in_arguments, filters);
                out_restrictions = DescribeRestrictions(restrictions);
            });
        // The list holds plain pointers that this method has to delete, after a failure as well as
        // after a success.
        for (DSIMetadataFilter* filter : filters)
            delete filter;
        // Only the list's size is looked at here, as its pointers are already deleted. A failure
        // that leaves filters in the list adds " (filters left)" to the key, so the bad list
        // "A,,", expected as plain "InvalidFilterVal", also proves that the list was emptied.
        return "<nothing thrown>" == failure ? result : failure + (filters.empty() ? "" : " (filters left)");
    }
};

TEST_F(CatalogFiltersTest, EachTableMakesItsFiltersAndRestrictions)
{
    struct Case
    {
        DSIMetadataTableID table;
        // Arguments stand in the order of the catalog call, and their number matters: statistics
        // with four instead of five fails with CatFnTooFewFilters. For user-defined types the
        // values after the third form one set, so 2 and 3 become '2,3', and no values give an
        // empty set.
        std::vector<Variant> arguments;
        // When true, text arguments become identifiers: the quotes around "My T" go, and so do the
        // blanks after col. An empty text still becomes a null-or-empty filter.
        bool isMetadataID;
        // Decides how the catalog of a tables call is read: cat gives "PV 0 'cat'" under 3 and "OA
        // 0 'cat'" under 2.
        int odbcVersion;
        // When true, the result filters the rows itself, so a pattern with a wildcard, such as s%,
        // and a value list are kept from the driver's source, while exact values are still passed
        // on. When false, the source gets them all: 0='c%' 1='s%' 2='t' 3='VIEW'.
        bool resultApplies;
        // Either the text of DescribeFilters or, for a call that must fail, the error key with its
        // parameters after a bar, as in "InvalidMetadataTableID|22".
        const char* filters;
        // Null arguments leave no entry here, but an empty text does: its null-or-empty filter is
        // passed on as <null>. A failing call expects an empty text.
        const char* restrictions;
        const char* pins;
        // Placed last with a default, so a case that leaves it out runs as ODBC. With ODBC version
        // 3 and the value 0 the type catalog c% is a pattern and yields no entry; with 3 it is
        // ordinary and yields 113='c%'.
        int dataAccessApi = 0; // 0 ODBC, 1 JDBC, 3 OLE DB
    } const cases[] = {
        {DSI_METADATA_TABLES,
         {Variant(L""), Variant(L"s%"), NUL, Variant(L"'TABLE'")},
         false,
         3,
         true,
         "NullOrEmpty 0; PV 1 's%'; PV 2 <null>; VL 3 ''TABLE''",
         "0=<null>",
         "empty catalog: null-or-empty; patterns and lists are left to the result"},
        {DSI_METADATA_TABLES,
         {Variant(L"cat"), NUL, NUL, NUL},
         false,
         3,
         true,
         "PV 0 'cat'; PV 1 <null>; PV 2 <null>; VL 3 <null>",
         "0='cat'",
         "ODBC 3: the catalog is a pattern"},
        {DSI_METADATA_TABLES,
         {Variant(L"cat"), NUL, NUL, NUL},
         false,
         2,
         true,
         "OA 0 'cat'; PV 1 <null>; PV 2 <null>; VL 3 <null>",
         "0='cat'",
         "ODBC 2: the catalog is ordinary"},
        {DSI_METADATA_TABLES,
         {Variant(L"cat"), NUL, NUL, NUL},
         false,
         3,
         true,
         "OA 0 'cat'; PV 1 <null>; PV 2 <null>; VL 3 <null>",
         "0='cat'",
         "ODBC 3 through another data-access interface: the catalog is ordinary",
         1},
        {DSI_METADATA_UDTS,
         {Variant(L"c%"), NUL, NUL},
         false,
         3,
         true,
         "PV 113 'c%'; PV 114 <null>; PV 115 <null>; IntegerSet 119 ''",
         "119=''",
         "the type catalog follows the same condition",
         0},
        {DSI_METADATA_UDTS,
         {Variant(L"c%"), NUL, NUL},
         false,
         3,
         true,
         "OA 113 'c%'; PV 114 <null>; PV 115 <null>; IntegerSet 119 ''",
         "113='c%' 119=''",
         "... and is ordinary for an OLE DB caller",
         3},
        {DSI_METADATA_TABLES,
         {Variant(L"c%"), Variant(L"s%"), Variant(L"t"), Variant(L"VIEW")},
         false,
         3,
         false,
         "PV 0 'c%'; PV 1 's%'; PV 2 't'; VL 3 'VIEW'",
         "0='c%' 1='s%' 2='t' 3='VIEW'",
         "a result that does not filter gets the raw patterns and lists"},
        {DSI_METADATA_COLUMNS,
         {Variant(L"c"), Variant(L""), Variant(L"\"My T\""), Variant(L"col  ")},
         true,
         3,
         true,
         "ID 0 'c'; NullOrEmpty 1; ID 2 'My T'; ID 10 'col'",
         "0='c' 1=<null> 2='My T' 10='col'",
         "metadata id: identifiers, but an empty schema stays null-or-empty"},
        {DSI_METADATA_COLUMNS,
         {NUL, Variant(L"sales"), Variant(L"t%"), Variant(L"c")},
         false,
         3,
         true,
         "OA 0 <null>; PV 1 'sales'; PV 2 't%'; PV 10 'c'",
         "1='sales' 10='c'",
         "exact schema: an entry"},
        {DSI_METADATA_COLUMN_PRIVILEGES,
         {NUL, NUL, Variant(L"t"), Variant(L"c%")},
         false,
         3,
         true,
         "OA 0 <null>; OA 1 <null>; OA 2 't'; PV 10 'c%'",
         "2='t'",
         "column privileges"},
        {DSI_METADATA_FOREIGN_KEYS,
         {NUL, NUL, Variant(L"pk"), Variant(L""), NUL, Variant(L"fk")},
         false,
         3,
         true,
         "OA 29 <null>; OA 30 <null>; OA 31 'pk'; NullOrEmpty 34; OA 35 <null>; OA 36 'fk'",
         "31='pk' 34=<null> 36='fk'",
         "foreign keys"},
        {DSI_METADATA_TYPE_INFO, {Variant(short(0))}, false, 3, true, "", "", "all types: no filter"},
        {DSI_METADATA_TYPE_INFO, {Variant(short(4))}, false, 3, true, "SmallInt 15 '4'", "15='4'", "one type"},
        {DSI_METADATA_SPECIAL_COLUMNS,
         {Variant(short(1)), NUL, NUL, Variant(L"t"), Variant(short(1)), Variant(short(1))},
         false,
         3,
         true,
         "OA 0 <null>; OA 1 <null>; OA 2 't'; SmallInt 65 '1'",
         "2='t' 65='1' 67='1' 68='1'",
         "special columns: scope filter, identifier type and nullable entries"},
        {DSI_METADATA_STATISTICS,
         {NUL, NUL, Variant(L"t"), Variant(short(0)), Variant(short(1))},
         false,
         3,
         true,
         "OA 0 <null>; OA 1 <null>; OA 2 't'",
         "2='t' 69='0' 70='1'",
         "statistics: unique and reserved entries"},
        {DSI_METADATA_STATISTICS,
         {NUL, NUL, Variant(L"t"), Variant(short(0))},
         false,
         3,
         true,
         "CatFnTooFewFilters",
         "",
         "the fifth argument must exist"},
        {DSI_METADATA_PROCEDURE_COLUMNS,
         {NUL, Variant(L"s"), Variant(L"p%"), Variant(L"c")},
         false,
         3,
         true,
         "OA 0 <null>; PV 1 's'; PV 5 'p%'; PV 10 'c'",
         "1='s' 10='c'",
         "procedure columns"},
        {DSI_METADATA_SCHEMA_ONLY,
         {Variant(L"cat")},
         false,
         3,
         true,
         "",
         "0='cat'",
         "schemas only: no filter, the catalog restricts"},
        {DSI_METADATA_CATALOGS_ONLY, {}, false, 3, true, "", "", "catalogs only: nothing"},
        {DSI_METADATA_UDTS,
         {NUL, NUL, NUL},
         false,
         3,
         true,
         "PV 113 <null>; PV 114 <null>; PV 115 <null>; IntegerSet 119 ''",
         "119=''",
         "user-defined types without data types: an empty set"},
        {DSI_METADATA_UDTS,
         {NUL, NUL, NUL, Variant(2), Variant(3)},
         false,
         3,
         true,
         "PV 113 <null>; PV 114 <null>; PV 115 <null>; IntegerSet 119 '2,3'",
         "119='2,3'",
         "two data types"},
        {static_cast<DSIMetadataTableID>(22), {}, false, 3, true, "InvalidMetadataTableID|22", "", "unknown table"},
        {DSI_METADATA_TABLES,
         {NUL, NUL, NUL, Variant(L"A,,")},
         false,
         3,
         true,
         "InvalidFilterVal",
         "",
         "a bad list fails; no filter is left behind"},
    };
    for (const Case& c : cases)
    {
        // A fresh string for each case: a failing call does not write to it, so it must start
        // empty to match the expected empty text.
        std::string restrictions;
        // Has to come before the check of the restrictions, as this call fills them. A mismatch
        // prints the case's note and the loop goes on, so one run shows every failing case.
        EXPECT_EQ(c.filters, Run(c.table, c.arguments, c.isMetadataID, c.odbcVersion, c.dataAccessApi, c.resultApplies,
                                 restrictions))
            << c.pins;
        EXPECT_EQ(c.restrictions, restrictions) << c.pins;
    }
}

TEST_F(CatalogFiltersTest, NullFiltersAndConnectionsAreRefused)
{
    DSIMetadataRestrictions restrictions;
    DSIMetadataRestrictionGenerator generator(restrictions, true);
    // The cast gives the null pointer a filter type, which selects the Visit overload to call. The
    // expected text has no bar, so the error carries no parameters.
    EXPECT_EQ("InvalidFilterInMetadataRestrictionGenerator",
              KeyAndParams([&] { generator.Visit(static_cast<const OAMetadataFilter*>(nullptr)); }));
    std::vector<DSIMetadataFilter*> filters;
    // A call for catalogs only needs no arguments and makes no filters, yet a null connection must
    // still be refused.
    EXPECT_THROW(DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(
                     {}, DSI_METADATA_CATALOGS_ONLY, ovrin_wstring(), ovrin_wstring(), false, true, filters, nullptr),
                 std::runtime_error);
}
} // namespace
