// The metadata registries checked whole against transcriptions of their tables: the standard attributes of every
// ODBC SQL type code (both signednesses, both ownerships), the defaults of every SQL_C code, and the answers of the
// SQL and C type utilities over every code.
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Support/SingletonWrapperT.h"
#include "TypeUtilitiesTest.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <set>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Text;

// Compares what the metadata factories and the type utilities answer with literal tables keyed by
// type code. Shape and FlagNames flatten a metadata object into strings, so a row is checked by
// text and a failure prints the whole description. The factory tests build an object for each row
// and also try codes that must be refused; the utility tests walk the codes from -40 to 130, gaps
// included. The fixture sets the static driver manager encoding to UTF-16LE during a test and
// restores it afterwards, because the expected C shapes depend on it.
class MetadataTablesTest : public OvrinTest::TypeUtilitiesTest
{
protected:
    void SetUp() override
    {
        // The base class is set up first and torn down last, so the encoding is changed and
        // restored while the base fixture is in place.
        TypeUtilitiesTest::SetUp();
        // The encoding is static and shared by the whole test program, so the old value has to be
        // kept. Left changed, it would reach tests that run later in the same process.
        m_savedDriverManagerEncoding = ovrin_wstring::s_driverManagerEncoding;
        ovrin_wstring::s_driverManagerEncoding = ENC_UTF_16LE;
    }
    void TearDown() override
    {
        ovrin_wstring::s_driverManagerEncoding = m_savedDriverManagerEncoding;
        TypeUtilitiesTest::TearDown();
    }

private:
    EncodingType m_savedDriverManagerEncoding = ENC_UTF_8;
};

// Joins the names of the flags that are set with "|", in the order of the calls below. That order
// is alphabetical, and the tables have to follow it: a TIME row says "datetime|time", not the
// reverse. No flag set gives an empty string, as for BIT and GUID.
std::string FlagNames(const TypeMetadata& in_metadata)
{
    std::string flags;
    const auto add = [&flags](bool in_set, const char* in_name)
    {
        if (in_set)
            flags += (flags.empty() ? "" : "|") + std::string(in_name);
    };
    add(in_metadata.IsApproximateNumericType(), "approx");
    add(in_metadata.IsBinaryType(), "binary");
    add(in_metadata.IsCharacterType(), "char");
    add(in_metadata.IsDatetimeType(), "datetime");
    add(in_metadata.IsExactNumericType(), "exact");
    add(in_metadata.IsIntegerType(), "integer");
    add(in_metadata.IsIntervalType(), "interval");
    add(in_metadata.IsLOBType(), "lob");
    add(in_metadata.IsTimeType(), "time");
    add(in_metadata.IsWideCharacterType(), "wide");
    return flags;
}

/// One expected description: "tdw col disp octet prec len ip radix unsigned enc own wide verbose ivcode" plus names.
struct SqlRow
{
    int code;
    const char* name;    // type name ("" for none)
    const char* local;   // local type name
    // The slash is put in by the comparison and is not part of either affix. "'/'" means a quote
    // on both sides, and "0x/" means the prefix 0x with an empty suffix.
    const char* affixes; // prefix + "/" + suffix
    const char* flags;
    const char* signedShape;   // attributes made with isUnsigned false
    // When this is set, unsignedLocal must be set as well: the test picks both by the same
    // condition, and comparing a null pointer with a string is undefined.
    const char* unsignedShape; // attributes made with isUnsigned true (null: as signed)
    const char* unsignedLocal; // local type name of the unsigned variant (null: as signed)
    // True for the character and binary types, which report the ownership passed to the factory.
    // The other rows report TDW_BUFFER_OWNED even when attached was asked for.
    bool ownershipFromArgument;
};

