// Type descriptions: the derived sizes and the precision rules of SQL descriptions, the factories' resets, sign
// changes and custom hooks, and the C descriptions' encodings and custom codes.
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/SingletonWrapperT.h"
#include "TypeUtilitiesTest.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Text;
using OvrinTest::Thrown;

/// Answers the options it is given.
struct MetadataFlags : IConversionFlagsSource
{
    // Can be changed while a description exists, which shows whether a size is worked out at each
    // call or stored.
    bool keepLeadingZero = false;
    bool ShouldNumericToStringKeepLeadingZero() const override { return keepLeadingZero; }
    bool ShouldNumericToStringTruncateZero() const override { return false; }
    bool IsPaddingIntervalLeadingField() const override { return false; }
    bool IsKeepTimestampZeroFraction() const override { return false; }
    bool IsKeepTimeZeroFraction() const override { return false; }
};

// Every test gets a fresh fixture and so its own factory, which keeps a changed encoding or an
// associated flags source from reaching the next test.
class TypeMetadataTest : public OvrinTest::TypeUtilitiesTest
{
protected:
    AutoPtr<SqlTypeMetadata> Make(short in_code, bool in_unsigned = false,
                                  TDWBufferOwnership in_ownership = TDW_BUFFER_OWNED)
    {
        return m_factory.CreateNewSqlTypeMetadata(in_code, in_unsigned, in_ownership);
    }

    SqlTypeMetadataFactory m_factory{ENC_UTF_8, ENC_UTF_16LE};
};

// Built directly, not through the factory's Make path, so no type defaults have been applied: the
// type is still 38, unknown, and there is no encoding.
TEST_F(TypeMetadataTest, FreshDescription)
{
    const SqlTypeMetadata fresh(m_factory);
    EXPECT_EQ(38, fresh.GetTDWType());
    EXPECT_EQ(ENC_INVALID, fresh.GetEncoding());
    EXPECT_EQ(1, fresh.GetDataTypeVersion());
    EXPECT_TRUE(fresh.HasKnownLength());
    EXPECT_EQ(TDW_LENGTH_CODE_UNITS, fresh.GetCharLengthUnit());
    EXPECT_EQ(TDW_LENGTH_CODE_UNITS, fresh.GetBinaryLengthUnit());
    EXPECT_TRUE(fresh.GetTypeName().IsNull());
    EXPECT_TRUE(fresh.GetLiteralPrefix().IsNull());
    EXPECT_EQ(0, fresh.GetTypeFlags());
    EXPECT_EQ(nullptr, fresh.GetConversionFlagsSource());
    EXPECT_TRUE(fresh.GetCustomFields().empty());
    // A description without custom fields throws for any field number instead of returning an
    // empty value.
    EXPECT_EQ("InvalidOperation", Thrown([&] { fresh.GetField(1); }).key);
}

TEST_F(TypeMetadataTest, OctetLengthByLengthUnit)
{
    AutoPtr<SqlTypeMetadata> varchar = Make(SQL_VARCHAR);
    varchar->SetLength(10);
    EXPECT_EQ(10, varchar->GetOctetLength()); // UTF-8 code units
    varchar->SetCharLengthUnit(TDW_LENGTH_CODE_POINTS);
    // A length in code points has to allow for the longest code point of the encoding, so the
    // octet length is an upper bound, not an exact size.
    EXPECT_EQ(10 * EncodingInfo::GetMaxBytesInCodePoint(ENC_UTF_8), varchar->GetOctetLength());
    varchar->SetEncoding(ENC_UTF_16LE);
    varchar->SetCharLengthUnit(TDW_LENGTH_CODE_UNITS);
    // Ten code units of two bytes each. The length itself is still 10, only its meaning changed
    // with the encoding and the unit.
    EXPECT_EQ(20, varchar->GetOctetLength());
    // The stored octet length counts only while the unit is octets. In the other units it is
    // derived from the length and this value is ignored.
    varchar->SetOctetLength(77);
    varchar->SetCharLengthUnit(TDW_LENGTH_OCTETS);
    EXPECT_EQ(77, varchar->GetOctetLength()); // the stored value whatever the length
    varchar->SetCharLengthUnit(TDW_LENGTH_CODE_UNITS);
    // 2^63 - 1 units of two bytes make 2^64 - 2, which fits an unsigned 64-bit number but not the
    // signed result, where it would turn into -2. The result is held at INT64_MAX instead.
    varchar->SetLength(UINT64_MAX / 2);
    EXPECT_EQ(INT64_MAX, varchar->GetOctetLength()); // saturates
    // A unit outside the known ones throws; it is not treated as one of them.
    varchar->SetCharLengthUnit(static_cast<TDWLengthUnit>(7));
    EXPECT_EQ("runtime_error", Thrown([&] { varchar->GetOctetLength(); }).type);

    AutoPtr<SqlTypeMetadata> varbinary = Make(SQL_VARBINARY);
    // A byte is displayed as two hexadecimal digits, so 2^63 bytes would need 2^64 characters and
    // wrap to 0. The display size stops at UINT64_MAX, and the octet length at the signed limit.
    varbinary->SetLength(std::uint64_t(1) << 63);
    EXPECT_EQ(UINT64_MAX, varbinary->GetDisplaySize());
    EXPECT_EQ(INT64_MAX, varbinary->GetOctetLength());
    varbinary->SetLength(5);
    EXPECT_EQ(10u, varbinary->GetDisplaySize());
    EXPECT_EQ(5u, varbinary->GetColumnSize());
}

