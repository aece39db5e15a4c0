// The base statement: every key's default, limits and attribute against an independent table, the checks of values
// against the limits with the similar values offered, the custom properties and the missing-property failures.
#include "DSI/DSIStmtProperties.h"
#include "DSI/ODBCSemantics.h"
#include "Support/AttributeData.h"
#include "TestDataStore.h"

#include <gtest/gtest.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
AutoPtr<AttributeData> Native(unsigned long in_value)
{
    return AutoPtr<AttributeData>(AttributeData::MakeNewUIntNativeAttributeData(in_value));
}

std::string AttributeText(const AttributeData* in_value)
{
    return in_value ? NumericAttributeText(*in_value) : "<null>";
}

// Each key of the statement: name, default, limit keys and the ODBC attribute mapped onto it (written from the
// property table, independently of DSIStmtProperties.def).
TEST_F(StatementTest, EveryKeyHasItsDefaultLimitsAndAttribute)
{
    struct Row
    {
        int key;
        const char* name;
        const char* value; // the default; "-" for none
        int maxKey;        // -1: no limits
        int minKey;
        int attribute; // -1: none
    } const rows[] = {
        {0, "DSI_STMT_ALL", "-", -1, -1, -1},
        {1, "DSI_STMT_MAX_LENGTH", "UIntNative 0", 100, 101, 3},
        {2, "DSI_STMT_MAX_ROWS", "UIntNative 0", 102, 103, 1},
        {3, "DSI_STMT_QUERY_TIMEOUT", "UIntNative 0", 104, 105, 0},
        {4, "DSI_STMT_ADVANCED_CURSOR_TYPES", "UInt16 0", -1, -1, -1},
        {5, "DSI_STMT_RETRIEVE_DATA", "UIntNative 1", -1, -1, 11},
        {6, "DSI_STMT_ROWSET_SIZE", "UIntNative 1", 106, 107, -1},
        {100, "DSI_STMT_MAX_LENGTH_MAX_LIMIT", "UIntNative 4294967295", -1, -1, -1},
        {101, "DSI_STMT_MAX_LENGTH_MIN_LIMIT", "UIntNative 0", -1, -1, -1},
        {102, "DSI_STMT_MAX_ROWS_MAX_LIMIT", "UIntNative 0", -1, -1, -1},
        {103, "DSI_STMT_MAX_ROWS_MIN_LIMIT", "UIntNative 0", -1, -1, -1},
        {104, "DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT", "UIntNative 0", -1, -1, -1},
        {105, "DSI_STMT_QUERY_TIMEOUT_MIN_LIMIT", "UIntNative 0", -1, -1, -1},
        {106, "DSI_STMT_ROWSET_SIZE_MAX_LIMIT", "UIntNative 0", -1, -1, -1},
        {107, "DSI_STMT_ROWSET_SIZE_MIN_LIMIT", "UIntNative 0", -1, -1, -1},
        {108, "DSI_STMT_NOSCAN", "UIntNative 0", -1, -1, 2},
    };
    DSIStmtPropertyMap copy;
    m_statement->ClonePropertyMap(copy);
    EXPECT_EQ(15u, copy.size());
    for (const Row& row : rows)
    {
        const DSIStmtPropertyKey key = static_cast<DSIStmtPropertyKey>(row.key);
        EXPECT_EQ(row.name, DSIStmtProperties::GetPropertyName(key).GetAsUTF8());
        EXPECT_EQ(row.value, 0 == row.key ? std::string("-") : AttributeText(m_statement->GetProperty(key)))
            << row.name;
        DSIStmtPropertyLimitKeys limits{DSI_STMT_ALL, DSI_STMT_ALL};
        EXPECT_EQ(-1 != row.maxKey, DSIStmtProperties::MapDSIStmtPropKeyToDSIStmtPropLimitations(key, limits))
            << row.name;
        EXPECT_EQ(-1 == row.maxKey ? 0 : row.maxKey, limits.maxLimitKey) << row.name;
        EXPECT_EQ(-1 == row.minKey ? 0 : row.minKey, limits.minLimitKey) << row.name;
        if (-1 != row.attribute)
        {
            DSIStmtPropertyKey mapped = DSI_STMT_ALL;
            EXPECT_TRUE(DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(row.attribute, mapped)) << row.name;
            EXPECT_EQ(key, mapped) << row.name;
        }
    }
    DSIStmtPropertyKey unmapped = DSI_STMT_NOSCAN;
    EXPECT_FALSE(DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(9, unmapped)); // the ODBC 2 rowset size
    EXPECT_EQ(DSI_STMT_NOSCAN, unmapped);
    EXPECT_THROW(DSIStmtProperties::GetPropertyName(static_cast<DSIStmtPropertyKey>(50)), std::runtime_error);
}