// Shape: TDWType columnSize displaySize octetLength precision length intervalPrecision radix unsigned encoding
// wide verbose intervalCode. The factory's encodings are UTF-8 (0) and UTF-16LE (1).
const SqlRow SQL_ROWS[] = {
    {-11, "GUID", "GUID", "/", "", "78 36 36 16 0 0 0 0 1 0 0 -11 0", nullptr, nullptr, false},
    {-10, "WLONGVARCHAR", "WLONGVARCHAR", "'/'", "lob|wide", "44 1 1 2 0 1 0 0 1 1 1 -10 0", nullptr, nullptr, true},
    {-9, "WVARCHAR", "WVARCHAR", "'/'", "wide", "43 1 1 2 0 1 0 0 1 1 1 -9 0", nullptr, nullptr, true},
    {-8, "WCHAR", "WCHAR", "'/'", "wide", "42 1 1 2 0 1 0 0 1 1 1 -8 0", nullptr, nullptr, true},
    {-7, "BIT", "BIT", "/", "", "45 1 1 1 1 0 0 0 1 0 0 -7 0", nullptr, nullptr, false},
    {-6, "TINYINT", "STINYINT", "/", "integer", "51 3 4 1 3 0 0 10 0 0 0 -6 0", "52 3 3 1 3 0 0 10 1 0 0 -6 0",
     "UTINYINT", false},
    {-5, "BIGINT", "SBIGINT", "/", "integer", "57 19 20 20 19 19 0 10 0 0 0 -5 0", "58 20 20 20 20 19 0 10 1 0 0 -5 0",
     "UBIGINT", false},
    {-4, "LONGVARBINARY", "LONGVARBINARY", "0x/", "binary|lob", "48 1 2 1 0 1 0 0 1 0 0 -4 0", nullptr, nullptr, true},
    {-3, "VARBINARY", "VARBINARY", "0x/", "binary", "47 1 2 1 0 1 0 0 1 0 0 -3 0", nullptr, nullptr, true},
    {-2, "BINARY", "BINARY", "0x/", "binary", "46 1 2 1 0 1 0 0 1 0 0 -2 0", nullptr, nullptr, true},
    {-1, "LONGVARCHAR", "LONGVARCHAR", "'/'", "char|lob", "41 1 1 1 0 1 0 0 1 0 0 -1 0", nullptr, nullptr, true},
    {0, "", "", "/", "", "79 0 0 0 1 1 0 0 1 0 0 0 0", nullptr, nullptr, false},
    {1, "CHAR", "CHAR", "'/'", "char", "39 1 1 1 0 1 0 0 1 0 0 1 0", nullptr, nullptr, true},
    {2, "NUMERIC", "NUMERIC", "/", "exact", "49 38 40 40 38 0 0 10 0 0 0 2 0", nullptr, nullptr, false},
    {3, "DECIMAL", "DECIMAL", "/", "exact", "50 38 136 136 38 0 0 10 0 0 0 3 0", nullptr, nullptr, false},
    {4, "INTEGER", "SINTEGER", "/", "integer", "55 10 11 4 10 0 0 10 0 0 0 4 0", "56 10 10 4 10 0 0 10 1 0 0 4 0",
     "UINTEGER", false},
    {5, "SMALLINT", "SSMALLINT", "/", "integer", "53 5 6 2 5 0 0 10 0 0 0 5 0", "54 5 5 2 5 0 0 10 1 0 0 5 0",
     "USMALLINT", false},
    {6, "FLOAT", "FLOAT", "/", "approx", "60 15 24 8 53 0 0 2 0 0 0 6 0", nullptr, nullptr, false},
    {7, "REAL", "REAL", "/", "approx", "59 7 14 4 24 0 0 2 0 0 0 7 0", nullptr, nullptr, false},
    {8, "DOUBLE", "DOUBLE", "/", "approx", "61 15 24 8 53 0 0 2 0 0 0 8 0", nullptr, nullptr, false},
    {9, "DATE", "DATE", "'/'", "datetime", "62 10 10 6 0 0 0 0 1 0 0 9 1", nullptr, nullptr, false},
    {10, "TIME", "TIME", "'/'", "datetime|time", "63 8 8 6 0 0 0 0 1 0 0 9 2", nullptr, nullptr, false},
    {11, "TIMESTAMP", "TIMESTAMP", "'/'", "datetime|time", "64 26 26 16 6 0 0 0 1 0 0 9 3", nullptr, nullptr, false},
    {12, "VARCHAR", "VARCHAR", "'/'", "char", "40 1 1 1 0 1 0 0 1 0 0 12 0", nullptr, nullptr, true},
    {91, "TYPE_DATE", "TYPE_DATE", "'/'", "datetime", "62 10 10 6 0 0 0 0 1 0 0 9 1", nullptr, nullptr, false},
    {92, "TYPE_TIME", "TYPE_TIME", "'/'", "datetime|time", "63 8 8 6 0 0 0 0 1 0 0 9 2", nullptr, nullptr, false},
    {93, "TYPE_TIMESTAMP", "TYPE_TIMESTAMP", "'/'", "datetime|time", "64 26 26 16 6 0 0 0 1 0 0 9 3", nullptr, nullptr,
     false},
    {101, "INTERVAL_YEAR", "INTERVAL_YEAR", "/", "interval", "76 2 3 34 0 0 2 0 1 0 0 10 1", nullptr, nullptr, false},
    {102, "INTERVAL_MONTH", "INTERVAL_MONTH", "/", "interval", "74 2 3 34 0 0 2 0 1 0 0 10 2", nullptr, nullptr, false},
    {103, "INTERVAL_DAY", "INTERVAL_DAY", "/", "interval", "65 2 3 34 0 0 2 0 1 0 0 10 3", nullptr, nullptr, false},
    {104, "INTERVAL_HOUR", "INTERVAL_HOUR", "/", "interval", "69 2 3 34 0 0 2 0 1 0 0 10 4", nullptr, nullptr, false},
    {105, "INTERVAL_MINUTE", "INTERVAL_MINUTE", "/", "interval", "72 2 3 34 0 0 2 0 1 0 0 10 5", nullptr, nullptr,
     false},
    {106, "INTERVAL_SECOND", "INTERVAL_SECOND", "/", "interval", "75 9 10 34 6 0 2 0 1 0 0 10 6", nullptr, nullptr,
     false},
    {107, "INTERVAL_YEAR_TO_MONTH", "INTERVAL_YEAR_TO_MONTH", "/", "interval", "77 5 6 34 0 0 2 0 1 0 0 10 7", nullptr,
     nullptr, false},
    {108, "INTERVAL_DAY_TO_HOUR", "INTERVAL_DAY_TO_HOUR", "/", "interval", "66 5 6 34 0 0 2 0 1 0 0 10 8", nullptr,
     nullptr, false},
    {109, "INTERVAL_DAY_TO_MINUTE", "INTERVAL_DAY_TO_MINUTE", "/", "interval", "67 8 9 34 0 0 2 0 1 0 0 10 9", nullptr,
     nullptr, false},
    {110, "INTERVAL_DAY_TO_SECOND", "INTERVAL_DAY_TO_SECOND", "/", "interval", "68 18 19 34 6 0 2 0 1 0 0 10 10",
     nullptr, nullptr, false},
    {111, "INTERVAL_HOUR_TO_MINUTE", "INTERVAL_HOUR_TO_MINUTE", "/", "interval", "70 5 6 34 0 0 2 0 1 0 0 10 11",
     nullptr, nullptr, false},
    {112, "INTERVAL_HOUR_TO_SECOND", "INTERVAL_HOUR_TO_SECOND", "/", "interval", "71 15 16 34 6 0 2 0 1 0 0 10 12",
     nullptr, nullptr, false},
    {113, "INTERVAL_MINUTE_TO_SECOND", "INTERVAL_MINUTE_TO_SECOND", "/", "interval", "73 12 13 34 6 0 2 0 1 0 0 10 13",
     nullptr, nullptr, false},
};
// Stops the build when a row is lost or added by accident. The 40 are the codes -11 to 12 without
// a gap, 91 to 93, and 101 to 113.
static_assert(40 == sizeof(SQL_ROWS) / sizeof(SQL_ROWS[0]), "40 SQL type codes");