// Sizes are derived from the type and its precisions. A timestamp has 19 characters, and a
// fraction adds the point and its digits: 19 + 1 + 6 = 26. For a time that is 8 + 1 + 3 = 12.
TEST_F(TypeMetadataTest, DerivedSizes)
{
    struct Case
    {
        short code;
        std::int16_t precision;
        // Digits of the leading field. DAY TO SECOND with 2 of them and a fraction of 6 has a
        // column size of 2 + 9 for " hh:mm:ss" + 7 for the fraction = 18.
        std::int32_t intervalPrecision;
        std::uint64_t columnSize;
        // For intervals this is one more than the column size, but two more when the kind has
        // seconds and the fraction precision is 0: 11 becomes 13, whereas 18 becomes 19.
        std::uint64_t displaySize;
    } cases[] = {
        {SQL_TYPE_TIMESTAMP, 0, 0, 19, 19},
        {SQL_TYPE_TIMESTAMP, 6, 0, 26, 26},
        {SQL_TYPE_TIME, 3, 0, 12, 12},
        {SQL_TYPE_TIME, 0, 0, 8, 8},
        {SQL_INTERVAL_DAY_TO_SECOND, 6, 2, 18, 19},
        {SQL_INTERVAL_DAY_TO_SECOND, 0, 2, 11, 13},
        {SQL_INTERVAL_SECOND, 0, 5, 5, 7},
        {SQL_INTERVAL_HOUR_TO_SECOND, 3, 4, 14, 15},
        {SQL_INTERVAL_MINUTE_TO_SECOND, 0, 9, 12, 14},
        {SQL_INTERVAL_DAY_TO_MINUTE, 0, 9, 15, 16},
        {SQL_INTERVAL_YEAR, 0, 9, 9, 10},
        {SQL_NUMERIC, 10, 0, 10, 12},
    };
    for (const Case& c : cases)
    {
        AutoPtr<SqlTypeMetadata> metadata = Make(c.code);
        metadata->SetPrecision(c.precision);
        metadata->SetIntervalPrecision(c.intervalPrecision);
        EXPECT_EQ(c.columnSize, metadata->GetColumnSize()) << c.code << "/" << c.precision;
        EXPECT_EQ(c.displaySize, metadata->GetDisplaySize()) << c.code << "/" << c.precision;
    }

    // With its default precision of 38 a DECIMAL reports 136 for both display size and octet
    // length, not precision + 2 as the NUMERIC(10) case above does.
    AutoPtr<SqlTypeMetadata> decimal = Make(SQL_DECIMAL);
    EXPECT_EQ(136u, decimal->GetDisplaySize());
    EXPECT_EQ(136, decimal->GetOctetLength());
    EXPECT_EQ(38u, decimal->GetColumnSize());
    decimal->SetUserDataType(5);
    decimal->SetPrecision(20);
    EXPECT_EQ(22, decimal->GetOctetLength()); // a user type takes precision + 2
    EXPECT_EQ(22u, decimal->GetDisplaySize());

    // NUMERIC(5,5): a leading zero is shown only when the connection's option says so.
    MetadataFlags flags;
    // The flags reach the description through its factory and are read at each call: changing the
    // option below alters the size of a description that already exists. Five digits, sign and
    // point make 7, the leading zero makes 8.
    m_factory.AssociateConversionFlagsSource(flags);
    AutoPtr<SqlTypeMetadata> numeric = Make(SQL_NUMERIC);
    numeric->SetPrecision(5);
    numeric->SetScale(5);
    EXPECT_EQ(7u, numeric->GetDisplaySize());
    flags.keepLeadingZero = true;
    EXPECT_EQ(8u, numeric->GetDisplaySize());

    AutoPtr<SqlTypeMetadata> broken = Make(SQL_INTERVAL_DAY);
    // SetSqlType replaces the code alone and leaves the rest of the description as it was, so the
    // two can disagree. The column size lookup notices and reports the code, 4 for SQL_INTEGER.
    broken->SetSqlType(SQL_INTEGER); // interval flag with a non-interval code
    const OvrinTest::ThrownError error = Thrown([&] { broken->GetColumnSize(); });
    EXPECT_NE(std::string::npos, error.key.find("4 is not an interval SQL type")) << error.key;
}

