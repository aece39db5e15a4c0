// Type descriptors: every standard descriptor checked whole against a golden table, and the checks of the
// constructors.
#include "DSI/TypeDescriptor.h"
#include "DSI/DSITestSupport.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <functional>
#include <stdexcept>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;

namespace
{
/// "size|kind@offset+width ..." in the descriptor's own field order; kinds by their enumerator suffix.
std::string Describe(const TypeDescriptor& in_descriptor)
{
    // Looked up by the numeric value of m_type, so the order of the names has to follow the
    // enumerators' values.
    static const char* const kinds[] = {"I8",  "U8",  "I16", "U16", "I32",   "U32",
                                        "I64", "U64", "DBL", "FLT", "BYTES", "VAR"};
    // The type size comes first, so a descriptor with the right fields but a wrong total size
    // still fails the comparison.
    std::string text = std::to_string(in_descriptor.m_typeSize) + "|";
    for (const Field& field : in_descriptor.m_fields)
    {
        // A kind outside the table prints as "?" instead of indexing past its end. The space
        // closing each field is part of the text, which is why the expected strings end in one.
        text += std::string(field.m_type < 12 ? kinds[field.m_type] : "?") + "@" + std::to_string(field.m_offset) +
                "+" + std::to_string(field.m_size) + " ";
    }
    return text + (in_descriptor.m_validator ? "validated" : "");
}

// Turns the outcome of a call into text, so that accepted and refused input can be compared in the
// same way. Only std::runtime_error is caught; another exception type leaves this function and
// fails the test.
std::string ErrorText(const std::function<void()>& in_body)
{
    try
    {
        in_body();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    // A marker rather than an empty string, so that an exception with an empty message is not
    // mistaken for success.
    return "<nothing thrown>";
}

class TypeDescriptorTest : public OvrinTest::WithTypeUtilities
{
protected:
    // Makes new metadata on each call, so a test may change the length, user type or TDW type of
    // its copy without affecting another case.
    AutoPtr<SqlTypeMetadata> Metadata(short in_sqlType, bool in_unsigned = false)
    {
        return m_factory.CreateNewSqlTypeMetadata(in_sqlType, in_unsigned);
    }

    SqlTypeMetadataFactory m_factory{ENC_UTF_8, ENC_UTF_16LE};
};

// Compares size, field order, offsets, widths and the presence of a validator in one string per
// type. A changed structure layout therefore shows up as a readable difference for the SQL type
// concerned.
TEST_F(TypeDescriptorTest, EveryStandardTypeHasItsGoldenDescriptor)
{
    // The I32 at offset 0 stands last although it has the lowest offset: fields are listed in the
    // descriptor's order, not by position. The last byte used is 65, and the size of 68 includes
    // the padding after it.
    const std::string exact = "68|U32@4+4 U32@8+4 U32@12+4 U32@16+4 U32@20+4 U32@24+4 U32@28+4 U32@32+4 U32@36+4 "
                              "U32@40+4 U32@44+4 U32@48+4 U32@52+4 U32@56+4 U16@60+2 I8@64+1 I8@65+1 I32@0+4 validated";
    struct Case
    {
        short sqlType;
        bool isUnsigned;
        std::string expected;
    };
    // Gaps and tails are padding. In SQL_TYPE_TIME three U16 fields end at 6 and the U32 starts at
    // 8, giving 12 bytes; in SQL_GUID the last field ends at 17 and the size is 20.
    const Case cases[] = {
        {SQL_TINYINT, false, "1|I8@0+1 "},
        {SQL_TINYINT, true, "1|U8@0+1 "},
        {SQL_BIT, false, "1|U8@0+1 "},
        {SQL_SMALLINT, false, "2|I16@0+2 "},
        {SQL_SMALLINT, true, "2|U16@0+2 "},
        {SQL_INTEGER, false, "4|I32@0+4 "},
        {SQL_INTEGER, true, "4|U32@0+4 "},
        {SQL_BIGINT, false, "8|I64@0+8 "},
        {SQL_BIGINT, true, "8|U64@0+8 "},
        {SQL_REAL, false, "4|FLT@0+4 "},
        {SQL_FLOAT, false, "8|DBL@0+8 "},
        {SQL_DOUBLE, false, "8|DBL@0+8 "},
        {SQL_NUMERIC, false, exact},
        {SQL_DECIMAL, false, exact},
        {SQL_TYPE_TIME, false, "12|U16@0+2 U16@2+2 U16@4+2 U32@8+4 "},
        {SQL_TYPE_DATE, false, "6|I16@0+2 U16@2+2 U16@4+2 "},
        {SQL_TYPE_TIMESTAMP, false, "16|I16@0+2 U16@2+2 U16@4+2 U16@6+2 U16@8+2 U16@10+2 U32@12+4 "},
        {SQL_GUID, false, "20|U32@0+4 U16@4+2 U16@6+2 BYTES@8+8 U8@16+1 "},
        {SQL_INTERVAL_YEAR, false, "8|U32@0+4 U8@4+1 "},
        {SQL_INTERVAL_MONTH, false, "8|U32@0+4 U8@4+1 "},
        {SQL_INTERVAL_DAY, false, "8|U32@0+4 U8@4+1 "},
        {SQL_INTERVAL_HOUR, false, "8|U32@0+4 U8@4+1 "},
        {SQL_INTERVAL_MINUTE, false, "8|U32@0+4 U8@4+1 "},
        {SQL_INTERVAL_SECOND, false, "12|U32@0+4 U32@4+4 U8@8+1 "},
        {SQL_INTERVAL_YEAR_TO_MONTH, false, "12|U32@0+4 U32@4+4 U8@8+1 "},
        {SQL_INTERVAL_DAY_TO_HOUR, false, "12|U32@0+4 U32@4+4 U8@8+1 "},
        {SQL_INTERVAL_DAY_TO_MINUTE, false, "16|U32@0+4 U32@4+4 U32@8+4 U8@12+1 "},
        {SQL_INTERVAL_DAY_TO_SECOND, false, "24|U32@0+4 U32@4+4 U32@8+4 U32@12+4 U32@16+4 U8@20+1 "},
        {SQL_INTERVAL_HOUR_TO_MINUTE, false, "12|U32@0+4 U32@4+4 U8@8+1 "},
        {SQL_INTERVAL_HOUR_TO_SECOND, false, "20|U32@0+4 U32@4+4 U32@8+4 U32@12+4 U8@16+1 "},
        {SQL_INTERVAL_MINUTE_TO_SECOND, false, "16|U32@0+4 U32@4+4 U32@8+4 U8@12+1 "},
    };
    for (const Case& c : cases)
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(c.sqlType, c.isUnsigned);
        // A mismatch does not end the loop, so one run reports all differing types, each named by
        // the message.
        EXPECT_EQ(c.expected, Describe(TypeDescriptor::GetDescriptorForStandardType(*metadata)))
            << "SQL type " << c.sqlType << (c.isUnsigned ? " unsigned" : "");
    }
    // The shared static descriptor must agree with what SQL_NUMERIC and SQL_DECIMAL get through
    // the lookup above.
    EXPECT_EQ(exact, Describe(TypeDescriptor::s_exactNumericTypeDesc));
}

TEST_F(TypeDescriptorTest, CharacterAndBinaryTypesHaveOneVariableField)
{
    for (const short sqlType : {SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR,
                                SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY})
    {
        AutoPtr<SqlTypeMetadata> metadata = Metadata(sqlType);
        // Larger than 32 bits can hold. The size must stop at 4294967295; keeping just the low 32
        // bits would give 705032704 for a length of 5000000000.
        metadata->SetLength(5000000000ULL);
        const TypeDescriptor descriptor = TypeDescriptor::GetDescriptorForStandardType(*metadata);
        // Fatal on purpose: the next checks index field 0, which must exist.
        ASSERT_EQ(1u, descriptor.m_fields.size()) << sqlType;
        EXPECT_EQ(FIELD_VAR_BYTES, descriptor.m_fields[0].m_type);
        EXPECT_EQ(4294967295u, descriptor.m_fields[0].m_size) << "the octet length, capped, for " << sqlType;
        // Size 0 goes with a variable field, as there is no fixed size to state. The constructor
        // accepts 0 without comparing it to the fields.
        EXPECT_EQ(0u, descriptor.m_typeSize);
    }
}

TEST_F(TypeDescriptorTest, RefusesNonStandardTypes)
{
    AutoPtr<SqlTypeMetadata> custom = Metadata(SQL_INTEGER);
    // The SQL type remains SQL_INTEGER, which has a standard descriptor, so the refusal comes from
    // the user type alone.
    custom->SetUserDataType(3);
    EXPECT_EQ("Ovrin::TypeDescriptor::GetDescriptorForStandardType(): Non-standard type given.",
              ErrorText([&] { TypeDescriptor::GetDescriptorForStandardType(*custom); }));
    // Separate metadata without a custom user type: otherwise the non-standard check would answer
    // and the TDW type would not be reached.
    AutoPtr<SqlTypeMetadata> noType = Metadata(SQL_INTEGER);
    noType->SetTDWType(TDW_SQL_NOTYPE);
    EXPECT_EQ("Ovrin::TypeDescriptor::GetDescriptorForStandardType(): Invalid TDWType.",
              ErrorText([&] { TypeDescriptor::GetDescriptorForStandardType(*noType); }));
}

TEST(TypeDescriptorConstruction, ChecksTheFields)
{
    const std::string prefix = "Ovrin::TypeDescriptor::TypeDescriptor";
    struct Case
    {
        std::vector<Field> fields;
        std::size_t size;
        std::string expected; // "" accepted
        const char* pins;
    };
    // Ranges are half-open: offsets 0 and 4 with 4 bytes each touch at 4 and pass, while 0 with 4
    // bytes and 3 with 1 byte share byte 3. A field of 8 bytes at 0 ends beyond a size of 4. The
    // first accepted case also shows that a FIELD_UINT8 may be given 4 bytes.
    const Case cases[] = {
        {{}, 0, prefix + "(): in_fields is empty.", "no fields"},
        {{{FIELD_UINT32, 4, 4}, {FIELD_UINT8, 0, 4}}, 8, "", "out of order but only touching"},
        {{{FIELD_UINT32, 0, 4}, {FIELD_UINT8, 3, 1}}, 0, prefix + "(): Fields overlap.", "overlap"},
        {{{FIELD_VAR_BYTES, 0, 10}}, 0, "", "one variable field"},
        {{{FIELD_VAR_BYTES, 0, 4}, {FIELD_UINT8, 4, 1}},
         0,
         prefix + "(): Only highest-offset field may be of type FIELD_VAR_BYTES.",
         "variable field not last"},
        {{{FIELD_UINT64, 0, 8}},
         4,
         prefix + "(const std::vector<Field>&, size_t): in_typeSize non-zero and too small for given field(s).",
         "beyond the size"},
        {{{FIELD_UINT64, 100, 8}}, 0, "", "size 0 checks nothing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pins);
        const std::string text = ErrorText([&] { TypeDescriptor descriptor(c.fields, c.size); });
        // An empty expectation stands for acceptance and is translated to the marker ErrorText
        // returns when nothing is thrown.
        EXPECT_EQ(c.expected.empty() ? "<nothing thrown>" : c.expected, text);
    }
    // Built outside ErrorText because its fields are inspected afterwards. Had the constructor
    // sorted them for its overlap check, the first offset would be 0.
    TypeDescriptor ordered(std::vector<Field>{{FIELD_UINT32, 4, 4}, {FIELD_UINT8, 0, 4}}, 8);
    EXPECT_EQ(4u, ordered.m_fields[0].m_offset) << "the caller's order is kept";
    EXPECT_EQ(prefix + "(const Field&, size_t): in_typeSize non-zero and too small for given field.",
              ErrorText(
                  [] {
                      // The single-field constructor has its own message. The field ends at 2 + 4
                      // = 6, beyond the size of 4; the same field passes below with size 0.
                      TypeDescriptor one(Field{FIELD_UINT32, 2, 4}, 4);
                  }));
    EXPECT_EQ("<nothing thrown>", ErrorText([] { TypeDescriptor one(Field{FIELD_UINT32, 2, 4}, 0); }));
}
} // namespace
