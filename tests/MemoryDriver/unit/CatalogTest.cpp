// The catalog through the data engine, as the catalog functions reach it: SQLTables with patterns, escapes, catalogs,
// schemas and table types, SQLColumns with identifiers (METADATA_ID) and in ODBC 2 names, SQLGetTypeInfo, and the
// rows of every other catalog function.
#include "DSI/Client/IColumn.h"
#include "DSI/IDataEngine.h"
#include "MemoryDriver/support/MemTestSupport.h"
#include "Support/Variant.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

using namespace Ovrin;
using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace catalog_test
{
/// A catalog argument: a text, or NULL for nullptr.
Variant Arg(const char* in_text)
{
    // An empty Variant stands for an argument the application left NULL, which puts no restriction
    // on the listing; Arg("") would be an empty text instead.
    return in_text ? Variant(ovrin_wstring::CreateFromUTF8(in_text)) : Variant();
}

/// The given columns (from 0) of every row, joined by "." per row.
std::vector<std::string> Project(const std::vector<std::vector<std::string>>& in_rows,
                                 std::initializer_list<std::size_t> in_columns)
{
    std::vector<std::string> projected;
    for (const std::vector<std::string>& row : in_rows)
    {
        std::string text;
        // The separator is added only once the text has content, so an empty first cell leaves no
        // leading dot. NULL cells show up as the word NULL, and at() throws when a row is shorter
        // than the index asked for.
        for (std::size_t column : in_columns)
            text += (text.empty() ? "" : ".") + row.at(column);
        projected.push_back(text);
    }
    return projected;
}

// The names in result order, joined by commas, so that one comparison checks both the names and
// their positions.
std::string ColumnNames(IResult& in_result)
{
    std::string names;
    IColumns& columns = *in_result.GetSelectColumns();
    for (std::uint16_t i = 0; i < columns.GetColumnCount(); ++i)
    {
        ovrin_wstring name;
        columns.GetColumn(i)->GetName(name);
        names += (i ? "," : "") + name.GetAsUTF8();
    }
    return names;
}
} // namespace catalog_test

using namespace catalog_test;

// The tests go through Catalog, which asks a new data engine for a metadata result and reads its
// rows as text; Project then picks the cells to compare. The arguments are positional and their
// meaning depends on the table ID, as do the column numbers given to Project, so both have to
// follow the order of the catalog function concerned.
class MemCatalogTest : public MemDriverTest
{
protected:
    /// The rows of a catalog call with the connection's escape "\" and quote '"'.
    std::vector<std::vector<std::string>> Catalog(DSIMetadataTableID in_table, const std::vector<Variant>& in_arguments,
                                                  bool in_isMetadataID = false, std::string* out_names = nullptr)
    {
        // The engine stays in a local until the rows have been copied into strings, so the result
        // is never read after its engine is gone.
        AutoPtr<IDataEngine> engine = m_statement->CreateDataEngine();
        AutoPtr<IResult> result = engine->MakeNewMetadataResult(in_table, in_arguments, ovrin_wstring(L"\\"),
                                                                ovrin_wstring(L"\""), in_isMetadataID);
        if (out_names)
            *out_names = ColumnNames(*result);
        return Rows(*result);
    }

    // Only catalog, schema and name of each row. in_types is a list of quoted types such as
    // 'VIEW'; left out, it is passed as NULL and tables and views are both listed.
    std::vector<std::string> Tables(const char* in_catalog, const char* in_schema, const char* in_table,
                                    const char* in_types = nullptr)
    {
        return Project(Catalog(DSI_METADATA_TABLES, {Arg(in_catalog), Arg(in_schema), Arg(in_table), Arg(in_types)}),
                       {0, 1, 2});
    }
};

