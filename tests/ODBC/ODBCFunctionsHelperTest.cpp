// SQLGetFunctions' tables: the ODBC 2 array, the ODBC 3 bitmap and the check of one function in both versions.
#include "ODBC/Connection/ODBCFunctionsHelper.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <set>
#include <vector>

using namespace Ovrin::ODBC;

namespace
{
// Every row's id is the standard's number of its name.
#define SQL_API_FUNCTION(ID, NAME, SUPPORTED, ODBC2_ONLY, ODBC3_ID) static_assert(ID == NAME, #NAME);
#include "ODBC/Connection/ODBCFunctions.def"

// The 60 functions reported supported, written from the function list independently of ODBCFunctions.def.
const std::set<unsigned short> SUPPORTED = {
    1001, 4,  72, 55,   5,  1022, 1003, 6,    56, 40, 7,    1004, 57,   8,    58,   9,    41, 71,   1005, 11,
    12,   59, 13, 1021, 60, 1006, 16,   1007, 17, 43, 1008, 1009, 1010, 1011, 1012, 44,   45, 1014, 47,   61,
    62,   63, 18, 48,   19, 65,   66,   67,   49, 20, 1016, 21,   1017, 1018, 1019, 1020, 52, 53,   70,   54};
// The 16 ODBC 2 functions.
const std::set<unsigned short> ODBC2_ONLY = {1, 2, 3, 72, 6, 10, 14, 15, 16, 22, 23, 42, 46, 50, 51, 64};

// The expected entries are written as id ranges rather than taken from the two sets above. Ids 24
// to 39, 68 and 69 fall in the gaps and must read false, as must 0 and everything from 73 up.
TEST(ODBCFunctionsHelper, Odbc2ArrayIsTrueForTheListedRangesOnly)
{
    // A set drops duplicates, so a number entered twice in the list above would show here as a
    // smaller count.
    ASSERT_EQ(60u, SUPPORTED.size());
    // One extra element holds a marker value that shows a write past the end.
    std::vector<unsigned short> entries(ODBCFunctionsHelper::ODBC2_ENTRIES + 1, 0xBEEF);
    ODBCFunctionsHelper::GetFunctionsODBC2(entries.data());
    for (unsigned short id = 0; id < ODBCFunctionsHelper::ODBC2_ENTRIES; ++id)
    {
        const bool expected = (1 <= id && id <= 23) || (40 <= id && id <= 67) || (70 <= id && id <= 72);
        EXPECT_EQ(expected ? SQL_TRUE : SQL_FALSE, entries[id]) << id;
    }
    EXPECT_EQ(0xBEEF, entries[ODBCFunctionsHelper::ODBC2_ENTRIES]) << "exactly 100 entries are written";
    EXPECT_THROW(ODBCFunctionsHelper::GetFunctionsODBC2(nullptr), std::runtime_error);
}

TEST(ODBCFunctionsHelper, Odbc3BitmapHoldsTheSupportedFunctionsOnly)
{
    std::vector<unsigned short> words(ODBCFunctionsHelper::ODBC3_WORDS + 1, 0xBEEF);
    ODBCFunctionsHelper::GetFunctionsODBC3(words.data());
    // Goes through all 4000 bits, so a bit set for an unlisted id fails as well as a missing one.
    for (unsigned id = 0; id < 16 * ODBCFunctionsHelper::ODBC3_WORDS; ++id)
    {
        // The upper bits of the id pick the word and the low four the bit: 1022 gives word 63 (63
        // * 16 = 1008) and bit 14.
        const bool set = 0 != (words[id >> 4] & (1u << (id & 0xF)));
        EXPECT_EQ(SUPPORTED.count(static_cast<unsigned short>(id)) > 0, set) << id;
    }
    EXPECT_TRUE(SQL_FUNC_EXISTS(words.data(), SQL_API_SQLCANCELHANDLE)) << "word 63, bit 14";
    // Id 1 is only in the ODBC 2 set, so its bit stays clear here although the ODBC 2 array
    // reports it true.
    EXPECT_FALSE(SQL_FUNC_EXISTS(words.data(), SQL_API_SQLALLOCCONNECT));
    EXPECT_EQ(0xBEEF, words[ODBCFunctionsHelper::ODBC3_WORDS]) << "exactly 250 words are written";
    EXPECT_THROW(ODBCFunctionsHelper::GetFunctionsODBC3(nullptr), std::runtime_error);
}

TEST(ODBCFunctionsHelper, OneFunctionIsSupportedWhenListedInEitherVersion)
{
    // The expected answer below does not depend on the version, so the same ids are run for each
    // one.
    for (const int version : {2, 3, 380})
    {
        for (unsigned id = 0; id <= 5100; ++id)
        {
            // Neither SQL_TRUE nor SQL_FALSE, so a call that leaves the output unwritten fails.
            unsigned short supported = 0xBEEF;
            ODBCFunctionsHelper::FunctionIsSupported(static_cast<unsigned short>(id), &supported, version);
            // The sets overlap (6, 16 and 72 are in both), hence a test for either one.
            const bool listed =
                SUPPORTED.count(static_cast<unsigned short>(id)) || ODBC2_ONLY.count(static_cast<unsigned short>(id));
            EXPECT_EQ(listed ? SQL_TRUE : SQL_FALSE, supported) << id << " for ODBC " << version;
        }
    }
    struct Case
    {
        unsigned short id;
        int version;
        unsigned short expected;
        const char* pins;
    };
    // Named constants tie these rows to the standard header instead of the number lists above. The
    // last two ids lie beyond the bitmap: 65535 >> 4 is 4095, while it has 250 words.
    const Case cases[] = {
        {SQL_API_SQLTRANSACT, 3, SQL_TRUE, "an ODBC 3 application, through SQLEndTran"},
        {SQL_API_SQLTRANSACT, 2, SQL_TRUE, "an ODBC 2 application"},
        {SQL_API_SQLSETPOS, 3, SQL_FALSE, "a standard function left out"},
        {SQL_API_SQLBULKOPERATIONS, 3, SQL_FALSE, "a standard function left out"},
        {SQL_API_SQLBINDPARAM, 3, SQL_FALSE, "a standard function left out"},
        {SQL_API_SQLSETSCROLLOPTIONS, 2, SQL_FALSE, "left out also for ODBC 2"},
        {5000, 3, SQL_FALSE, "outside every standard range"},
        {65535, 2, SQL_FALSE, "the largest id"},
    };
    for (const Case& c : cases)
    {
        unsigned short supported = 0xBEEF;
        ODBCFunctionsHelper::FunctionIsSupported(c.id, &supported, c.version);
        EXPECT_EQ(c.expected, supported) << c.id << " for ODBC " << c.version << ": " << c.pins;
    }
}
} // namespace