// SetPrecision checks the range only for types where precision has a meaning. Intervals with
// seconds, times and timestamps take 0 to 9, NUMERIC refuses negative values, while VARCHAR and
// INTEGER store even -1.
TEST_F(TypeMetadataTest, PrecisionRules)
{
    struct Case
    {
        short code;
        std::int16_t precision;
        // The message key, a colon and the parameters joined by a bar: "MaxPrecisionExceeded:10|9"
        // carries the value given and the maximum. A key without parameters ends in the colon.
        const char* error; // "" when stored
    } cases[] = {
        {SQL_INTERVAL_SECOND, 10, "MaxPrecisionExceeded:10|9"},
        {SQL_INTERVAL_SECOND, -1, "PrecLessThanZero:"},
        {SQL_INTERVAL_SECOND, 9, ""},
        {SQL_TYPE_TIMESTAMP, 10, "MaxPrecisionExceeded:10|9"},
        {SQL_TYPE_TIME, -1, "PrecLessThanZero:"},
        {SQL_NUMERIC, -1, "PrecLessThanZero:"},
        {SQL_VARCHAR, 10, ""},
        {SQL_VARCHAR, -1, ""},
        {SQL_INTEGER, -1, ""},
    };
    for (const Case& c : cases)
    {
        AutoPtr<SqlTypeMetadata> metadata = Make(c.code);
        // Read before the call, since a refused value must leave the default of that type in
        // place, and that default differs between types.
        const std::int16_t before = metadata->GetPrecision();
        const OvrinTest::ThrownError error = Thrown([&] { metadata->SetPrecision(c.precision); });
        EXPECT_EQ(c.error, error.thrown ? error.key + ":" + OvrinTest::Join(error.params) : "") << c.code;
        EXPECT_EQ(error.thrown ? before : c.precision, metadata->GetPrecision()) << c.code; // unchanged on failure
        // What the setter accepts must pass the full check too. An exception here would fail the
        // test.
        if (!error.thrown)
            metadata->CheckValidity();
    }
    AutoPtr<SqlTypeMetadata> numeric = Make(SQL_NUMERIC);
    // Unlike SetPrecision, the setters for scale and interval precision store what they are given.
    // A bad value is found only when CheckValidity runs, so that call is needed before the
    // description is relied on.
    numeric->SetScale(-1);
    EXPECT_EQ("ScaleLessThanZero", Thrown([&] { numeric->CheckValidity(); }).key);
    AutoPtr<SqlTypeMetadata> interval = Make(SQL_INTERVAL_DAY);
    interval->SetIntervalPrecision(10);
    EXPECT_EQ("MaxPrecisionExceeded", Thrown([&] { interval->CheckValidity(); }).key);
}