TEST_F(MemCatalogTest, TablesWithPatternsEscapesAndTypes)
{
    Start();
    Connect();
    // The comparison includes the order of the rows: "Mixed Case" comes after "tx1", and the view
    // revenue stands before the tables of the catalog "other". A table added to the driver's
    // catalog changes this list.
    EXPECT_EQ((std::vector<std::string>{"main.public.customers", "main.public.orders", "main.public.t_1",
                                        "main.public.tx1", "main.public.Mixed Case", "main.sales.revenue",
                                        "other.public.log", "other.archive.old_orders"}),
              Tables(nullptr, nullptr, "%"));
    // "_" matches any character; escaped it matches itself
    EXPECT_EQ((std::vector<std::string>{"main.public.t_1", "main.public.tx1"}), Tables(nullptr, nullptr, "t_1"));
    // The C++ literal is t\_1 at run time; the backslash is the escape character that Catalog
    // hands to the engine.
    EXPECT_EQ((std::vector<std::string>{"main.public.t_1"}), Tables(nullptr, nullptr, "t\\_1"));
    // an ODBC 3 application's catalog argument is a pattern too
    EXPECT_EQ((std::vector<std::string>{"other.public.log"}), Tables("o%", "pub%", "%"));
    EXPECT_EQ((std::vector<std::string>{"main.sales.revenue"}), Tables(nullptr, nullptr, "%", "'VIEW'"));
    // The schema archive exists, but only in the catalog "other", so the two restrictions together
    // leave nothing.
    EXPECT_TRUE(Tables("main", "archive", "%").empty());

    EXPECT_EQ((std::vector<std::string>{"main", "other"}), Project(Catalog(DSI_METADATA_CATALOGS_ONLY, {}), {0}));
    // the schemas of the catalog the ODBC layer chose; the catalog column of this listing is always NULL
    EXPECT_EQ((std::vector<std::string>{"NULL.public", "NULL.sales"}),
              Project(Catalog(DSI_METADATA_SCHEMA_ONLY, {Arg("main")}), {0, 1}));
    EXPECT_EQ((std::vector<std::string>{"NULL.public", "NULL.archive"}),
              Project(Catalog(DSI_METADATA_SCHEMA_ONLY, {Arg("other")}), {0, 1}));
    // The table types stand in the fourth column (index 3) of the SQLTables layout, which this
    // listing shares with the two above.
    EXPECT_EQ((std::vector<std::string>{"TABLE", "VIEW"}), Project(Catalog(DSI_METADATA_TABLE_TYPE_ONLY, {}), {3}));
}

TEST_F(MemCatalogTest, ColumnsByPatternAndByIdentifier)
{
    Start();
    Connect();
    std::string names;
    // The names are fetched together with the rows because their order gives the indexes used
    // below: ORDINAL_POSITION, for example, is index 16. In the row of "created", 93 is the
    // concise type code, while 9 and 3 are the verbose type and its datetime subcode. Its size 23
    // is the 19 characters up to the seconds, a point and 3 fractional digits.
    const std::vector<std::vector<std::string>> columns =
        Catalog(DSI_METADATA_COLUMNS, {Arg(nullptr), Arg(nullptr), Arg("customers"), Arg("%")}, false, &names);
    EXPECT_EQ("TABLE_CAT,TABLE_SCHEM,TABLE_NAME,COLUMN_NAME,DATA_TYPE,TYPE_NAME,COLUMN_SIZE,BUFFER_LENGTH,"
              "DECIMAL_DIGITS,NUM_PREC_RADIX,NULLABLE,REMARKS,COLUMN_DEF,SQL_DATA_TYPE,SQL_DATETIME_SUB,"
              "CHAR_OCTET_LENGTH,ORDINAL_POSITION,IS_NULLABLE,USER_DATA_TYPE",
              names);
    // name, DATA_TYPE, TYPE_NAME, COLUMN_SIZE, DECIMAL_DIGITS, NULLABLE, COLUMN_DEF, SQL_DATA_TYPE,
    // SQL_DATETIME_SUB, ORDINAL_POSITION, IS_NULLABLE
    EXPECT_EQ((std::vector<std::string>{"id.4.INTEGER.10.0.0.NULL.4.NULL.1.NO",
                                        "name.12.VARCHAR.100.NULL.1.NULL.12.NULL.2.YES",
                                        "email.-9.WVARCHAR.255.NULL.1.NULL.-9.NULL.3.YES",
                                        "created.93.TIMESTAMP.23.3.1.CURRENT_TIMESTAMP.9.3.4.YES",
                                        "balance.2.NUMERIC.12.2.1.0.2.NULL.5.YES"}),
              Project(columns, {3, 4, 5, 6, 8, 10, 12, 13, 14, 16, 17}));
    // with METADATA_ID the arguments are identifiers: case-insensitive, quotes removed
    EXPECT_EQ((std::vector<std::string>{"customers.name"}),
              Project(Catalog(DSI_METADATA_COLUMNS, {Arg(nullptr), Arg(nullptr), Arg("CUSTOMERS"), Arg("Name")}, true),
                      {2, 3}));
    // The quotes are dropped but the case inside them is kept. The NULL column argument does not
    // restrict the columns, so both of the table's columns are listed.
    EXPECT_EQ(
        (std::vector<std::string>{"Mixed Case.Key Column", "Mixed Case.lower"}),
        Project(Catalog(DSI_METADATA_COLUMNS, {Arg(nullptr), Arg(nullptr), Arg("\"Mixed Case\""), Arg(nullptr)}, true),
                {2, 3}));
    // without METADATA_ID "%" is a pattern, with it a name
    EXPECT_TRUE(Catalog(DSI_METADATA_COLUMNS, {Arg(nullptr), Arg(nullptr), Arg("customers"), Arg("%")}, true).empty());
}