// Prints the numbers in the order the rows of SQL_ROWS use, with flags as 0 or 1; a getter added
// or moved here means editing all 40 rows. A signed TINYINT starts "51 3 4 1 3": three digits, a
// display size of 4 with room for the minus sign, one byte and precision 3. The last two numbers
// are the verbose type and its subcode, 9 and 3 for a timestamp.
std::string Shape(const SqlTypeMetadata& in_metadata)
{
    return std::to_string(in_metadata.GetTDWType()) + " " + std::to_string(in_metadata.GetColumnSize()) + " " +
           std::to_string(in_metadata.GetDisplaySize()) + " " + std::to_string(in_metadata.GetOctetLength()) + " " +
           std::to_string(in_metadata.GetPrecision()) + " " + std::to_string(in_metadata.GetLength()) + " " +
           std::to_string(in_metadata.GetIntervalPrecision()) + " " + std::to_string(in_metadata.GetNumPrecRadix()) +
           " " + std::to_string(in_metadata.IsUnsigned()) + " " + std::to_string(in_metadata.GetEncoding()) + " " +
           std::to_string(in_metadata.IsWideType()) + " " + std::to_string(in_metadata.GetVerboseType()) + " " +
           std::to_string(in_metadata.GetIntervalCode());
}

TEST_F(MetadataTablesTest, StandardAttributesOfEverySqlType)
{
    SqlTypeMetadataFactory factory(ENC_UTF_8, ENC_UTF_16LE);
    for (const SqlRow& row : SQL_ROWS)
    {
        // Runs both signednesses for all rows, not just the integers. A row without an unsigned
        // shape thereby proves that the argument changes nothing for its type.
        for (bool isUnsigned : {false, true})
        {
            for (TDWBufferOwnership ownership : {TDW_BUFFER_OWNED, TDW_BUFFER_ATTACHED})
            {
                const std::string where = std::to_string(row.code) + (isUnsigned ? " unsigned" : " signed") +
                                          (ownership ? " attached" : " owned");
                AutoPtr<SqlTypeMetadata> metadata =
                    factory.CreateNewSqlTypeMetadata(static_cast<short>(row.code), isUnsigned, ownership);
                // True only for the integer rows when unsigned was asked for, since only they
                // carry a second shape.
                const bool unsignedVariant = isUnsigned && row.unsignedShape;
                // Shape returns a std::string, so the comparison is by content although the row
                // holds character pointers.
                EXPECT_EQ(unsignedVariant ? row.unsignedShape : row.signedShape, Shape(*metadata)) << where;
                EXPECT_EQ(row.name, Text(metadata->GetTypeName())) << where;
                EXPECT_EQ(unsignedVariant ? row.unsignedLocal : row.local, Text(metadata->GetLocalTypeName())) << where;
                EXPECT_EQ(row.affixes, Text(metadata->GetLiteralPrefix()) + "/" + Text(metadata->GetLiteralSuffix()))
                    << where;
                EXPECT_EQ(row.flags, FlagNames(*metadata)) << where;
                // The expected value follows the loop variable only where the row says so, which
                // makes the attached round a real check of the types that ignore the argument.
                EXPECT_EQ(row.ownershipFromArgument ? ownership : TDW_BUFFER_OWNED, metadata->GetBufferOwnership())
                    << where;
                // DATE as 9 and TYPE_DATE as 91 have identical shapes, so this line is what shows
                // that the factory keeps the code it was asked for and does not map one to the
                // other.
                EXPECT_EQ(row.code, metadata->GetSqlType()) << where;
                EXPECT_EQ(0, metadata->GetScale()) << where;
                EXPECT_EQ(1, metadata->GetDataTypeVersion()) << where;
                EXPECT_FALSE(metadata->IsFixedPrecScale()) << where;
                EXPECT_TRUE(metadata->HasKnownLength()) << where;
                metadata->CheckValidity();
            }
        }
    }
}

