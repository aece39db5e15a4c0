// The information types: the answer type of every number and the trace names of types and connection attributes.
#include "ODBC/CInterface/CInterfaceUtilities.h"
#include "ODBC/Connection/ConnAttrStrings.h"
#include "ODBC/Connection/InfoTypeStrings.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace
{
// The answer types by number, written from the information type list independently of InfoTypes.def; every
// other number from 0 to 173 and 10001, 10021 to 10025 are unsigned 32-bit.
const std::map<AttributeType, std::set<unsigned>> NOT_UINT32 = {
    {ATTR_WSTRING, {2,  6,  7,  10, 11, 13, 14, 16, 17, 18, 19, 20,  21,  25,  27,  29,    36,    37,    38,   39,
                    40, 41, 42, 45, 47, 73, 77, 87, 89, 90, 94, 103, 111, 113, 171, 10000, 10002, 10003, 10004}},
    {ATTR_INT32, {8, 43, 78, 79, 80, 83, 86}},
    {ATTR_INT16, {9, 12, 15}},
    {ATTR_UINT16, {0,  1,  22, 23, 24, 28, 30, 31,  32,  33,  34,  35,  46,  74,   75,
                   84, 85, 88, 93, 97, 98, 99, 100, 101, 106, 107, 114, 116, 10005}},
    {ATTR_UINT_NATIVE, {3, 4, 5, 76, 135}},
};
// With the eleven numbers from 10000 to 10005 and 10021 to 10025, 185 numbers have an answer;
// these six are the ones among the eleven that the table above leaves out.
const std::set<unsigned> HIGH_UINT32 = {10001, 10021, 10022, 10023, 10024, 10025};

// Turns both outcomes into one string so that a single comparison covers them: the decimal type on
// success, or the state key, a space and the message key when ErrorException is thrown. Any other
// exception passes through and fails the calling test.
std::string GetInfoSqlTypeOf(unsigned in_infoType)
{
    try
    {
        // The cast keeps numbers up to 65535 as they are; 65536 would wrap to 0 and ask about
        // another type.
        return std::to_string(CInterfaceUtilities::GetInfoSqlType(static_cast<unsigned short>(in_infoType)));
    }
    catch (const ErrorException& e)
    {
        return std::to_string(e.GetStateKey()) + " " + e.GetMessageKeyOrText().GetAsUTF8();
    }
}

TEST(InfoTypes, EveryNumberHasItsAnswerType)
{
    // Built in the same form as the catch branch of GetInfoSqlTypeOf. The space in it keeps it
    // from ever equalling a plain type number.
    const std::string refused = std::to_string(DIAG_GENERAL_ERROR) + " InvalidGetInfoField";
    std::map<AttributeType, int> counts;
    // The counter must be wider than 16 bits, since an unsigned short could never exceed 65535 and
    // the loop would not end.
    for (unsigned id = 0; id <= 65535; ++id)
    {
        std::string expected = refused;
        // Only a default, which the table below overrides. For example, 3 starts as ATTR_UINT32
        // and becomes ATTR_UINT_NATIVE, while 10005 starts as refused and becomes ATTR_UINT16.
        if (id <= 173 || HIGH_UINT32.count(id))
            expected = std::to_string(ATTR_UINT32);
        for (const auto& [type, ids] : NOT_UINT32)
        {
            if (ids.count(id))
                expected = std::to_string(type);
        }
        const std::string actual = GetInfoSqlTypeOf(id);
        EXPECT_EQ(expected, actual) << id;
        // IsStringInfoType is called here without a try block, so it has to return false for a
        // refused number; a throw would end the whole sweep.
        EXPECT_EQ(std::to_string(ATTR_WSTRING) == expected,
                  CInterfaceUtilities::IsStringInfoType(static_cast<unsigned short>(id)))
            << id << ": text exactly for the text rows, no refusal for a type without one";
        // GetInfoSqlType throws for refused numbers, so only answered ones may be asked again. A
        // type's count starts at zero on its first use.
        if (actual != refused)
            ++counts[CInterfaceUtilities::GetInfoSqlType(static_cast<unsigned short>(id))];
    }
    // The totals add up to 185: 174 numbers from 0 to 173 plus eleven high ones. ATTR_UINT32 takes
    // what the other five types leave, 185 - 83 = 102.
    EXPECT_EQ(39, counts[ATTR_WSTRING]);
    EXPECT_EQ(7, counts[ATTR_INT32]);
    EXPECT_EQ(102, counts[ATTR_UINT32]);
    EXPECT_EQ(3, counts[ATTR_INT16]);
    EXPECT_EQ(29, counts[ATTR_UINT16]);
    EXPECT_EQ(5, counts[ATTR_UINT_NATIVE]);
}

// Expects literal digits where the sweep above compares enumerators, so renumbering AttributeType
// fails here even though the sweep would still pass.
TEST(InfoTypes, ListedNumbersAnswerOrRefuse)
{
    struct Case
    {
        unsigned infoType;
        std::string expected;
        const char* pins;
    };
    const std::string refused = std::to_string(DIAG_GENERAL_ERROR) + " InvalidGetInfoField";
    const Case cases[] = {
        {10005, "6", "SQL_MAX_IDENTIFIER_LEN is unsigned 16-bit"},
        {135, "8", "SQL_DRIVER_HDESC is a handle"},
        {171, "2", "SQL_DM_VER is text"},
        {174, refused, "named (SQL_SCHEMA_INFERENCE) but not answered"},
        {1750, refused, "named (SQL_DTC_TRANSITION_COST) but not answered"},
        {9999, refused, "unknown"},
        {10006, refused, "a gap among the high numbers"},
        {10026, refused, "past the high numbers"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetInfoSqlTypeOf(c.infoType)) << c.infoType << ": " << c.pins;
}

TEST(InfoTypes, TraceNames)
{
    int named = 0;
    // Names and answer types are separate sets: 194 named against 185 answered means at least nine
    // named numbers are refused by GetInfoSqlType, 174 and 1750 among them.
    for (unsigned id = 0; id <= 65535; ++id)
        named += InfoTypeStrings::Find(static_cast<std::uint16_t>(id)) ? 1 : 0;
    EXPECT_EQ(194, named);

    struct Case
    {
        unsigned infoType;
        const char* name;
        const char* pins;
    };
    // Where ODBC gives one number two names, the trace shows just one of them, and these rows fix
    // which. It is not uniformly the newer spelling: 32 uses SCHEMA, but 39 and 91 use OWNER.
    const Case cases[] = {
        {0, "SQL_ACTIVE_CONNECTIONS", "the first of two names (not SQL_MAX_DRIVER_CONNECTIONS)"},
        {1, "SQL_ACTIVE_STATEMENTS", "not SQL_MAX_CONCURRENT_ACTIVITIES"},
        {32, "SQL_MAX_SCHEMA_NAME_LEN", "not SQL_MAX_OWNER_NAME_LEN"},
        {34, "SQL_MAX_CATALOG_NAME_LEN", "not SQL_MAX_QUALIFIER_NAME_LEN"},
        {39, "SQL_OWNER_TERM", "not SQL_SCHEMA_TERM"},
        {41, "SQL_CATALOG_NAME_SEPARATOR", "not SQL_QUALIFIER_NAME_SEPARATOR"},
        {42, "SQL_CATALOG_TERM", "not SQL_QUALIFIER_TERM"},
        {73, "SQL_INTEGRITY", "not SQL_ODBC_SQL_OPT_IEF"},
        {91, "SQL_OWNER_USAGE", "not SQL_SCHEMA_USAGE"},
        {92, "SQL_CATALOG_USAGE", "not SQL_QUALIFIER_USAGE"},
        {114, "SQL_CATALOG_LOCATION", "not SQL_QUALIFIER_LOCATION"},
        {1750, "SQL_DTC_TRANSITION_COST", "named without an answer type"},
        {10025, "SQL_ASYNC_NOTIFICATION", "the last high number"},
        {9999, "Unknown InfoType", "no name"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, InfoTypeStrings::GetName(static_cast<std::uint16_t>(c.infoType))) << c.pins;

    int attributes = 0;
    // Attribute identifiers are signed, so the sweep starts below zero. The count of 24 covers
    // this range only.
    for (int id = -100; id <= 20000; ++id)
        attributes += ConnAttrStrings::Find(id) ? 1 : 0;
    EXPECT_EQ(24, attributes);
    EXPECT_STREQ("SQL_ATTR_AUTOCOMMIT", ConnAttrStrings::GetName(102));
    // Zero is a real attribute here, so it can't serve as a mark for "no attribute".
    EXPECT_STREQ("SQL_ATTR_QUERY_TIMEOUT", ConnAttrStrings::GetName(0));
    EXPECT_STREQ("SQL_ATTR_ENLIST_IN_XA", ConnAttrStrings::GetName(1208));
    EXPECT_STREQ("Unknown Attribute", ConnAttrStrings::GetName(104)) << "SQL_ATTR_TRACE has no name";
    EXPECT_STREQ("Unknown Attribute", ConnAttrStrings::GetName(110)) << "SQL_ATTR_ODBC_CURSORS has no name";
}
} // namespace