TEST_F(MemCatalogTest, AnOdbc2ApplicationSeesOdbc2NamesAndTypeCodes)
{
    // The application's ODBC version is given at the start, before the connection is made; the
    // catalog calls below are made just as an ODBC 3 application's are.
    Start({}, 2);
    Connect();
    std::string names;
    const std::vector<std::vector<std::string>> columns =
        Catalog(DSI_METADATA_COLUMNS, {Arg(nullptr), Arg(nullptr), Arg("customers"), Arg("created")}, false, &names);
    // A find result of 0 means that the names begin with this text; the columns after RADIX are
    // not compared.
    EXPECT_EQ(0u, names.find("TABLE_QUALIFIER,TABLE_OWNER,TABLE_NAME,COLUMN_NAME,DATA_TYPE,TYPE_NAME,PRECISION,LENGTH,"
                             "SCALE,RADIX,"))
        << names;
    // The same column has the code 93 for an ODBC 3 application, as the test above expects.
    EXPECT_EQ((std::vector<std::string>{"created.11"}), Project(columns, {3, 4}));
    // SQLGetTypeInfo(SQL_TIMESTAMP) of an ODBC 2 application gives the TIMESTAMP row with its ODBC 2 code
    EXPECT_EQ((std::vector<std::string>{"TIMESTAMP.11"}),
              Project(Catalog(DSI_METADATA_TYPE_INFO, {Variant(static_cast<short>(SQL_TIMESTAMP))}), {0, 1}));
}

TEST_F(MemCatalogTest, TypeInformationRowsInTypeOrder)
{
    Start();
    Connect();
    const std::vector<std::vector<std::string>> all =
        Catalog(DSI_METADATA_TYPE_INFO, {Variant(static_cast<short>(SQL_ALL_TYPES))});
    // The order check below compares neighbours and would pass on an empty result, so the count is
    // settled first.
    ASSERT_EQ(40u, all.size());
    // The codes are compared as numbers, since as text "12" would come before "4". Equal
    // neighbours are allowed because types can share a code: INTEGER and UINTEGER both have 4.
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(std::stoi(all[i - 1][1]), std::stoi(all[i][1])) << all[i][0];
    // Asking for one code gives both types that carry it; the last cell, UNSIGNED_ATTRIBUTE, tells
    // them apart.
    EXPECT_EQ((std::vector<std::string>{"INTEGER.4.10.NULL.0", "UINTEGER.4.10.NULL.1"}),
              Project(Catalog(DSI_METADATA_TYPE_INFO, {Variant(static_cast<short>(SQL_INTEGER))}), {0, 1, 2, 3, 9}));
    EXPECT_EQ((std::vector<std::string>{"VARCHAR.12.255.'.length"}),
              Project(Catalog(DSI_METADATA_TYPE_INFO, {Variant(static_cast<short>(SQL_VARCHAR))}), {0, 1, 2, 3, 5}));
}