TEST_F(MetadataTablesTest, RejectedSqlCodes)
{
    SqlTypeMetadataFactory factory(ENC_UTF_8, ENC_UTF_16LE);
    // Mostly direct neighbours of the accepted codes: 13 and 14 follow 12, 90 and 94 enclose 91 to
    // 93, 100 and 114 enclose 101 to 113, and -12 lies just below -11. -28 is valid as a C type,
    // as C_ROWS shows, but not as a SQL type.
    for (short code : {13, 14, 90, 94, 100, 114, -12, -28, 16384})
    {
        const OvrinTest::ThrownError error = OvrinTest::Thrown([&] { factory.CreateNewSqlTypeMetadata(code); });
        EXPECT_EQ("SQLTypeNotSupported", error.key) << code;
        // The parameters are a type name and the code. A rejected code has no name of its own, so
        // 13 gives "UNKNOWN|13".
        EXPECT_EQ("UNKNOWN|" + std::to_string(code), OvrinTest::Join(error.params)) << code;
        EXPECT_EQ("HY000", error.sqlState) << code;
    }
    // Code 0 is made, but its defaults cannot be re-applied.
    AutoPtr<SqlTypeMetadata> unknown = factory.CreateNewSqlTypeMetadata(0);
    EXPECT_EQ("SQLTypeNotSupported", OvrinTest::Thrown([&] { factory.SetStandardTypeDefaults(0, *unknown); }).key);
}

struct CRow
{
    int code;
    // NUMERIC reads "4 10 1 19 38 0 38 0 1": radix 10, fixed at 19 bytes, precision 38, scale 0,
    // length 38. The interval rows have 28 fixed bytes, and those with seconds also have precision
    // and scale 6.
    const char* shape; // TDWType radix fixed fixedLength precision scale length intervalPrecision encoding
    const char* flags;
    // The text GetStringForCType gives. Codes it has no name for come back as their number, which
    // is why two rows hold "-11" and "99".
    const char* name;
};

