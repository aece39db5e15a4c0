// The names of statement attributes and SQLColAttribute field identifiers that the statement's log lines give: both
// tables whole, in order, against the ODBC headers' own constants, and the names of identifiers without an entry.
#include "ODBC/Statement/ColAttrStrings.h"
#include "ODBC/Statement/StmtAttrStrings.h"

#include "ODBC/DescriptorRecords/DriverDescFields.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;

namespace StatementTraceNamesTestSupport
{
// One expected table row, kept as an aggregate so that the NAMED macro can fill it with a braced
// list in the order key, name.
struct Named
{
    std::int32_t key;
    // Held as std::string so that EXPECT_EQ compares characters; between two plain char pointers
    // it would compare addresses.
    std::string name;
};

// Statement attributes of ODBC 3.8 that the driver manager's headers do not define.
constexpr std::int32_t SQL_ATTR_SAMPLE_SIZE = 30;
// These stand in as typed constants, so NAMED treats them like the header macros. A header that
// defined a macro of the same name ahead of this line would replace the identifier with its number
// and stop the compilation.
constexpr std::int32_t SQL_ATTR_DYNAMIC_COLUMNS = 31;
constexpr std::int32_t SQL_ATTR_TYPE_EXCEPTION_BEHAVIOR = 32;
constexpr std::int32_t SQL_ATTR_LENGTH_EXCEPTION_BEHAVIOR = 33;

// The cast sees the constant's value while # takes the argument as it is spelled, so one token
// supplies both halves: NAMED(SQL_ATTR_DYNAMIC_COLUMNS) gives {31, "SQL_ATTR_DYNAMIC_COLUMNS"}.
// Call it directly with the constant; passed on through another macro, a header macro would be
// expanded first and its number would become the name.
#define NAMED(CONSTANT)                                                                                                \
    Named                                                                                                              \
    {                                                                                                                  \
        static_cast<std::int32_t>(CONSTANT), #CONSTANT                                                                 \
    }
} // namespace StatementTraceNamesTestSupport

using namespace StatementTraceNamesTestSupport;

namespace
{
// The statement attribute table whole, in its order, each key the ODBC constant of its name.
TEST(StatementTraceNamesTest, StatementAttributeTableWhole)
{
    // Position matters, because the loop below compares row by row. The order is close to
    // alphabetical but not quite (SQL_ATTR_QUERY_TIMEOUT follows SQL_ATTR_ROWS_FETCHED_PTR), so a
    // new attribute goes in at the index it has in the driver's table, not where sorting would put
    // it.
    const std::vector<Named> expected = {NAMED(SQL_ATTR_APP_PARAM_DESC),
                                         NAMED(SQL_ATTR_APP_ROW_DESC),
                                         NAMED(SQL_ATTR_ASYNC_ENABLE),
                                         NAMED(SQL_ATTR_CONCURRENCY),
                                         NAMED(SQL_ATTR_CURSOR_SCROLLABLE),
                                         NAMED(SQL_ATTR_CURSOR_SENSITIVITY),
                                         NAMED(SQL_ATTR_CURSOR_TYPE),
                                         NAMED(SQL_ATTR_ENABLE_AUTO_IPD),
                                         NAMED(SQL_ATTR_IMP_PARAM_DESC),
                                         NAMED(SQL_ATTR_IMP_ROW_DESC),
                                         NAMED(SQL_ATTR_MAX_LENGTH),
                                         NAMED(SQL_ATTR_MAX_ROWS),
                                         NAMED(SQL_ATTR_METADATA_ID),
                                         NAMED(SQL_ATTR_NOSCAN),
                                         NAMED(SQL_ATTR_PARAM_BIND_OFFSET_PTR),
                                         NAMED(SQL_ATTR_PARAM_BIND_TYPE),
                                         NAMED(SQL_ATTR_PARAM_OPERATION_PTR),
                                         NAMED(SQL_ATTR_PARAM_STATUS_PTR),
                                         NAMED(SQL_ATTR_PARAMS_PROCESSED_PTR),
                                         NAMED(SQL_ATTR_PARAMSET_SIZE),
                                         NAMED(SQL_ATTR_ROW_ARRAY_SIZE),
                                         NAMED(SQL_ATTR_ROW_BIND_OFFSET_PTR),
                                         NAMED(SQL_ATTR_ROW_BIND_TYPE),
                                         NAMED(SQL_ATTR_ROW_OPERATION_PTR),
                                         NAMED(SQL_ATTR_ROW_STATUS_PTR),
                                         NAMED(SQL_ATTR_ROWS_FETCHED_PTR),
                                         NAMED(SQL_ATTR_QUERY_TIMEOUT),
                                         NAMED(SQL_ATTR_RETRIEVE_DATA),
                                         NAMED(SQL_ATTR_ROW_NUMBER),
                                         NAMED(SQL_ATTR_USE_BOOKMARKS),
                                         NAMED(SQL_ROWSET_SIZE),
                                         NAMED(SQL_ATTR_SAMPLE_SIZE),
                                         NAMED(SQL_ATTR_DYNAMIC_COLUMNS),
                                         NAMED(SQL_ATTR_TYPE_EXCEPTION_BEHAVIOR),
                                         NAMED(SQL_ATTR_LENGTH_EXCEPTION_BEHAVIOR)};
    // An assertion that ends the test, since the loop indexes the driver's table with the size of
    // this list, 35 rows; with a shorter table it would read past the end.
    ASSERT_EQ(expected.size(), StmtAttrStrings::COUNT);
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // The name is added to the message because a failed key comparison alone prints two bare
        // numbers.
        EXPECT_EQ(expected[i].key, StmtAttrStrings::s_stmtAttrStrings[i].attribute) << expected[i].name;
        EXPECT_EQ(expected[i].name, StmtAttrStrings::s_stmtAttrStrings[i].name);
        // The lookup is checked besides the row itself: if two rows shared a key, a lookup by that
        // key could return just one of their names, and the other row would fail here.
        EXPECT_EQ(expected[i].name, StmtAttrStrings::GetName(expected[i].key));
    }
}

