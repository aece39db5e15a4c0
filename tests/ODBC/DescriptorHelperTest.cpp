// Descriptor header, records and helper functions: the field table against its golden file, the type-code mappings,
// the ODBC version adaptation, string fields written into application buffers, the header's fields and a record's
// SQL_DESC_TYPE and consistency check.
#include "ODBC/DescriptorRecords/DescriptorHelper.h"

#include "ODBC/DescriptorRecords/DescFieldStrings.h"
#include "ODBC/DescriptorRecords/DescriptorHeader.h"
#include "ODBC/DescriptorRecords/DescriptorRecord.h"
#include "ODBC/DescriptorTestSupport.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "TestPaths.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace DescriptorHelperTestSupport
{
/// A record whose legal general types are the C types the C type utilities know; it keeps its concise type.
class ProbeRecord : public DescriptorRecord
{
public:
    ProbeRecord(Ovrin::DSI::IConnection& in_connection) : DescriptorRecord(in_connection, SQL_C_DEFAULT, 0) {}

    bool IsLegalGeneralType(short in_type) override
    {
        return in_type == SQL_C_CHAR || in_type == SQL_C_WCHAR || in_type == SQL_C_NUMERIC || in_type == SQL_C_SLONG ||
               in_type == SQL_C_DEFAULT;
    }

    bool SetConciseType(short in_conciseType) override
    {
        if (!IsLegalConciseType(in_conciseType))
            throw ErrorException(DIAG_INCONSISTENT_DSCPTR_INFO, ODBC_ERROR, ovrin_wstring(L"ProbeTypeError"));
        const bool changed = in_conciseType != m_conciseType;
        m_conciseType = in_conciseType;
        SetTypeAndIntervalCode(in_conciseType);
        OnConsistencyPotentiallyViolated();
        return changed;
    }

    void SetCode(short in_code) { SetIntervalCodeField(in_code); }

    short m_conciseType = SQL_C_DEFAULT;
};

/// Suites that need the connection's message source or type utilities.
class DescriptorHelperTest : public DescriptorTestSupport::WithConnection
{
};
} // namespace DescriptorHelperTestSupport

using namespace DescriptorHelperTestSupport;