// The factory's C CHAR encoding is latin1 (5); the driver manager's is UTF-16LE (1).
const CRow C_ROWS[] = {
    {-28, "6 0 1 1 0 0 0 0 1", "integer", "SQL_C_UTINYINT"},
    {-27, "9 0 1 8 0 0 0 0 1", "integer", "SQL_C_UBIGINT"},
    {-26, "5 0 1 1 0 0 0 0 1", "integer", "SQL_C_STINYINT"},
    {-25, "8 0 1 8 0 0 0 0 1", "integer", "SQL_C_SBIGINT"},
    {-18, "14 0 1 4 0 0 0 0 1", "integer", "SQL_C_ULONG"},
    {-17, "11 0 1 2 0 0 0 0 1", "integer", "SQL_C_USHORT"},
    {-16, "13 0 1 4 0 0 0 0 1", "integer", "SQL_C_SLONG"},
    {-15, "10 0 1 2 0 0 0 0 1", "integer", "SQL_C_SSHORT"},
    {-11, "34 0 1 16 16 0 16 0 1", "", "-11"},
    {-8, "2 0 0 0 0 0 0 0 1", "wide", "SQL_C_WCHAR"},
    {-7, "1 0 1 1 0 0 0 0 1", "", "SQL_C_BIT"},
    {-6, "5 0 1 1 0 0 0 0 1", "integer", "SQL_C_TINYINT"},
    {-2, "3 0 0 0 1 0 1 0 1", "binary", "SQL_C_BINARY"},
    {1, "0 0 0 0 1 0 1 0 5", "char", "SQL_C_CHAR"},
    {2, "4 10 1 19 38 0 38 0 1", "exact", "SQL_C_NUMERIC"},
    {4, "13 0 1 4 0 0 0 0 1", "integer", "SQL_C_LONG"},
    {5, "10 0 1 2 0 0 0 0 1", "integer", "SQL_C_SHORT"},
    {7, "16 2 1 4 24 0 24 0 1", "approx", "SQL_C_FLOAT"},
    {8, "17 2 1 8 53 0 53 0 1", "approx", "SQL_C_DOUBLE"},
    {9, "18 0 1 6 0 0 0 0 1", "datetime", "SQL_C_DATE"},
    {10, "19 0 1 6 0 0 0 0 1", "datetime|time", "SQL_C_TIME"},
    {11, "20 0 1 16 6 6 0 0 1", "datetime|time", "SQL_C_TIMESTAMP"},
    {91, "18 0 1 6 0 0 0 0 1", "datetime", "SQL_C_TYPE_DATE"},
    {92, "19 0 1 6 0 0 0 0 1", "datetime|time", "SQL_C_TYPE_TIME"},
    {93, "20 0 1 16 6 6 0 0 1", "datetime|time", "SQL_C_TYPE_TIMESTAMP"},
    {99, "35 0 0 0 0 0 0 0 1", "", "99"},
    {101, "32 0 1 28 0 0 0 2 1", "interval", "SQL_C_INTERVAL_YEAR"},
    {102, "30 0 1 28 0 0 0 2 1", "interval", "SQL_C_INTERVAL_MONTH"},
    {103, "21 0 1 28 0 0 0 2 1", "interval", "SQL_C_INTERVAL_DAY"},
    {104, "25 0 1 28 0 0 0 2 1", "interval", "SQL_C_INTERVAL_HOUR"},
    {105, "28 0 1 28 0 0 0 2 1", "interval", "SQL_C_INTERVAL_MINUTE"},
    {106, "31 0 1 28 6 6 0 2 1", "interval", "SQL_C_INTERVAL_SECOND"},
    {107, "33 0 1 28 0 0 0 2 1", "interval", "SQL_C_INTERVAL_YEAR_TO_MONTH"},
    {108, "22 0 1 28 0 0 0 2 1", "interval", "SQL_C_INTERVAL_DAY_TO_HOUR"},
    {109, "23 0 1 28 0 0 0 2 1", "interval", "SQL_C_INTERVAL_DAY_TO_MINUTE"},
    {110, "24 0 1 28 6 6 0 2 1", "interval", "SQL_C_INTERVAL_DAY_TO_SECOND"},
    {111, "26 0 1 28 0 0 0 2 1", "interval", "SQL_C_INTERVAL_HOUR_TO_MINUTE"},
    {112, "27 0 1 28 6 6 0 2 1", "interval", "SQL_C_INTERVAL_HOUR_TO_SECOND"},
    {113, "29 0 1 28 6 6 0 2 1", "interval", "SQL_C_INTERVAL_MINUTE_TO_SECOND"},
};
// Keeps the table complete when rows are edited, as the check on SQL_ROWS does.
static_assert(39 == sizeof(C_ROWS) / sizeof(C_ROWS[0]), "39 SQL_C codes");

// The counterpart for C types, with its own order of numbers, the one given at CRow::shape. Codes
// that share a TDWType can give equal texts: TINYINT and STINYINT are both "5 0 1 1 0 0 0 0 1".
std::string Shape(const SqlCTypeMetadata& in_metadata)
{
    return std::to_string(in_metadata.GetTDWType()) + " " + std::to_string(in_metadata.GetNumPrecRadix()) + " " +
           std::to_string(in_metadata.IsFixedLength()) + " " + std::to_string(in_metadata.GetFixedLength()) + " " +
           std::to_string(in_metadata.GetPrecision()) + " " + std::to_string(in_metadata.GetScale()) + " " +
           std::to_string(in_metadata.GetLength()) + " " + std::to_string(in_metadata.GetIntervalPrecision()) + " " +
           std::to_string(in_metadata.GetEncoding());
}