TEST_F(StatementTest, ValuesAreCheckedAgainstTheLimits)
{
    m_statement->SetProperty(DSI_STMT_ROWSET_SIZE_MAX_LIMIT, Native(1000));
    m_statement->SetProperty(DSI_STMT_QUERY_TIMEOUT_MAX_LIMIT, Native(5));
    m_statement->SetProperty(DSI_STMT_QUERY_TIMEOUT_MIN_LIMIT, Native(5));
    m_statement->SetProperty(DSI_STMT_MAX_LENGTH_MIN_LIMIT, Native(10));
    struct Case
    {
        DSIStmtPropertyKey key;
        unsigned long value;
        bool supported;
        const char* similar; // GetNewSimilarValue for the same value
    } const cases[] = {
        {DSI_STMT_NOSCAN, 2, false, "<null>"},
        {DSI_STMT_RETRIEVE_DATA, 1, true, "<null>"},
        {DSI_STMT_MAX_ROWS, 0, true, "<null>"}, // both limits 0: anything goes
        {DSI_STMT_MAX_ROWS, ~0ul, true, "<null>"},
        {DSI_STMT_ROWSET_SIZE, 1000, true, "<null>"},
        {DSI_STMT_ROWSET_SIZE, 1001, false, "UIntNative 1000"}, // the nearest supported value
        {DSI_STMT_QUERY_TIMEOUT, 5, true, "<null>"},            // minimum = maximum = 5
        {DSI_STMT_QUERY_TIMEOUT, 6, false, "<null>"},           // an exact-value property has no similar value
        {DSI_STMT_QUERY_TIMEOUT, 4, false, "<null>"},
        {DSI_STMT_MAX_LENGTH, 9, false, "UIntNative 10"}, // below the minimum
        {DSI_STMT_MAX_LENGTH, 4294967296ul, false, "UIntNative 4294967295"},
    };
    for (const Case& c : cases)
    {
        AutoPtr<AttributeData> value = Native(c.value);
        EXPECT_EQ(c.supported, m_statement->IsValueSupported(c.key, value.Get())) << c.key << " " << c.value;
        EXPECT_EQ(c.similar, AttributeText(m_statement->GetNewSimilarValue(c.key, value.Get()).Get()))
            << c.key << " " << c.value;
    }
    AutoPtr<AttributeData> one = Native(1);
    EXPECT_EQ("DSIStmtPropLimitNotFound|4",
              KeyAndParams([&] { m_statement->IsValueSupported(DSI_STMT_ADVANCED_CURSOR_TYPES, one.Get()); }));
    EXPECT_EQ("DSIStmtPropLimitNotFound|106",
              KeyAndParams([&] { m_statement->IsValueSupported(DSI_STMT_ROWSET_SIZE_MAX_LIMIT, one.Get()); }));
    EXPECT_TRUE(m_statement->GetNewSimilarValue(DSI_STMT_ADVANCED_CURSOR_TYPES, one.Get()).IsNull());
}

TEST_F(StatementTest, MissingAndCustomPropertiesFail)
{
    TestStatement bare(m_connection.Get(), false);
    EXPECT_EQ("DSIStmtPropNotFound|6", KeyAndParams([&] { bare.GetProperty(DSI_STMT_ROWSET_SIZE); }));
    AutoPtr<AttributeData> big = Native(5000);
    EXPECT_TRUE(bare.GetNewSimilarValue(DSI_STMT_ROWSET_SIZE, big.Get()).IsNull()); // empty table
    bare.SetProperty(DSI_STMT_ROWSET_SIZE, Native(20));
    bare.SetProperty(DSI_STMT_ROWSET_SIZE, Native(30));
    EXPECT_EQ(30u, bare.GetProperty(DSI_STMT_ROWSET_SIZE)->GetUIntNativeValue());

    try
    {
        m_statement->GetCustomProperty(3);
        FAIL() << "custom property found";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_INVALID_ATTR_OPT_IDENT, e.GetStateKey()); // HY092
        EXPECT_EQ("CustomPropNotFound|3", KeyAndParams([&] { throw e; }));
    }
    try
    {
        m_statement->SetCustomProperty(3, Native(1));
        FAIL() << "custom property stored";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
    }
    EXPECT_FALSE(m_statement->IsCustomProperty(3));
    EXPECT_EQ(m_connection.Get(), m_statement->GetParentConnection());
    EXPECT_EQ(&m_driver->log, m_statement->GetLog());
}

// A NULL catalog argument stands for the connection's current catalog unless a driver's semantics say otherwise.
TEST_F(StatementTest, NullCatalogFilterIsTheCurrentCatalog)
{
    m_connection->SetProperty(
        DSI_CONN_CURRENT_CATALOG,
        AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(L"dev"))));
    EXPECT_EQ("dev", ODBCSemantics().GetFilterForNullCatalog(DSI_METADATA_COLUMNS, *m_statement).GetAsUTF8());
}
} // namespace