// The field identifier table whole, in its order; 3, 4 and 5 under their ODBC 2 names.
TEST(StatementTraceNamesTest, FieldIdentifierTableWhole)
{
    // The ODBC 2 constants for scale, precision and length are listed beside SQL_DESC_SCALE,
    // SQL_DESC_PRECISION and SQL_DESC_LENGTH because their numbers differ: length is 3 in the old
    // numbering and 1003 in the new one, and each number needs its own row. Where the headers
    // define a SQL_DESC name as an alias of an older constant, as with SQL_DESC_CONCISE_TYPE, the
    // macro still yields the SQL_DESC spelling.
    const std::vector<Named> expected = {NAMED(SQL_DESC_DATA_PTR),         NAMED(SQL_DESC_INDICATOR_PTR),
                                         NAMED(SQL_DESC_OCTET_LENGTH_PTR), NAMED(SQL_DESC_ARRAY_STATUS_PTR),
                                         NAMED(SQL_DESC_BIND_OFFSET_PTR),  NAMED(SQL_DESC_ROWS_PROCESSED_PTR),
                                         NAMED(SQL_DESC_BASE_COLUMN_NAME), NAMED(SQL_DESC_BASE_TABLE_NAME),
                                         NAMED(SQL_DESC_CATALOG_NAME),     NAMED(SQL_DESC_LABEL),
                                         NAMED(SQL_DESC_LITERAL_PREFIX),   NAMED(SQL_DESC_LITERAL_SUFFIX),
                                         NAMED(SQL_DESC_LOCAL_TYPE_NAME),  NAMED(SQL_DESC_NAME),
                                         NAMED(SQL_DESC_SCHEMA_NAME),      NAMED(SQL_DESC_TABLE_NAME),
                                         NAMED(SQL_DESC_TYPE_NAME),        NAMED(SQL_DESC_ALLOC_TYPE),
                                         NAMED(SQL_DESC_CONCISE_TYPE),     NAMED(SQL_DESC_DATETIME_INTERVAL_CODE),
                                         NAMED(SQL_DESC_FIXED_PREC_SCALE), NAMED(SQL_DESC_NULLABLE),
                                         NAMED(SQL_DESC_PARAMETER_TYPE),   NAMED(SQL_DESC_PRECISION),
                                         NAMED(SQL_DESC_ROWVER),           NAMED(SQL_DESC_SCALE),
                                         NAMED(SQL_DESC_SEARCHABLE),       NAMED(SQL_DESC_TYPE),
                                         NAMED(SQL_DESC_UNNAMED),          NAMED(SQL_DESC_UNSIGNED),
                                         NAMED(SQL_DESC_UPDATABLE),        NAMED(SQL_DESC_COUNT),
                                         NAMED(SQL_COLUMN_SCALE),          NAMED(SQL_DESC_AUTO_UNIQUE_VALUE),
                                         NAMED(SQL_DESC_CASE_SENSITIVE),   NAMED(SQL_DESC_DATETIME_INTERVAL_PRECISION),
                                         NAMED(SQL_DESC_NUM_PREC_RADIX),   NAMED(SQL_COLUMN_PRECISION),
                                         NAMED(SQL_DESC_DISPLAY_SIZE),     NAMED(SQL_DESC_OCTET_LENGTH),
                                         NAMED(SQL_COLUMN_LENGTH),         NAMED(SQL_DESC_BIND_TYPE),
                                         NAMED(SQL_DESC_LENGTH),           NAMED(SQL_DESC_ARRAY_SIZE),
                                         NAMED(SQL_DESC_DATA_SOURCE_TYPE)};
    // Stops before the loop on a size mismatch, for the same reason as in the attribute test; this
    // list has 45 rows.
    ASSERT_EQ(expected.size(), ColAttrStrings::COUNT);
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // Key and name are checked separately, so a swapped pair of rows fails on both while a
        // misspelt name fails on the name alone.
        EXPECT_EQ(expected[i].key, ColAttrStrings::s_colAttrStrings[i].field) << expected[i].name;
        EXPECT_EQ(expected[i].name, ColAttrStrings::s_colAttrStrings[i].name);
        // Takes the way the log lines take, from number to name, and must arrive at the name
        // stored in row i.
        EXPECT_EQ(expected[i].name, ColAttrStrings::GetName(expected[i].key));
    }
}