TEST_F(MetadataTablesTest, DefaultsOfEveryCType)
{
    SqlCTypeMetadataFactory factory;
    // Chosen to differ from the driver manager encoding set by the fixture, so the last number of
    // a shape tells which of the two was used. Only SQL_C_CHAR is expected to show 5.
    factory.SetCCharEncoding(ENC_LATIN1);
    SqlCDataTypeUtilities utilities;
    for (const CRow& row : C_ROWS)
    {
        AutoPtr<SqlCTypeMetadata> metadata = factory.CreateNewSqlCTypeMetadata(static_cast<std::int16_t>(row.code));
        EXPECT_EQ(row.shape, Shape(*metadata)) << row.code;
        EXPECT_EQ(row.flags, FlagNames(*metadata)) << row.code;
        // Needed beside the shape, because codes such as 4 and -16 have the same shape and differ
        // only here.
        EXPECT_EQ(row.code, metadata->GetSqlCType()) << row.code;
        EXPECT_EQ(row.name, Text(utilities.GetStringForCType(static_cast<short>(row.code)))) << row.code;
        // The buffer length is the fixed length of a fixed-length type, else the application's octet length.
        metadata->SetOctetLength(10);
        // No row has a fixed length of 10, so the answer shows which of the two lengths was taken.
        // SQL_C_LONG still answers 4, while SQL_C_CHAR answers 10.
        EXPECT_EQ(metadata->IsFixedLength() ? metadata->GetFixedLength() : 10, metadata->GetBufferLength()) << row.code;
        metadata->CheckValidity();
    }
    // -5, 3, 6 and 12 are codes that SQL_ROWS accepts as SQL types but that have no C type of the
    // same number. The others lie next to the accepted ranges or far outside them.
    for (short code : {-5, 3, 6, 12, 94, 100, 114, 16384})
    {
        const OvrinTest::ThrownError error = OvrinTest::Thrown([&] { factory.CreateNewSqlCTypeMetadata(code); });
        EXPECT_EQ("InvalidArgumentParam", error.key) << code;
        // An ASSERT, because the next check reads the first parameter and must not run on an empty
        // list.
        ASSERT_FALSE(error.params.empty()) << code;
        EXPECT_EQ("io_typeMetadata", error.params[0]) << code;
    }
    // A code the factory refuses still gets a text, its number.
    EXPECT_EQ("-5", Text(utilities.GetStringForCType(-5)));
}