TEST_F(MemCatalogTest, EveryOtherCatalogFunctionHasRows)
{
    Start();
    Connect();
    // Catalog, schema and table: the argument list that the primary key and the table privilege
    // calls share.
    const std::vector<Variant> customers = {Arg(nullptr), Arg(nullptr), Arg("customers")};
    EXPECT_EQ((std::vector<std::string>{"customers.id.1.customers_pk"}),
              Project(Catalog(DSI_METADATA_PRIMARY_KEYS, customers), {2, 3, 4, 5}));
    // Six arguments: the table referred to comes first, then the referring one. With the second
    // three NULL, the keys of all tables that refer to customers are asked for.
    EXPECT_EQ((std::vector<std::string>{"customers.id.orders.customer_id.orders_customers_fk"}),
              Project(Catalog(DSI_METADATA_FOREIGN_KEYS,
                              {Arg(nullptr), Arg(nullptr), Arg("customers"), Arg(nullptr), Arg(nullptr), Arg(nullptr)}),
                      {2, 3, 6, 7, 11}));
    // The first row describes the table itself: type 0 (SQL_TABLE_STAT), no index name, and a
    // cardinality of 3 rows. The second is the index behind the primary key, of type 3
    // (SQL_INDEX_OTHER).
    EXPECT_EQ((std::vector<std::string>{"NULL.0.NULL.3", "customers_pk.3.id.NULL"}),
              Project(Catalog(DSI_METADATA_STATISTICS, {Arg(nullptr), Arg(nullptr), Arg("customers"),
                                                        Variant(static_cast<unsigned short>(SQL_INDEX_ALL)),
                                                        Variant(static_cast<unsigned short>(SQL_QUICK))}),
                      {5, 6, 8, 10}));
    // The argument order differs from the other calls: the kind of identifier comes before the
    // three names, and scope and nullability follow them.
    EXPECT_EQ((std::vector<std::string>{"id.4"}),
              Project(Catalog(DSI_METADATA_SPECIAL_COLUMNS,
                              {Variant(static_cast<unsigned short>(SQL_BEST_ROWID)), Arg(nullptr), Arg(nullptr),
                               Arg("customers"), Variant(static_cast<short>(SQL_SCOPE_CURROW)),
                               Variant(static_cast<unsigned short>(SQL_NULLABLE))}),
                      {1, 2}));
    // After the name come the number of input parameters and the procedure type, where 1 is a
    // procedure and 2 a function.
    EXPECT_EQ((std::vector<std::string>{"refresh.1.1", "total_for.1.2"}),
              Project(Catalog(DSI_METADATA_PROCEDURES, {Arg(nullptr), Arg(nullptr), Arg("%")}), {2, 3, 7}));
    // Column type 5 is a return value and 1 an input parameter. The return value has ordinal 0, so
    // the parameters count from 1.
    EXPECT_EQ((std::vector<std::string>{"total_for.RETURN_VALUE.5.0", "total_for.customer.1.1"}),
              Project(Catalog(DSI_METADATA_PROCEDURE_COLUMNS, {Arg(nullptr), Arg(nullptr), Arg("total%"), Arg("%")}),
                      {2, 3, 4, 17}));
    EXPECT_EQ((std::vector<std::string>{"customers.PUBLIC.SELECT.NO"}),
              Project(Catalog(DSI_METADATA_TABLE_PRIVILEGES, customers), {2, 4, 5, 6}));
    EXPECT_EQ((std::vector<std::string>{"email.clerk.SELECT"}),
              Project(Catalog(DSI_METADATA_COLUMN_PRIVILEGES, {Arg(nullptr), Arg(nullptr), Arg("customers"), Arg("%")}),
                      {3, 5, 6}));
}

TEST_F(MemCatalogTest, WithoutCatalogSupportTheCatalogColumnIsNull)
{
    Start();
    Connect(Settings({{"Database", "main"}, {"CatalogSupport", "0"}}));
    // The table lives in "other" while the connection is to "main", and it is still found: the
    // switch blanks the catalog's name in the rows and does not hide the tables of other catalogs.
    EXPECT_EQ((std::vector<std::string>{"NULL.public.log"}), Tables(nullptr, nullptr, "log"));
}
