// The values the columns query computes from the settings before it writes its text.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogColumnParts.h"

#include <gtest/gtest.h>

using Ovrin::PostgreSQLODBC::CatalogQuerySettings;
using Ovrin::PostgreSQLODBC::Internal::ColumnAttributeValues;

// One line per combination of the settings that move the text values.
TEST(ColumnAttributeValues, SettingsMoveTheTextValues)
{
    struct ValueCase
    {
        const char* what;
        bool useUnicode, textAsLongVarchar;
        std::int32_t maxVarchar, maxLongVarchar;
        const char* textTypeCode;
        const char* textSize;
        const char* textOctetLength;
        const char* varcharOctetExpr;
    };
    const ValueCase cases[] = {
        {"text as long varchar, narrow: twice MaxLongVarchar", false, true, 255, 8190, " -1 ", "8190", "16380",
         "Coalesce(character_maximum_length, 255) * 1"},
        {"both off: MaxVarchar for both", false, false, 255, 8190, " 12 ", "255", "255",
         "Coalesce(character_maximum_length, 255) * 1"},
        {"wide, text as varchar: twice MaxVarchar octets", true, false, 300, 8190, " -9 ", "300", "600",
         "Coalesce(character_maximum_length, 300) * 2"},
        {"wide, text as long varchar", true, true, 255, 8190, " -10 ", "8190", "16380",
         "Coalesce(character_maximum_length, 255) * 2"},
        {"doubling past 32 bits stays exact", true, true, 255, 2147483647, " -10 ", "2147483647", "4294967294",
         "Coalesce(character_maximum_length, 255) * 2"},
    };
    for (const ValueCase& c : cases)
    {
        CatalogQuerySettings s;
        s.useUnicode = c.useUnicode;
        s.textAsLongVarchar = c.textAsLongVarchar;
        s.maxVarchar = c.maxVarchar;
        s.maxLongVarchar = c.maxLongVarchar;
        const ColumnAttributeValues v = ColumnAttributeValues::From(s);
        EXPECT_EQ(c.textTypeCode, v.textTypeCode) << c.what;
        EXPECT_EQ(c.textSize, v.textSize) << c.what;
        EXPECT_EQ(c.textOctetLength, v.textOctetLength) << c.what;
        EXPECT_EQ(c.varcharOctetExpr, v.varcharOctetExpr) << c.what;
    }
}

// ODBC 2 renames six columns and the date-time codes; the date-time category and the subcodes stay.
TEST(ColumnAttributeValues, Odbc2LabelsAndCodes)
{
    CatalogQuerySettings s;
    s.isODBC3 = false;
    const ColumnAttributeValues v = ColumnAttributeValues::From(s);
    EXPECT_EQ("TABLE_QUALIFIER|TABLE_OWNER|PRECISION|LENGTH|SCALE|RADIX",
              v.catalogLabel + "|" + v.schemaLabel + "|" + v.columnSizeLabel + "|" + v.bufferLengthLabel + "|" +
                  v.decimalDigitsLabel + "|" + v.numPrecRadixLabel);
    EXPECT_EQ("9|10|10|11|9|1|2|3|2", v.dateTypeCode + "|" + v.timeTypeCode + "|" + v.timetzTypeCode + "|" +
                                          v.timestampTypeCode + "|" + v.datetimeCode + "|" + v.dateSubCode + "|" +
                                          v.timeSubCode + "|" + v.timestampSubCode + "|" + v.timetzSubCode);
}