TEST_F(MetadataTablesTest, SqlTypeUtilitiesOverEveryCode)
{
    // Expected classes, column sizes (flag false/true) and OLE DB codes (signed/unsigned); other codes answer
    // nothing, 0 and 0.
    struct Row
    {
        int code;
        // The names follow the order of the add calls in the loop below, which is not that of
        // FlagNames: here it is "wide|lob", in SQL_ROWS "lob|wide".
        const char* classes;
        // 0 is also the answer for an unknown code, so rows such as CHAR are told from a gap by
        // their class and OLE DB code. The size depends on the signedness only for BIGINT, 19
        // digits against 20.
        int columnSize;
        int columnSizeUnsigned;
        // The signed and unsigned codes differ only in the four integer rows, for example 16 and
        // 17 for TINYINT.
        int dbSigned;
        int dbUnsigned;
    } rows[] = {
        {-11, "guid", 36, 36, 72, 72},
        {-10, "wide|lob", 0, 0, 130, 130},
        {-9, "wide", 0, 0, 130, 130},
        {-8, "wide", 0, 0, 130, 130},
        {-7, "", 1, 1, 11, 11},
        {-6, "integer", 3, 3, 16, 17},
        {-5, "integer", 19, 20, 20, 21},
        {-4, "binary|lob", 0, 0, 128, 128},
        {-3, "binary", 0, 0, 128, 128},
        {-2, "binary", 0, 0, 128, 128},
        {-1, "char|lob", 0, 0, 129, 129},
        {1, "char", 0, 0, 129, 129},
        {2, "exact", 0, 0, 131, 131},
        {3, "exact", 0, 0, 14, 14},
        {4, "integer", 10, 10, 3, 19},
        {5, "integer", 5, 5, 2, 18},
        {6, "approx", 0, 0, 4, 4},
        {7, "approx", 7, 7, 4, 4},
        {8, "approx", 15, 15, 5, 5},
        {9, "datetime", 10, 10, 133, 133},
        {10, "datetime|time", 0, 0, 134, 134},
        {11, "datetime|time", 0, 0, 135, 135},
        {12, "char", 0, 0, 129, 129},
        {91, "datetime", 10, 10, 133, 133},
        {92, "datetime|time", 0, 0, 134, 134},
        {93, "datetime|time", 0, 0, 135, 135},
        {101, "interval", 2, 2, 3, 3},
        {102, "interval", 2, 2, 3, 3},
        {103, "interval", 2, 2, 3, 3},
        {104, "interval", 2, 2, 3, 3},
        {105, "interval", 2, 2, 3, 3},
        {106, "interval", 9, 9, 129, 129},
        {107, "interval", 5, 5, 129, 129},
        {108, "interval", 5, 5, 129, 129},
        {109, "interval", 8, 8, 129, 129},
        {110, "interval", 18, 18, 129, 129},
        {111, "interval", 5, 5, 129, 129},
        {112, "interval", 15, 15, 129, 129},
        {113, "interval", 12, 12, 129, 129},
    };
    const SqlDataTypeUtilities utilities;
    std::set<int> known;
    for (const Row& row : rows)
        known.insert(row.code);
    // Reaches well past both ends of the table, so codes without a row are checked as thoroughly
    // as the others. 0 is one of them: the factory makes metadata for it, but the utilities do not
    // know it.
    for (int code = -40; code <= 130; ++code)
    {
        const short type = static_cast<short>(code);
        // Stays null for a code without a row, and the expectations below then fall back to no
        // class, 0 and "UNKNOWN". The search does not stop at a match, which makes no difference
        // while the codes in the table are unique.
        const Row* row = nullptr;
        for (const Row& candidate : rows)
            row = candidate.code == code ? &candidate : row;
        std::string classes;
        const auto add = [&classes](bool in_set, const char* in_name)
        {
            if (in_set)
                classes += (classes.empty() ? "" : "|") + std::string(in_name);
        };
        add(utilities.IsGUIDType(type), "guid");
        add(utilities.IsWideCharacterType(type), "wide");
        add(utilities.IsCharacterType(type), "char");
        add(utilities.IsBinaryType(type), "binary");
        add(utilities.IsLOBType(type), "lob");
        add(utilities.IsIntegerType(type), "integer");
        add(utilities.IsExactNumericType(type), "exact");
        add(utilities.IsApproximateNumericType(type), "approx");
        add(utilities.IsDatetimeType(type), "datetime");
        add(utilities.IsTimeType(type), "time");
        add(utilities.IsIntervalType(type), "interval");
        EXPECT_EQ(row ? row->classes : "", classes) << code;
        // The flag asks for the unsigned size here, while the flag of GetDBTYPEForSQLType further
        // down asks for the signed code. That is why false goes with the signed column in one call
        // and true in the other.
        EXPECT_EQ(row ? row->columnSize : 0, static_cast<int>(utilities.GetColumnSizeForSqlType(type, false))) << code;
        EXPECT_EQ(row ? row->columnSizeUnsigned : 0, static_cast<int>(utilities.GetColumnSizeForSqlType(type, true)))
            << code;
        EXPECT_EQ(row ? row->dbSigned : 0, utilities.GetDBTYPEForSQLType(type, true)) << code;
        EXPECT_EQ(row ? row->dbUnsigned : 0, utilities.GetDBTYPEForSQLType(type, false)) << code;
        EXPECT_EQ(row && code != -7, utilities.IsSupportedType(type)) << code; // BIT is in no class
        // Checked against the two narrower answers and not against the table, so the three
        // functions have to agree for unknown codes too.
        EXPECT_EQ(utilities.IsCharacterType(type) || utilities.IsWideCharacterType(type),
                  utilities.IsAnyCharacterType(type))
            << code;
        const std::string name = Text(utilities.GetStringForSqlType(type));
        // A code with a row needs only the prefix here, and one without must give exactly
        // "UNKNOWN". BIT has a name although it is not reported as supported.
        EXPECT_EQ(row && code != 0 ? name.rfind("SQL_", 0) == 0 : name == "UNKNOWN", true) << code << " " << name;
        const int verbose = utilities.GetVerboseTypeFromConciseType(type);
        // Intervals collapse to 10 and both sets of datetime codes to 9. Other codes come back
        // unchanged, known or not: 12 stays 12 and 50 stays 50.
        EXPECT_EQ(code >= 101 && code <= 113 ? 10
                                             : ((code >= 9 && code <= 11) || (code >= 91 && code <= 93) ? 9 : code),
                  verbose)
            << code;
        const int intervalCode = utilities.GetIntervalCodeFromConciseType(type);
        // The subcode is the distance from the start of the range: 113 gives 13, while 11 and 93
        // both give 3. Outside the three ranges it is 0.
        EXPECT_EQ(code >= 101 && code <= 113
                      ? code - 100
                      : (code >= 9 && code <= 11 ? code - 8 : (code >= 91 && code <= 93 ? code - 90 : 0)),
                  intervalCode)
            << code;
    }
    // The loop looks only at the prefix, so a few names are compared in full here.
    EXPECT_EQ("SQL_INTERVAL_MINUTE_TO_SECOND", Text(utilities.GetStringForSqlType(113)));
    EXPECT_EQ("SQL_DATE", Text(utilities.GetStringForSqlType(9)));
    EXPECT_EQ("TDW_SQL_CHAR", Text(utilities.GetStringForTDWType(TDW_SQL_CHAR)));
    EXPECT_EQ("TDW_SQL_CUSTOM", Text(utilities.GetStringForTDWType(TDW_SQL_CUSTOM)));
    // The TDWType names cover the SQL side; a C type gets the name of no type.
    EXPECT_EQ("TDW_SQL_NOTYPE", Text(utilities.GetStringForTDWType(TDW_C_CHAR)));
    EXPECT_EQ(4, utilities.GetCustomMetadataFieldType(7));
}