TEST_F(TypeMetadataTest, SignAndDefaultResets)
{
    AutoPtr<SqlTypeMetadata> integer = Make(SQL_INTEGER);
    // Changing the sign changes the type code and the local name along with it. The display size
    // becomes 10, the digits of 4294967295, with no room for a sign.
    integer->SetIsUnsigned(true);
    EXPECT_EQ(TDW_SQL_UINTEGER, integer->GetTDWType());
    EXPECT_EQ(10u, integer->GetDisplaySize());
    EXPECT_EQ("UINTEGER", Text(integer->GetLocalTypeName()));

    struct CountingFactory : SqlTypeMetadataFactory
    {
        CountingFactory() : SqlTypeMetadataFactory(ENC_UTF_8, ENC_UTF_16LE) {}
        int customSignCalls = 0;
        // Returning false leaves the change to the standard handling, which is why the type below
        // still becomes TDW_SQL_SBIGINT although the hook did nothing.
        bool SetCustomTypeSign(SqlTypeMetadata&, bool) override
        {
            ++customSignCalls;
            return false;
        }
    } counting;
    AutoPtr<SqlTypeMetadata> bigint = counting.CreateNewSqlTypeMetadata(SQL_BIGINT, true);
    // Making the description may already ask the hook, so the calls are counted from here and not
    // from 0.
    const int callsAfterMaking = counting.customSignCalls;
    bigint->SetIsUnsigned(true); // already unsigned: nothing, the hook is not asked
    EXPECT_EQ(callsAfterMaking, counting.customSignCalls);
    bigint->SetIsUnsigned(false);
    EXPECT_EQ(callsAfterMaking + 1, counting.customSignCalls);
    EXPECT_EQ(TDW_SQL_SBIGINT, bigint->GetTDWType());
    // The largest signed 64-bit value, 9223372036854775807, has 19 digits. Precision and column
    // size follow the sign change.
    EXPECT_EQ(19u, bigint->GetColumnSize());
    EXPECT_EQ(19, bigint->GetPrecision());

    AutoPtr<SqlTypeMetadata> varchar = Make(SQL_VARCHAR, false, TDW_BUFFER_ATTACHED);
    varchar->SetLength(100);
    // Applying defaults to a used description is not a full reset: which fields survive depends on
    // the type. The buffer ownership survives here while the length falls back to 1.
    m_factory.SetTypeDefaults(SQL_VARCHAR, *varchar);
    EXPECT_EQ(1u, varchar->GetLength()); // VARCHAR keeps only its scale
    EXPECT_EQ(TDW_BUFFER_ATTACHED, varchar->GetBufferOwnership());
    AutoPtr<SqlTypeMetadata> wvarchar = Make(SQL_WVARCHAR);
    wvarchar->SetLength(100);
    m_factory.SetTypeDefaults(SQL_WVARCHAR, *wvarchar);
    EXPECT_EQ(100u, wvarchar->GetLength()); // WVARCHAR keeps length, precision and scale
    AutoPtr<SqlTypeMetadata> timestamp = Make(SQL_TYPE_TIMESTAMP);
    timestamp->SetPrecision(3);
    m_factory.SetTypeDefaults(SQL_TYPE_TIMESTAMP, *timestamp);
    // The precision of 3 is not kept: a timestamp returns to its default of 6 fraction digits.
    EXPECT_EQ(6, timestamp->GetPrecision());
    AutoPtr<SqlTypeMetadata> tinyint = Make(SQL_TINYINT, true);
    // TINYINT is the type whose standard default is unsigned; INTEGER is signed.
    EXPECT_TRUE(m_factory.GetStandardSignednessDefaults(SQL_TINYINT));
    EXPECT_FALSE(m_factory.GetStandardSignednessDefaults(SQL_INTEGER));

    AutoPtr<SqlTypeMetadata> integerAttached = Make(SQL_INTEGER, false, TDW_BUFFER_ATTACHED);
    EXPECT_EQ(TDW_BUFFER_OWNED, integerAttached->GetBufferOwnership()); // fixed types are always owned
    // The older code 9 and the newer 91 give the same type code but keep separate type names, so a
    // name cannot be derived from the type code alone.
    AutoPtr<SqlTypeMetadata> date9 = Make(SQL_DATE);
    AutoPtr<SqlTypeMetadata> date91 = Make(SQL_TYPE_DATE);
    EXPECT_EQ(date9->GetTDWType(), date91->GetTDWType());
    EXPECT_EQ("DATE", Text(date9->GetTypeName()));
    EXPECT_EQ("TYPE_DATE", Text(date91->GetTypeName()));

    m_factory.SetSqlCharEncoding(ENC_LATIN1);
    EXPECT_EQ(ENC_LATIN1, Make(SQL_CHAR)->GetEncoding());
    EXPECT_EQ(ENC_UTF_8, varchar->GetEncoding()); // made earlier: keeps its encoding

    // The copy refers to the same factory object instead of owning one, so the factory has to
    // outlive its descriptions and their copies.
    const AutoPtr<SqlTypeMetadata> copy(integer->Clone());
    EXPECT_EQ(Text(integer->GetLocalTypeName()), Text(copy->GetLocalTypeName()));
    EXPECT_EQ(&integer->GetFactory(), &copy->GetFactory());
}

