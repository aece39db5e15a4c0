// The connection and statement attribute tables, each checked whole against an independent list of its rows.
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIStmtProperties.h"
#include "ODBC/Attributes/ConnectionAttributesInfo.h"
#include "ODBC/Attributes/StatementAttributesInfo.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace Ovrin::DSI;

namespace AttributesInfoTestSupport
{
/// The message key of the internal error the call raises, or "" when it raises none.
template <typename F> std::string InternalErrorKey(F in_call)
{
    try
    {
        // The call's result is dropped, because only whether it throws matters here. An exception
        // of another type is not caught, so it leaves the helper and fails the running test
        // instead of passing for a key.
        in_call();
    }
    catch (const ODBCInternalException& e)
    {
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
    // Reached only when the call returned normally. Comparing the result with a key such as
    // "UnknownAttribute" therefore also fails when the expected exception never came.
    return "";
}

// Filled by position in the list below, so the member order is part of the format: the two
// neighbouring bools could be swapped without a compile error, and every row would change its
// meaning.
struct ExpectedConnectionRow
{
    AttributeType type;
    bool readOnly;
    bool keptByODBC;
    // In the list, -1 stands in exactly the rows that set keptByODBC; a new row has to keep the
    // two in step.
    int dsiKey; // -1: no DSI connection property
};

// Written from the ODBC attribute list independently of ConnectionAttributesInfo.def.
const std::map<int, ExpectedConnectionRow> EXPECTED_CONNECTION_ROWS = {
    {4, {ATTR_UINT_NATIVE, false, true, -1}},                           // SQL_ATTR_ASYNC_ENABLE
    {101, {ATTR_UINT32, false, false, DSI_CONN_ACCESS_MODE}},           // SQL_ATTR_ACCESS_MODE
    {102, {ATTR_UINT32, false, false, DSI_CONN_AUTOCOMMIT}},            // SQL_ATTR_AUTOCOMMIT
    {103, {ATTR_UINT32, false, false, DSI_CONN_LOGIN_TIMEOUT}},         // SQL_ATTR_LOGIN_TIMEOUT
    {106, {ATTR_WSTRING, false, false, DSI_CONN_TRANSLATE_LIB}},        // SQL_ATTR_TRANSLATE_LIB
    {107, {ATTR_UINT32, false, false, DSI_CONN_TRANSLATE_OPTION}},      // SQL_ATTR_TRANSLATE_OPTION
    {108, {ATTR_UINT32, false, false, DSI_CONN_TRANSACTION_ISOLATION}}, // SQL_ATTR_TXN_ISOLATION
    {109, {ATTR_WSTRING, false, false, DSI_CONN_CURRENT_CATALOG}},      // SQL_ATTR_CURRENT_CATALOG
    {111, {ATTR_UINT_NATIVE, false, false, DSI_CONN_QUIET_MODE}},       // SQL_ATTR_QUIET_MODE
    {112, {ATTR_UINT32, false, false, DSI_CONN_PACKET_SIZE}},           // SQL_ATTR_PACKET_SIZE
    {113, {ATTR_UINT32, false, false, DSI_CONN_CONNECTION_TIMEOUT}},    // SQL_ATTR_CONNECTION_TIMEOUT
    {115, {ATTR_INT32, false, false, DSI_CONN_ANSI_APP}},               // SQL_ATTR_ANSI_APP
    {116, {ATTR_UINT32, false, true, -1}},                              // SQL_ATTR_RESET_CONNECTION
    {117, {ATTR_UINT32, false, true, -1}},                              // SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE
    {1209, {ATTR_UINT32, true, false, DSI_CONN_CONNECTION_DEAD}},       // SQL_ATTR_CONNECTION_DEAD
    {10001, {ATTR_UINT32, true, false, DSI_CONN_AUTO_IPD}},             // SQL_ATTR_AUTO_IPD
    {10014, {ATTR_UINT32, false, true, -1}},                            // SQL_ATTR_METADATA_ID
};

// Filled by position like the connection row. The default on the last member lets a row stop after
// dsiKey, and only the rows -2 and -1 spell out their answers.
struct ExpectedStatementRow
{
    bool pointer;      // else unsigned native
    // Selects which one of the four kind predicates must be true for the id. The test checks all
    // four, so a row that answered to two kinds would fail.
    char kind;         // 'O' ODBC-only, 'D' DSI-only, 'H' descriptor header, 'P' descriptor handle
    // Compared as text with the descriptor's name, a space and the field number. Handle rows have
    // no header field and so end in 0, as in "ARD 0".
    const char* where; // descriptor and header field ("ARD 5"), "" for the first two kinds
    bool readOnly;
    bool modifiable;
    // Indexed by the value itself, so the text is either empty or at least three characters long.
    // "nyn" for SQL_ATTR_CONCURRENCY refuses 0, accepts 1 and refuses 2.
    const char* accepts; // "" any value, else the accepted values of 0, 1 and 2 as "yny" (y accepted)
    // The rows without a default are exactly the descriptor rows, kinds 'H' and 'P'. Where a row
    // restricts its values, its default is one of the accepted ones.
    int odbcDefault;     // -1: none
    // Set in the 'D' rows and -1 in all others.
    int dsiKey;          // -1: no DSI statement property
    // The answer to each of the values 0 to 3 ('-' taken, 'S' substituted with 01S02, 'N' HYC00, 'I' HY024); null:
    // every value not taken is substituted on a modifiable ODBC-only row and invalid on any other.
    const char* unsupported = nullptr;
};

// Written from the ODBC attribute list independently of StatementAttributesInfo.def.
const std::map<int, ExpectedStatementRow> EXPECTED_STATEMENT_ROWS = {
    {-2, {false, 'O', "", false, false, "yyn", 0, -1, "--NI"}},            // SQL_ATTR_CURSOR_SENSITIVITY
    {-1, {false, 'O', "", false, false, "ynn", 0, -1, "-NII"}},            // SQL_ATTR_CURSOR_SCROLLABLE
    {0, {false, 'D', "", false, true, "", 0, DSI_STMT_QUERY_TIMEOUT}},     // SQL_ATTR_QUERY_TIMEOUT
    {1, {false, 'D', "", false, true, "", 0, DSI_STMT_MAX_ROWS}},          // SQL_ATTR_MAX_ROWS
    {2, {false, 'D', "", false, true, "yyn", 0, DSI_STMT_NOSCAN}},         // SQL_ATTR_NOSCAN
    {3, {false, 'D', "", false, true, "", 0, DSI_STMT_MAX_LENGTH}},        // SQL_ATTR_MAX_LENGTH
    {4, {false, 'O', "", false, false, "yyn", 0, -1}},                     // SQL_ATTR_ASYNC_ENABLE
    {5, {false, 'H', "ARD 25", false, false, "", -1, -1}},                 // SQL_ATTR_ROW_BIND_TYPE
    {6, {false, 'O', "", false, true, "ynn", 0, -1}},                      // SQL_ATTR_CURSOR_TYPE
    {7, {false, 'O', "", false, true, "nyn", 1, -1}},                      // SQL_ATTR_CONCURRENCY
    {8, {false, 'O', "", false, true, "ynn", 0, -1}},                      // SQL_ATTR_KEYSET_SIZE
    {9, {false, 'O', "", false, false, "", 1, -1}},                        // SQL_ROWSET_SIZE
    {10, {false, 'O', "", false, true, "ynn", 0, -1}},                     // SQL_ATTR_SIMULATE_CURSOR
    {11, {false, 'D', "", false, true, "yyn", 1, DSI_STMT_RETRIEVE_DATA}}, // SQL_ATTR_RETRIEVE_DATA
    {12, {false, 'O', "", false, false, "ynn", 0, -1}},                    // SQL_ATTR_USE_BOOKMARKS
    {14, {false, 'O', "", true, false, "", 0, -1}},                        // SQL_ATTR_ROW_NUMBER
    {15, {false, 'O', "", false, false, "yyn", 0, -1}},                    // SQL_ATTR_ENABLE_AUTO_IPD
    {17, {true, 'H', "APD 24", false, false, "", -1, -1}},                 // SQL_ATTR_PARAM_BIND_OFFSET_PTR
    {18, {false, 'H', "APD 25", false, false, "", -1, -1}},                // SQL_ATTR_PARAM_BIND_TYPE
    {19, {true, 'H', "APD 21", false, false, "", -1, -1}},                 // SQL_ATTR_PARAM_OPERATION_PTR
    {20, {true, 'H', "IPD 21", false, false, "", -1, -1}},                 // SQL_ATTR_PARAM_STATUS_PTR
    {21, {true, 'H', "IPD 34", false, false, "", -1, -1}},                 // SQL_ATTR_PARAMS_PROCESSED_PTR
    {22, {false, 'H', "APD 20", false, false, "", -1, -1}},                // SQL_ATTR_PARAMSET_SIZE
    {23, {true, 'H', "ARD 24", false, false, "", -1, -1}},                 // SQL_ATTR_ROW_BIND_OFFSET_PTR
    {24, {true, 'H', "ARD 21", false, false, "", -1, -1}},                 // SQL_ATTR_ROW_OPERATION_PTR
    {25, {true, 'H', "IRD 21", false, false, "", -1, -1}},                 // SQL_ATTR_ROW_STATUS_PTR
    {26, {true, 'H', "IRD 34", false, false, "", -1, -1}},                 // SQL_ATTR_ROWS_FETCHED_PTR
    {27, {false, 'H', "ARD 20", false, true, "", -1, -1}},                 // SQL_ATTR_ROW_ARRAY_SIZE
    {10010, {true, 'P', "ARD 0", false, false, "", -1, -1}},               // SQL_ATTR_APP_ROW_DESC
    {10011, {true, 'P', "APD 0", false, false, "", -1, -1}},               // SQL_ATTR_APP_PARAM_DESC
    {10012, {true, 'P', "IRD 0", true, false, "", -1, -1}},                // SQL_ATTR_IMP_ROW_DESC
    {10013, {true, 'P', "IPD 0", true, false, "", -1, -1}},                // SQL_ATTR_IMP_PARAM_DESC
    {10014, {false, 'O', "", false, false, "yyn", 0, -1}},                 // SQL_ATTR_METADATA_ID
};

// Gives the names used in the "where" texts of the expected rows. NONE yields an empty name, so a
// descriptor row that lacks its descriptor becomes something like " 21", which equals no expected
// text.
const char* DescriptorName(StatementDescriptor in_descriptor)
{
    switch (in_descriptor)
    {
    case StatementDescriptor::ARD:
        return "ARD";
    case StatementDescriptor::APD:
        return "APD";
    case StatementDescriptor::IRD:
        return "IRD";
    case StatementDescriptor::IPD:
        return "IPD";
    case StatementDescriptor::NONE:
        break;
    }
    return "";
}
} // namespace AttributesInfoTestSupport

using namespace AttributesInfoTestSupport;

namespace
{
// Both references are used only inside test bodies, which run once static initialization is over.
// Using them in another namespace-scope initializer could depend on the order in which translation
// units are initialized.
const ConnectionAttributesInfo& CONNECTION = ConnectionAttributesInfo::s_instance;
const StatementAttributesInfo& STATEMENT = StatementAttributesInfo::s_instance;

TEST(AttributesInfo, ConnectionTableIsExactlyTheListedRows)
{
    // Walking a whole range of ids, not just the listed ones, finds surplus rows as well as
    // missing ones. The range has to enclose every listed id: a row added for 20001 would never be
    // compared.
    for (int id = -100; id <= 20000; ++id)
    {
        const auto expected = EXPECTED_CONNECTION_ROWS.find(id);
        const bool listed = EXPECTED_CONNECTION_ROWS.end() != expected;
        // Fatal on purpose: if a listed id were absent from the table, the type lookup further
        // down would throw, as it does for unlisted ids, and hide the plain mismatch reported
        // here.
        ASSERT_EQ(listed, CONNECTION.IsConnectionAttribute(id)) << id;
        if (!listed)
        {
            // The predicates answer an unknown id with false, while the type lookup throws. A
            // false from them therefore does not show that the attribute exists.
            EXPECT_FALSE(CONNECTION.IsReadOnlyAttribute(id)) << id;
            EXPECT_FALSE(CONNECTION.IsNonDSIAttribute(id)) << id;
            EXPECT_EQ("UnknownAttribute", InternalErrorKey([&] { CONNECTION.GetAttributeType(id); })) << id;
            continue;
        }
        const ExpectedConnectionRow& row = expected->second;
        EXPECT_EQ(row.type, CONNECTION.GetAttributeType(id)) << id;
        EXPECT_EQ(row.readOnly, CONNECTION.IsReadOnlyAttribute(id)) << id;
        EXPECT_EQ(row.keptByODBC, CONNECTION.IsNonDSIAttribute(id)) << id;
        // The initial value is a mere placeholder, read only if the mapping reports success.
        DSIConnPropertyKey key = DSI_CONN_ALL;
        const bool mapped = DSIConnProperties::MapConnAttrKeyToDSIConnPropKey(id, key);
        // Folds the mapping's result and key into one number. Id 4 must stay unmapped and gives
        // -1; id 101 must give DSI_CONN_ACCESS_MODE. A mapping for id 4 would fail whatever
        // non-negative key it returned.
        EXPECT_EQ(row.dsiKey, mapped ? static_cast<int>(key) : -1) << id << ": the DSI property behind the row";
    }
}

TEST(AttributesInfo, StatementTableIsExactlyTheListedRows)
{
    for (int id = -100; id <= 20000; ++id)
    {
        const auto expected = EXPECTED_STATEMENT_ROWS.find(id);
        const bool listed = EXPECTED_STATEMENT_ROWS.end() != expected;
        ASSERT_EQ(listed, STATEMENT.IsStatementAttribute(id)) << id;
        // Every row that restricts its values refuses 2, which makes it the telling probe for
        // unlisted ids: they must accept it, since no restriction applies to them.
        const AutoPtr<AttributeData> two(AttributeData::MakeNewUIntNativeAttributeData(2));
        if (!listed)
        {
            EXPECT_FALSE(STATEMENT.IsNonDSIAttribute(id) || STATEMENT.IsDSIOnlyAttribute(id) ||
                         STATEMENT.IsDescHeaderAttribute(id) || STATEMENT.IsDescHandleAttribute(id) ||
                         STATEMENT.IsReadOnlyAttribute(id) || STATEMENT.IsModifiableAttribute(id))
                << id;
            EXPECT_EQ("UnknownAttribute", InternalErrorKey([&] { STATEMENT.GetAttributeType(id); })) << id;
            // An unknown id counts as supporting the value, so this call cannot replace
            // IsStatementAttribute as a test of membership.
            EXPECT_TRUE(StatementAttributesInfo::IsValueSupported(id, two.Get())) << id << ": any value";
            // The same key is expected below for listed rows without a default, so it does not
            // tell an unknown attribute from one that merely has none.
            EXPECT_EQ("ObtainDefaultStmtAttrValueFailed",
                      InternalErrorKey([&] { StatementAttributesInfo::GetNewODBCSpecDefaultValue(id); }))
                << id;
            continue;
        }
        const ExpectedStatementRow& row = expected->second;
        // The descriptor and its field are read from the row itself, so the pointer must be
        // checked before it is dereferenced below.
        const StatementAttributeRow* actual = StatementAttributesInfo::FindRow(id);
        ASSERT_NE(nullptr, actual);
        EXPECT_EQ(row.pointer ? ATTR_POINTER : ATTR_UINT_NATIVE, STATEMENT.GetAttributeType(id)) << id;
        EXPECT_EQ('O' == row.kind, STATEMENT.IsNonDSIAttribute(id)) << id;
        EXPECT_EQ('D' == row.kind, STATEMENT.IsDSIOnlyAttribute(id)) << id;
        EXPECT_EQ('H' == row.kind, STATEMENT.IsDescHeaderAttribute(id)) << id;
        EXPECT_EQ('P' == row.kind, STATEMENT.IsDescHandleAttribute(id)) << id;
        // Builds the text to compare with the expected one: id 5 gives "ARD 25" and id 10010 gives
        // "ARD 0". For the other two kinds a descriptor must not be set; if one is, "descriptor
        // set" appears and cannot match the expected empty text.
        const std::string where =
            'H' == row.kind || 'P' == row.kind
                ? std::string(DescriptorName(actual->descriptor)) + " " + std::to_string(actual->descriptorField)
                : (StatementDescriptor::NONE == actual->descriptor ? "" : "descriptor set");
        EXPECT_EQ(row.where, where) << id;
        EXPECT_EQ(row.readOnly, STATEMENT.IsReadOnlyAttribute(id)) << id;
        EXPECT_EQ(row.modifiable, STATEMENT.IsModifiableAttribute(id)) << id;
        for (unsigned long value = 0; value <= 2; ++value)
        {
            const AutoPtr<AttributeData> data(AttributeData::MakeNewUIntNativeAttributeData(value));
            // The test for an empty text comes first, so that no character past its end is read.
            const bool accepted = !*row.accepts || 'y' == row.accepts[value];
            EXPECT_EQ(accepted, StatementAttributesInfo::IsValueSupported(id, data.Get())) << id << " = " << value;
        }
        // Runs one value further than the loop above because the answer texts have four
        // characters: "--NI" for id -2 takes 0 and 1, answers 2 with HYC00 and 3 with HY024.
        for (unsigned long value = 0; value <= 3; ++value)
        {
            const AutoPtr<AttributeData> data(AttributeData::MakeNewUIntNativeAttributeData(value));
            // Stays '-' for a supported value; the table is asked for an answer only after it has
            // refused one.
            char answer = '-';
            if (!StatementAttributesInfo::IsValueSupported(id, data.Get()))
            {
                switch (STATEMENT.AnswerToUnsupportedValue(id, value))
                {
                case UnsupportedValueAnswer::SUBSTITUTE:
                    answer = 'S';
                    break;
                case UnsupportedValueAnswer::NOT_IMPLEMENTED:
                    answer = 'N';
                    break;
                case UnsupportedValueAnswer::INVALID:
                    answer = 'I';
                    break;
                }
            }
            // An explicit answer text wins. Otherwise a taken value is accepted as it is, and a
            // refused one follows from the kind: value 1 for id 6 (ODBC-only, modifiable) gives
            // 'S', while value 2 gives 'I' for id 4 (not modifiable) and for id 2 (DSI-only). The
            // name hides the map iterator, which is no longer needed once row is bound.
            const char expected = row.unsupported                     ? row.unsupported[value]
                                  : answer == '-'                     ? '-'
                                  : 'O' == row.kind && row.modifiable ? 'S'
                                                                      : 'I';
            EXPECT_EQ(expected, answer) << id << " = " << value << ": the answer to a value the layer does not take";
        }
        if (row.odbcDefault < 0)
        {
            EXPECT_EQ("ObtainDefaultStmtAttrValueFailed",
                      InternalErrorKey([&] { StatementAttributesInfo::GetNewODBCSpecDefaultValue(id); }))
                << id;
        }
        else
        {
            const AutoPtr<AttributeData> value = StatementAttributesInfo::GetNewODBCSpecDefaultValue(id);
            // Checked apart from the value, because the value getter widens 32-bit data: a default
            // stored as 32 bits would pass the next comparison unnoticed.
            EXPECT_EQ(ATTR_UINT_NATIVE, value->GetType()) << id;
            // The branch admits only defaults of 0 or more, so the cast to unsigned keeps the
            // number.
            EXPECT_EQ(static_cast<unsigned long>(row.odbcDefault), value->GetUIntNativeValue()) << id;
        }
        DSIStmtPropertyKey key = DSI_STMT_ALL;
        const bool mapped = DSIStmtProperties::MapStmtAttrKeyToDSIStmtPropKey(id, key);
        EXPECT_EQ(row.dsiKey, mapped ? static_cast<int>(key) : -1) << id << ": the DSI property behind the row";
    }
}

TEST(AttributesInfo, KindListsAreAscendingAndComplete)
{
    // The map iterates in ascending id order, so both lists come out sorted, and comparing vectors
    // checks order and length as well as content. The DSI-only list becomes 0, 1, 2, 3, 11;
    // descriptor rows enter neither list.
    std::vector<int> odbcOnly, dsiOnly;
    for (const auto& [id, row] : EXPECTED_STATEMENT_ROWS)
    {
        if ('O' == row.kind)
            odbcOnly.push_back(id);
        if ('D' == row.kind)
            dsiOnly.push_back(id);
    }
    EXPECT_EQ(odbcOnly, STATEMENT.GetODBCOnlyAttributes());
    EXPECT_EQ(dsiOnly, STATEMENT.GetDSIOnlyAttributes());
}

TEST(AttributesInfo, AcceptedValuesWiden32BitIntegers)
{
    // The value getter widens 32-bit values: a 32-bit 1 for SQL_ATTR_CURSOR_TYPE is refused like a native 1.
    const AutoPtr<AttributeData> one32(AttributeData::MakeNewUInt32AttributeData(1));
    // The counterpart to the refused 1: without it, a check that turned down all 32-bit data would
    // pass this test too.
    const AutoPtr<AttributeData> zero32(AttributeData::MakeNewUInt32AttributeData(0));
    EXPECT_FALSE(StatementAttributesInfo::IsValueSupported(SQL_ATTR_CURSOR_TYPE, one32.Get()));
    EXPECT_TRUE(StatementAttributesInfo::IsValueSupported(SQL_ATTR_CURSOR_TYPE, zero32.Get()));
}
} // namespace