TEST_F(MetadataTablesTest, CTypeUtilitiesOverEveryCode)
{
    const SqlCDataTypeUtilities utilities;
    // The explicitly signed and unsigned integer codes together with the plain TINYINT, LONG and
    // SHORT codes -6, 4 and 5.
    const std::set<int> integers = {-28, -27, -26, -25, -18, -17, -16, -15, -6, 4, 5};
    // The plain codes -6, 4 and 5 are left out, so they have to answer false to IsUnsigned.
    const std::set<int> unsignedCodes = {-28, -27, -18, -17};
    // Lists the codes that answer false, because true is the default: a code in no table, such as
    // 50, is expected to require a precision, and so are BIT and GUID. A type that needs none has
    // to be added here.
    const std::set<int> noPrecision = {-28, -27, -26, -25, -18, -17, -16, -15, -6, 4, 5, -8, -2, 1, 9, 91, 99};
    for (int code = -40; code <= 130; ++code)
    {
        const short type = static_cast<short>(code);
        EXPECT_EQ(1 == code || -8 == code || -2 == code, utilities.IsCharacterOrBinaryType(type)) << code;
        EXPECT_EQ(7 == code || 8 == code, utilities.IsApproximateNumericType(type)) << code;
        EXPECT_EQ(2 == code, utilities.IsExactNumericType(type)) << code;
        // Kept in a variable because the datetime class below is these four codes plus the two
        // date codes, 9 and 91.
        const bool time = 10 == code || 11 == code || 92 == code || 93 == code;
        EXPECT_EQ(time, utilities.IsTimeType(type)) << code;
        EXPECT_EQ(time || 9 == code || 91 == code, utilities.IsDatetimeType(type)) << code;
        EXPECT_EQ(integers.count(code) == 1, utilities.IsIntegerType(type)) << code;
        EXPECT_EQ(code >= 101 && code <= 113, utilities.IsIntervalType(type)) << code;
        EXPECT_EQ(unsignedCodes.count(code) == 1, utilities.IsUnsigned(type)) << code;
        EXPECT_EQ(noPrecision.count(code) == 0, utilities.RequiresPrecision(type)) << code;
        // No code in the tested range counts as a supported custom type.
        EXPECT_FALSE(utilities.IsSupportedCustomType(type)) << code;
    }
}

TEST_F(MetadataTablesTest, ChangeSignedness)
{
    SqlTypeMetadataFactory sqlFactory(ENC_UTF_8, ENC_UTF_16LE);
    SqlCTypeMetadataFactory cFactory;
    const SqlCDataTypeUtilities utilities;
    // Per C code, the answer for SQL TINYINT, INTEGER, BIGINT and CHAR: "-" false (out untouched), "U" true and
    // unsigned, "S" true and signed, "?" false with out written false (LONG and SHORT always write it).
    struct Row
    {
        short cCode;
        // One character for each entry of sqlCodes, in the same order, so a row needs exactly
        // four. "--S-" for SBIGINT means that only BIGINT gives a change, and that the change is
        // to signed.
        const char* answers;
    } rows[] = {
        {SQL_C_UTINYINT, "UUUU"}, {SQL_C_UBIGINT, "UUUU"}, {SQL_C_ULONG, "UUUU"}, {SQL_C_USHORT, "UUUU"},
        {SQL_C_STINYINT, "SSSS"}, {SQL_C_SBIGINT, "--S-"}, {SQL_C_SLONG, "-SS-"}, {SQL_C_SSHORT, "-SSS"},
        {SQL_C_TINYINT, "SSSS"},  {SQL_C_LONG, "?SS?"},    {SQL_C_SHORT, "?SSS"}, {SQL_C_CHAR, "----"},
        {SQL_C_DOUBLE, "----"},
    };
    // The positions in this array give the characters of Row::answers their meaning; reordering it
    // means reordering every answer string.
    const short sqlCodes[] = {SQL_TINYINT, SQL_INTEGER, SQL_BIGINT, SQL_CHAR};
    for (const Row& row : rows)
    {
        AutoPtr<SqlCTypeMetadata> c = cFactory.CreateNewSqlCTypeMetadata(row.cCode);
        for (int i = 0; i < 4; ++i)
        {
            AutoPtr<SqlTypeMetadata> sql = sqlFactory.CreateNewSqlTypeMetadata(sqlCodes[i]);
            // Starting from true is what separates "-" from "?": after a false result, out is
            // still true if the call left it alone and false if the call wrote it. It has to be
            // set again for each pair.
            bool out = true; // untouched stays true
            const bool changes = utilities.ChangeSignedness(*c, *sql, out);
            // SQL_C_LONG with SQL_TINYINT returns false and writes false, so it shows "?". With
            // SQL_INTEGER it returns true and writes false, which shows "S".
            const char shown = !changes ? (out ? '-' : '?') : (out ? 'U' : 'S');
            EXPECT_EQ(row.answers[i], shown) << row.cCode << " with " << sqlCodes[i];
        }
    }
}
} // namespace