namespace
{
// The field kinds, string flags and names of every 16-bit identifier, against the checked-in golden file.
TEST_F(DescriptorHelperTest, FieldTableMatchesGoldenFile)
{
    std::ostringstream actual;
    int defaulted = 0;
    for (int id = -32768; id <= 32767; ++id)
    {
        const short field = static_cast<short>(id);
        const int kind = DescriptorHelper::GetStandardFieldType(field);
        const bool isString = DescriptorHelper::IsStringField(field);
        const std::string name = GetDescFieldName(field);
        const bool named = "Unknown FieldIdentifier" != name;
        if (DESC_FIELD_TYPE_NOT_STANDARD == kind && !named && !isString)
        {
            ++defaulted;
            continue;
        }
        actual << id << ' ' << kind << ' ' << (isString ? 1 : 0) << ' ' << (named ? name : "-") << '\n';
    }
    std::ifstream file(std::string(OvrinTest::BesideTestProgram(OVRIN_ODBC_GOLDEN_DIR)) + "/DescFields.txt");
    ASSERT_TRUE(file.good()) << OvrinTest::BesideTestProgram(OVRIN_ODBC_GOLDEN_DIR);
    std::ostringstream expected;
    for (std::string line; std::getline(file, line);)
    {
        if (!line.empty() && '#' != line[0])
            expected << line << '\n';
    }
    EXPECT_EQ(expected.str(), actual.str());
    EXPECT_EQ(65536 - 59, defaulted);
    EXPECT_EQ(57u, DescFieldStrings.size());
}

// Verbose type and subcode of every concise type, against the rules written out independently.
TEST_F(DescriptorHelperTest, VerboseTypeAndSubcodeOfEveryCode)
{
    for (int code = -32768; code <= 32767; ++code)
    {
        const short type = static_cast<short>(code);
        short verbose = type;
        short subcode = 0;
        if (code >= 9 && code <= 11) // ODBC 2.x date, time, timestamp
        {
            verbose = SQL_DATETIME;
            subcode = static_cast<short>(code - 8);
        }
        else if (code >= 91 && code <= 93)
        {
            verbose = SQL_DATETIME;
            subcode = static_cast<short>(code - 90);
        }
        else if (code >= 101 && code <= 113)
        {
            verbose = SQL_INTERVAL;
            subcode = static_cast<short>(code - 100);
        }
        ASSERT_EQ(verbose, DescriptorHelper::GetDescTypeFromConciseType(type)) << code;
        ASSERT_EQ(subcode, DescriptorHelper::GetIntervalCodeFromConciseType(type)) << code;
    }
}

TEST_F(DescriptorHelperTest, ConciseTypeOfSubcode)
{
    struct Case
    {
        short code;
        std::string datetime; // concise type or the error
        std::string interval;
    };
    const Case cases[] = {
        {0, "HY021 InvalidDatetimeSubcodeIdent", "HY021 InvalidIntevalSubcodeIdent"},  // 0 is no subcode
        {1, "91", "101"},                                                              // date / year
        {3, "93", "103"},                                                              // timestamp / day
        {4, "HY021 InvalidDatetimeSubcodeIdent", "104"},                               // only intervals go on
        {13, "HY021 InvalidDatetimeSubcodeIdent", "113"},                              // minute to second
        {14, "HY021 InvalidDatetimeSubcodeIdent", "HY021 InvalidIntevalSubcodeIdent"}, // beyond the intervals
        {-1, "HY021 InvalidDatetimeSubcodeIdent", "HY021 InvalidIntevalSubcodeIdent"}, // negative
    };
    for (const Case& c : cases)
    {
        std::string datetime;
        const std::string datetimeError =
            ErrorOf([&] { datetime = std::to_string(DescriptorHelper::GetConciseTypeForDatetimeSubcode(c.code)); });
        std::string interval;
        const std::string intervalError =
            ErrorOf([&] { interval = std::to_string(DescriptorHelper::GetConciseTypeForIntervalSubcode(c.code)); });
        EXPECT_EQ(c.datetime, "none" == datetimeError ? datetime : datetimeError) << "code " << c.code;
        EXPECT_EQ(c.interval, "none" == intervalError ? interval : intervalError) << "code " << c.code;
    }
}

TEST_F(DescriptorHelperTest, AdaptConciseTypeWithOdbcVersion)
{
    struct Case
    {
        short type;
        unsigned version;
        std::string expected;
    };
    const Case cases[] = {
        {92, SQL_OV_ODBC2, "10"},    // 3.x time as 2.x time
        {91, SQL_OV_ODBC2, "9"},     // date
        {93, SQL_OV_ODBC2, "11"},    // timestamp
        {10, SQL_OV_ODBC3, "92"},    // 2.x time as 3.x time
        {10, SQL_OV_ODBC3_80, "92"}, // the same for 3.80
        {9, SQL_OV_ODBC3, "91"},     // date
        {11, SQL_OV_ODBC3_80, "93"}, // timestamp
        {12, SQL_OV_ODBC2, "12"},    // not a date-time type
        {92, SQL_OV_ODBC3, "92"},    // already 3.x
        {10, SQL_OV_ODBC2, "10"},    // already 2.x
        {103, SQL_OV_ODBC2, "103"},  // intervals unchanged
        {12, 4, "HY000 GenErr1"},    // another version fails whatever the type
        {92, 0, "HY000 GenErr1"},    // also 0
    };
    for (const Case& c : cases)
    {
        std::string result;
        const std::string error = ErrorOf(
            [&] { result = std::to_string(DescriptorHelper::AdaptConciseTypeWithOdbcVersion(c.type, c.version)); });
        EXPECT_EQ(c.expected, "none" == error ? result : error) << c.type << " for version " << c.version;
    }
}

TEST_F(DescriptorHelperTest, AttributeTypesAsFieldKinds)
{
    struct Case
    {
        int attributeType;
        std::string expected;
    };
    const Case cases[] = {
        {ATTR_POINTER, "0"},
        {ATTR_WSTRING, "1"},
        {ATTR_INT32, "4"},
        {ATTR_UINT32, "5"},
        {ATTR_INT16, "2"},
        {ATTR_UINT16, "3"},
        {ATTR_INT_NATIVE, "6"},
        {ATTR_UINT_NATIVE, "7"},
        {1, "HY091 InvalidDescFieldIdent"}, // 1 has no kind
        {9, "HY091 InvalidDescFieldIdent"}, // beyond the types
    };
    for (const Case& c : cases)
    {
        std::string result;
        const std::string error = ErrorOf(
            [&] {
                result =
                    std::to_string(DescriptorHelper::MapToDescFieldType(static_cast<AttributeType>(c.attributeType)));
            });
        EXPECT_EQ(c.expected, "none" == error ? result : error) << "attribute type " << c.attributeType;
    }
}

TEST_F(DescriptorHelperTest, CodeClasses)
{
    for (short code = -2; code <= 15; ++code)
    {
        EXPECT_EQ(code >= 1 && code <= 3, DescriptorHelper::IsDatetimeCode(code)) << code;
        EXPECT_EQ(code >= 1 && code <= 13, DescriptorHelper::IsIntervalCode(code)) << code;
    }
}

// Identifiers outside the standard table take their kind from the base type utilities: unsigned 32-bit.
TEST_F(DescriptorHelperTest, DriverFieldsTakeTheUtilitiesKind)
{
    SqlDataTypeUtilities& utilities = *DSIConn().GetSqlDataTypeUtilities();
    EXPECT_EQ(DESC_FIELD_TYPE_UINT32, DescriptorHelper::GetFieldType(SQL_DESC_MAXIMUM_SCALE, utilities));
    EXPECT_EQ(DESC_FIELD_TYPE_UINT32, DescriptorHelper::GetFieldType(12345, utilities));
    EXPECT_EQ(DESC_FIELD_TYPE_INT16, DescriptorHelper::GetFieldType(SQL_DESC_COUNT, utilities));
    EXPECT_EQ(DESC_FIELD_TYPE_INT32, DescriptorHelper::GetFieldType(16386, utilities));
}

// String fields into application buffers: truncation, full lengths, empty and null buffers, bad lengths.
TEST_F(DescriptorHelperTest, ExtractStringData)
{
    const std::size_t unit = OvrinTest::WideBuffer::Unit(ovrin_wstring::s_driverManagerEncoding);
    struct Case
    {
        const wchar_t* value;
        int bufferLength; // in bytes, as SQLGetDescField passes it
        bool nullBuffer;
        std::string text;  // what the buffer holds afterwards ("untouched" for no write)
        int length;        // the reported length, in bytes
        std::string state; // the posted record's SQLSTATE
    };
    const int u = static_cast<int>(unit);
    const Case cases[] = {
        {L"column", 7 * u, false, "column", 6 * u, "none"},    // fits with the terminator
        {L"column", 6 * u, false, "colum", 6 * u, "01004"},    // one unit short: cut, full length
        {L"column", 1 * u, false, "", 6 * u, "01004"},         // room for the terminator only
        {L"column", 0, false, "untouched", 6 * u, "01004"},    // empty buffer: nothing written
        {L"column", 16 * u, true, "untouched", 6 * u, "none"}, // null buffer: only the length
        {L"", 4 * u, false, "", 0, "none"},                    // empty value
        {L"column", -1, false, "", 0, "HY090"},                // a negative length is an invalid length
    };
    for (const Case& c : cases)
    {
        DiagManager diagnostics(*MessageSource(), ovrin_wstring::Empty(), ovrin_wstring::Empty());
        OvrinTest::WideBuffer buffer(16, ovrin_wstring::s_driverManagerEncoding);
        int length = -99;
        std::string error = ErrorOf(
            [&]
            {
                DescriptorHelper::ExtractStringData(&diagnostics, ovrin_wstring(c.value), c.bufferLength,
                                                    c.nullBuffer ? nullptr : buffer.Get(), &length, false);
            });
        const std::string label = ovrin_wstring(c.value).GetAsUTF8() + " into " + std::to_string(c.bufferLength);
        if ("HY090" == c.state)
        {
            EXPECT_EQ("HY090", error.substr(0, 5)) << label;
            continue;
        }
        EXPECT_EQ("none", error) << label;
        const bool untouched = 0x5A == *reinterpret_cast<const unsigned char*>(buffer.Get());
        EXPECT_EQ(c.text, untouched ? "untouched" : buffer.Text()) << label;
        EXPECT_EQ(c.length, length) << label;
        EXPECT_EQ(c.state, StateOf(diagnostics)) << label;
    }
}

TEST_F(DescriptorHelperTest, HeaderFields)
{
    DescriptorHeader header;
    int width = 0;
    std::uint64_t bindType = 99;
    header.GetField(SQL_DESC_BIND_TYPE, nullptr, &width); // only the width
    EXPECT_EQ(8, width);
    header.GetField(SQL_DESC_BIND_TYPE, &bindType, nullptr);
    EXPECT_EQ(0u, bindType);

    std::int16_t count = 3;
    header.SetField(SQL_DESC_COUNT, &count);
    count = -1; // refused, the count stays 3
    EXPECT_EQ("07009 IllegalArgument", ErrorOf([&] { header.SetField(SQL_DESC_COUNT, &count); }));
    EXPECT_EQ(3, header.m_count);
    count = 0; // accepted
    header.SetField(SQL_DESC_COUNT, &count);
    EXPECT_EQ(0, header.m_count);

    std::int16_t allocType = SQL_DESC_ALLOC_AUTO; // refused even at its current value
    EXPECT_EQ("HY000 CannotSetDescAllocType", ErrorOf([&] { header.SetField(SQL_DESC_ALLOC_TYPE, &allocType); }));
    EXPECT_EQ("HY000 InvalidDescFieldIdent", ErrorOf([&] { header.SetField(SQL_DESC_TYPE, &allocType); }));
    EXPECT_EQ("HY000 InvalidDescFieldIdent", ErrorOf([&] { header.GetField(SQL_DESC_TYPE, &allocType, &width); }));

    std::uint16_t statuses[2];
    header.SetField(SQL_DESC_ARRAY_STATUS_PTR, statuses); // pointers are the argument itself
    void* pointer = nullptr;
    header.GetField(SQL_DESC_ARRAY_STATUS_PTR, &pointer, &width);
    EXPECT_EQ(static_cast<void*>(statuses), pointer);
    EXPECT_EQ(8, width);
    header.GetField(SQL_DESC_ALLOC_TYPE, &allocType, &width);
    EXPECT_EQ(SQL_DESC_ALLOC_AUTO, allocType);
    EXPECT_EQ(2, width);
}

// SQL_DESC_TYPE: SQL_DATETIME and SQL_INTERVAL take their concise type from the current subcode.
TEST_F(DescriptorHelperTest, SetType)
{
    struct Case
    {
        short code; // the record's subcode before the call
        short type;
        std::string expected; // the concise type, verbose type and code afterwards, or the error
    };
    const Case cases[] = {
        {0, SQL_INTERVAL, "HY021 InvalidIntervalCode"},      // no subcode
        {3, SQL_INTERVAL, "103 10 3"},                       // day
        {14, SQL_INTERVAL, "HY021 InvalidIntervalCode"},     // beyond the intervals
        {2, SQL_DATETIME, "92 9 2"},                         // time, always the 3.x code
        {0, SQL_DATETIME, "HY021 InvalidDatetimeCodeIdent"}, // no subcode
        {4, SQL_DATETIME, "HY021 InvalidDatetimeCodeIdent"}, // an interval code
        {0, SQL_C_SLONG, "-16 -16 0"},                       // a legal general type
        {5, SQL_C_CHAR, "1 1 0"},                            // the subcode is reset by the concise type
        {0, 12345, "HY021 IllegalDescType"},                 // not a legal general type
    };
    for (const Case& c : cases)
    {
        ProbeRecord record(DSIConn());
        record.SetCode(c.code);
        const std::string error = ErrorOf([&] { record.SetType(c.type, record.m_conciseType); });
        const std::string state = std::to_string(record.m_conciseType) + " " + std::to_string(record.GetType()) + " " +
                                  std::to_string(record.GetIntervalCode());
        EXPECT_EQ(c.expected, "none" == error ? state : error) << "type " << c.type << " with code " << c.code;
    }
}

// Concise type 10 is the ODBC 2.x time, never an interval.
TEST_F(DescriptorHelperTest, ConciseTenIsTime)
{
    ProbeRecord record(DSIConn());
    record.SetConciseType(SQL_TIME);
    EXPECT_EQ(SQL_DATETIME, record.GetType());
    EXPECT_EQ(2, record.GetIntervalCode());
}

TEST_F(DescriptorHelperTest, Consistency)
{
    SqlCTypeMetadataFactory& factory = *DSIConn().GetSqlCTypeMetadataFactory();
    AutoPtr<SqlCTypeMetadata> numeric = factory.CreateNewSqlCTypeMetadata(SQL_C_NUMERIC);

    ProbeRecord record(DSIConn());
    record.SetConciseType(SQL_C_NUMERIC);
    numeric->SetPrecision(-1); // bad precision in the metadata: HY104, and checked again next time
    EXPECT_EQ("HY104", ErrorOf([&] { record.CheckConsistency(SQL_C_NUMERIC, numeric.Get()); }).substr(0, 5));
    EXPECT_FALSE(record.IsConsistent());
    numeric->SetPrecision(10);
    EXPECT_EQ("none", ErrorOf([&] { record.CheckConsistency(SQL_C_NUMERIC, numeric.Get()); }));
    EXPECT_TRUE(record.IsConsistent());
    numeric->SetPrecision(-1); // a consistent record is not checked again...
    EXPECT_EQ("none", ErrorOf([&] { record.CheckConsistency(SQL_C_NUMERIC, numeric.Get()); }));
    record.OnConsistencyPotentiallyViolated(); // ...until a covered field may have changed
    EXPECT_EQ("HY104", ErrorOf([&] { record.CheckConsistency(SQL_C_NUMERIC, numeric.Get()); }).substr(0, 5));

    ProbeRecord interval(DSIConn());
    interval.SetConciseType(SQL_INTERVAL_DAY);
    interval.SetCode(0); // the code no longer fits the verbose type
    EXPECT_EQ("HY021 InvalidIntervalCode", ErrorOf([&] { interval.CheckConsistency(SQL_INTERVAL_DAY, nullptr); }));
    EXPECT_EQ("HY021 IllegalDescConciseType", ErrorOf([&] { record.CheckConsistency(12345, nullptr); }));
}
} // namespace