TEST_F(TypeMetadataTest, CustomSqlTypesAndUtilityLookups)
{
    struct DriverFactory : SqlTypeMetadataFactory
    {
        DriverFactory() : SqlTypeMetadataFactory(ENC_UTF_8, ENC_UTF_16LE) {}
        // The factory asks this hook for a description of its own. A null result means the code is
        // not a custom one and the standard path continues, as SQL_INTEGER shows below.
        SqlTypeMetadata* CreateNewCustomSqlTypeMetadata(short in_type, bool, TDWBufferOwnership) override
        {
            if (3000 != in_type)
                return nullptr;
            SqlTypeMetadata* metadata = new SqlTypeMetadata(*this);
            metadata->SetTDWType(TDW_SQL_CUSTOM);
            metadata->SetSqlType(in_type);
            return metadata;
        }
    } driver;
    EXPECT_EQ(TDW_SQL_CUSTOM, driver.CreateNewSqlTypeMetadata(3000)->GetTDWType());
    EXPECT_EQ(TDW_SQL_SINTEGER, driver.CreateNewSqlTypeMetadata(SQL_INTEGER)->GetTDWType());

    // Without utilities of its own the factory depends on the process-wide instance, so removing
    // that makes even a standard type fail. Once SetSqlDataTypeUtilities has been called, the
    // factory works without the instance.
    SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
    const OvrinTest::ThrownError error = Thrown([&] { driver.CreateNewSqlTypeMetadata(SQL_INTEGER); });
    EXPECT_EQ("runtime_error", error.type); // no utilities: the assertion names s_instance
    EXPECT_NE(std::string::npos, error.key.find("s_instance"));
    SqlDataTypeUtilities own;
    driver.SetSqlDataTypeUtilities(&own);
    EXPECT_EQ(TDW_SQL_SINTEGER, driver.CreateNewSqlTypeMetadata(SQL_INTEGER)->GetTDWType());
}

// For character types the alignment is the size of the encoding's code unit: 1 for UTF-8, 2 for
// UTF-16 and 4 for UTF-32. The other types have a fixed value, and a code that is not recognised
// gets 16, the strictest in the table.
TEST_F(TypeMetadataTest, AlignmentByType)
{
    struct Case
    {
        short code;
        EncodingType encoding;
        unsigned int alignment;
    } cases[] = {
        {SQL_BIT, ENC_UTF_8, 1},      {SQL_TINYINT, ENC_UTF_8, 1},   {SQL_VARBINARY, ENC_UTF_8, 1},
        {SQL_SMALLINT, ENC_UTF_8, 2}, {SQL_TYPE_DATE, ENC_UTF_8, 2}, {SQL_GUID, ENC_UTF_8, 4},
        {SQL_NUMERIC, ENC_UTF_8, 4},  {SQL_TIMESTAMP, ENC_UTF_8, 4}, {SQL_INTERVAL_SECOND, ENC_UTF_8, 4},
        {SQL_BIGINT, ENC_UTF_8, 8},   {SQL_FLOAT, ENC_UTF_8, 8},     {SQL_VARCHAR, ENC_UTF_8, 1},
        {SQL_WCHAR, ENC_UTF_16BE, 2}, {SQL_CHAR, ENC_UTF_32LE, 4},   {0, ENC_UTF_8, 16},
    };
    for (const Case& c : cases)
    {
        AutoPtr<SqlTypeMetadata> metadata = Make(c.code);
        metadata->SetEncoding(c.encoding);
        EXPECT_EQ(c.alignment, metadata->GetAlignment()) << c.code;
    }
    AutoPtr<SqlTypeMetadata> custom = Make(SQL_CHAR);
    // Only the code changes here, yet the alignment goes from 1 to 16: it is chosen by the SQL
    // code, and 3000 is not a standard one.
    custom->SetSqlType(3000);
    EXPECT_EQ(16u, custom->GetAlignment());
    AutoPtr<SqlTypeMetadata> noEncoding = Make(SQL_CHAR);
    // Without an encoding there is no code unit size to align to, so the call throws instead of
    // assuming 1.
    noEncoding->SetEncoding(ENC_INVALID);
    EXPECT_EQ("runtime_error", Thrown([&] { noEncoding->GetAlignment(); }).type);
}