// Identifiers without an entry get the fixed unknown names; one line per case.
TEST(StatementTraceNamesTest, UnknownNames)
{
    struct Case
    {
        // Selects the table to search, which also decides the fallback text: "Unknown Attribute"
        // for attributes, "Unknown FieldIdentifier" for fields.
        bool statement; // the statement attribute table, else the field identifier table
        std::int32_t key;
        const char* name;
    };
    // The field cases use the ODBC 2 numbers 0, 1 and 7, whose newer counterparts SQL_DESC_COUNT,
    // SQL_DESC_NAME and SQL_DESC_NULLABLE do have rows under other numbers; the old numbers must
    // not be mapped onto them. The last case is the control: it shows that the lookup does not
    // answer every key with the unknown name.
    const Case cases[] = {
        {true, SQL_ATTR_SIMULATE_CURSOR, "Unknown Attribute"},    // 10
        {true, SQL_ATTR_KEYSET_SIZE, "Unknown Attribute"},        // 8
        {true, SQL_ATTR_FETCH_BOOKMARK_PTR, "Unknown Attribute"}, // 16
        {false, SQL_COLUMN_COUNT, "Unknown FieldIdentifier"},     // 0
        {false, SQL_COLUMN_NAME, "Unknown FieldIdentifier"},      // 1
        {false, SQL_COLUMN_NULLABLE, "Unknown FieldIdentifier"},  // 7
        {false, SQL_DESC_LENGTH, "SQL_DESC_LENGTH"},              // 1003 has an entry
    };
    for (const Case& c : cases)
    {
        // EXPECT_STREQ compares the text of the two C strings, and a null result would be reported
        // as a failure instead of being read. The key is printed because several cases share one
        // expected name.
        EXPECT_STREQ(c.name, c.statement ? StmtAttrStrings::GetName(c.key) : ColAttrStrings::GetName(c.key)) << c.key;
    }
}
} // namespace