TEST_F(TypeMetadataTest, CTypeDescriptions)
{
    SqlCTypeMetadataFactory factory;
    factory.SetCCharEncoding(ENC_LATIN1);
    AutoPtr<SqlCTypeMetadata> longType = factory.CreateNewSqlCTypeMetadata(SQL_C_LONG);
    // A fixed-size C type ignores the octet length: the buffer stays at 4 bytes. For SQL_C_CHAR
    // further down the octet length is the buffer length.
    longType->SetOctetLength(99);
    EXPECT_EQ(4, longType->GetBufferLength());
    // The type code is resolved to the signed long, but the description still reports the code the
    // application asked for.
    EXPECT_EQ(TDW_C_SLONG, longType->GetTDWType());
    EXPECT_EQ(SQL_C_LONG, longType->GetSqlCType());
    EXPECT_EQ(TDW_C_STINYINT, factory.CreateNewSqlCTypeMetadata(SQL_C_TINYINT)->GetTDWType());

    AutoPtr<SqlCTypeMetadata> character = factory.CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    EXPECT_EQ(ENC_LATIN1, character->GetEncoding());
    factory.SetCCharEncoding(ENC_CP1252);
    EXPECT_EQ(ENC_LATIN1, character->GetEncoding()); // made before the change
    // The factory's encoding is copied into a description when it is made. A reset copies it
    // again, so this is how an existing description picks up a later change.
    factory.ResetTypeDefaults(character.Get());
    EXPECT_EQ(ENC_CP1252, character->GetEncoding());
    character->SetOctetLength(10);
    EXPECT_EQ(10, character->GetBufferLength());
    // The C description stores any precision without a check. CheckValidity then objects only
    // where precision matters: -5 passes for SQL_C_CHAR, -1 fails for SQL_C_NUMERIC.
    character->SetPrecision(-5);
    character->CheckValidity();
    AutoPtr<SqlCTypeMetadata> numeric = factory.CreateNewSqlCTypeMetadata(SQL_C_NUMERIC);
    numeric->SetPrecision(-1);
    EXPECT_EQ("PrecLessThanZero", Thrown([&] { numeric->CheckValidity(); }).key);

    // A custom C code passes two stages: the utilities say whether it is supported, then the
    // factory's hook builds the description. 16385 is refused by the first stage, and the hook of
    // the plain factory throws when called.
    struct DriverUtilities : SqlCDataTypeUtilities
    {
        bool IsSupportedCustomType(short in_type) const override { return 16384 == in_type; }
    } utilities;
    struct DriverFactory : SqlCTypeMetadataFactory
    {
        AutoPtr<SqlCTypeMetadata> CreateNewCustomSqlCTypeMetadata(std::int16_t in_type) override
        {
            AutoPtr<SqlCTypeMetadata> metadata(new SqlCTypeMetadata(in_type));
            metadata->SetTDWType(TDW_C_CUSTOM);
            return metadata;
        }
    } driver;
    driver.SetSqlCDataTypeUtilities(&utilities);
    EXPECT_EQ(TDW_C_CUSTOM, driver.CreateNewSqlCTypeMetadata(16384)->GetTDWType());
    EXPECT_EQ("InvalidArgumentParam", Thrown([&] { driver.CreateNewSqlCTypeMetadata(16385); }).key);
    EXPECT_EQ("InvalidOperation", Thrown([&] { factory.CreateNewCustomSqlCTypeMetadata(16384); }).key);

    // Done last, because the plain factory has no utilities of its own and can make nothing, not
    // even SQL_C_CHAR, once the process-wide instance is gone.
    SingletonWrapperT<SqlCDataTypeUtilities>::DeleteInstance();
    EXPECT_EQ("runtime_error", Thrown([&] { factory.CreateNewSqlCTypeMetadata(SQL_C_CHAR); }).type);
}
} // namespace
