// The driver's utility factory, its holder table over every SQL type, the choice of pass-through, GUID and
// numeric-floating converters for each pair of SQL and C types in both directions, the GUID's 16-byte image with its
// 22003 cases, and NaN and the infinities between numeric text and the floating C types.
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBitType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharGuidType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntervalDaySecondType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharRealType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharTimeType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDateType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDoubleType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharExactNumericType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharTimestampType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDGuidBinaryConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDLongNumericText.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDNumericFloatingConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlConverterFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDSqlDataFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDUtilityFactory.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDWholeNumericParameter.h"
#include "TextBackedFixture.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlVarLengthOwnedType.h"

#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace text_backed_test
{
using ConverterFactories = TextBackedFixture;

TEST_F(ConverterFactories, UtilityFactoryHandsOutTheDriversFactories)
{
    AutoPtr<UtilityFactory> factory = MakeVUDUtilityFactory();
    ASSERT_NE(nullptr, dynamic_cast<VUDUtilityFactory*>(factory.Get()));
    AutoPtr<SqlConverterFactory> converters = factory->CreateSqlConverterFactory();
    AutoPtr<SqlDataFactory> data = factory->CreateSqlDataFactory();
    EXPECT_NE(nullptr, dynamic_cast<VUDSqlConverterFactory*>(converters.Get()));
    EXPECT_NE(nullptr, dynamic_cast<VUDSqlDataFactory*>(data.Get()));
    EXPECT_NE(nullptr, factory->CreateSqlDataTypeUtilities().Get()) << "the other products are the base's";
}

// Every SQL type code, the whole table: the holder class, its length and its empty start.
TEST_F(ConverterFactories, HolderOfEverySqlType)
{
    const std::map<TDWType, std::type_index> holders = {
        {TDW_SQL_BIT, typeid(DSCharBitType)},
        {TDW_SQL_NUMERIC, typeid(VUDCharExactNumericType)},
        {TDW_SQL_DECIMAL, typeid(VUDCharExactNumericType)},
        {TDW_SQL_STINYINT, typeid(DSCharIntType<signed char>)},
        {TDW_SQL_UTINYINT, typeid(DSCharIntType<unsigned char>)},
        {TDW_SQL_SSMALLINT, typeid(DSCharIntType<short>)},
        {TDW_SQL_USMALLINT, typeid(DSCharIntType<unsigned short>)},
        {TDW_SQL_SINTEGER, typeid(DSCharIntType<int>)},
        {TDW_SQL_UINTEGER, typeid(DSCharIntType<unsigned int>)},
        {TDW_SQL_SBIGINT, typeid(DSCharIntType<long long>)},
        {TDW_SQL_UBIGINT, typeid(DSCharIntType<unsigned long long>)},
        {TDW_SQL_REAL, typeid(DSCharRealType)},
        {TDW_SQL_FLOAT, typeid(VUDCharDoubleType)},
        {TDW_SQL_DOUBLE, typeid(VUDCharDoubleType)},
        {TDW_SQL_TYPE_DATE, typeid(VUDCharDateType)},
        {TDW_SQL_TYPE_TIME, typeid(DSCharTimeType)},
        {TDW_SQL_TYPE_TIMESTAMP, typeid(VUDCharTimestampType)},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, typeid(DSCharIntervalDaySecondType)},
        {TDW_SQL_GUID, typeid(DSCharGuidType)},
    };
    VUDSqlDataFactory factory;
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_VARCHAR);
    int count = 0;
    for (int code = TDW_FIRST_SQL_TYPE; code <= TDW_LAST_SQL_TYPE; ++code)
    {
        const TDWType type = static_cast<TDWType>(code);
        SCOPED_TRACE(code);
        metadata->SetTDWType(type);
        AutoPtr<SqlData> holder = factory.CreateNewCustomSqlData(*metadata);
        const auto expected = holders.find(type);
        if (expected == holders.end())
        {
            EXPECT_EQ(nullptr, holder.Get()) << "the standard holder";
            continue;
        }
        ASSERT_NE(nullptr, holder.Get());
        ++count;
        const SqlData& made = *holder;
        EXPECT_EQ(expected->second, std::type_index(typeid(made)));
        const DSCharBaseDataType& text = dynamic_cast<const DSCharBaseDataType&>(*holder);
        EXPECT_EQ(nullptr, text.GetCharBuffer());
        EXPECT_FALSE(text.IsCharBufferChanged() || text.IsValueAccessed() || holder->IsNull());
        if (code != TDW_SQL_NUMERIC && code != TDW_SQL_DECIMAL)
        {
            EXPECT_EQ(GetTDWImageSize(type), holder->GetLength()) << "the width of the typed value";
        }
    }
    EXPECT_EQ(19, count);
}

namespace
{
struct Pair
{
    short SqlType;
    short CType;
    EncodingType Encoding;       // of the C type (wide types)
    const char* Expected;        // "narrow", "wide", "guid" or "none"
    const char* ToSql = nullptr; // the C-to-SQL direction's, when it differs
};

template <typename Face> const char* Kind(const AutoPtr<Face>& in_converter)
{
    if (nullptr == in_converter.Get())
        return "none";
    if (nullptr != dynamic_cast<const DSCharConverter*>(in_converter.Get()))
        return "narrow";
    if (nullptr != dynamic_cast<const DSWCharConverter*>(in_converter.Get()))
        return "wide";
    if (nullptr != dynamic_cast<const VUDGuidBinaryConverter*>(in_converter.Get()))
        return "guid";
    if (nullptr != dynamic_cast<const VUDNumericToFloatingConverter*>(in_converter.Get()))
        return "floating";
    if (nullptr != dynamic_cast<const VUDWholeNumericConverter*>(in_converter.Get()))
        return "whole";
    if (nullptr != dynamic_cast<const VUDLongNumericConverter*>(in_converter.Get()))
        return "long";
    return "other";
}
} // namespace

// The converter each pair gets, in both directions.
TEST_F(ConverterFactories, CustomConverterOfEachPair)
{
    const Pair pairs[] = {
        {SQL_INTEGER, SQL_C_CHAR, ENC_UTF_8, "narrow"},    // integers pass their text
        {SQL_BIGINT, SQL_C_WCHAR, ENC_UTF_16LE, "wide"},   // to UTF-16
        {SQL_SMALLINT, SQL_C_WCHAR, ENC_UTF_16BE, "wide"}, // either byte order
        {SQL_DOUBLE, SQL_C_WCHAR, ENC_UTF_32LE, "wide"},   // and UTF-32
        {SQL_REAL, SQL_C_WCHAR, ENC_UTF_32BE, "wide"},
        {SQL_NUMERIC, SQL_C_WCHAR, ENC_UTF_8, "narrow"}, // a wide type in an 8-bit encoding
        {SQL_DECIMAL, SQL_C_WCHAR, ENC_ISO_8859_2, "narrow"},
        {SQL_TYPE_DATE, SQL_C_CHAR, ENC_UTF_8, "narrow"}, // date-time types
        {SQL_TYPE_TIME, SQL_C_CHAR, ENC_UTF_8, "narrow"},
        {SQL_TYPE_TIMESTAMP, SQL_C_WCHAR, ENC_UTF_16LE, "wide"},
        {SQL_INTERVAL_DAY_TO_SECOND, SQL_C_CHAR, ENC_UTF_8, "narrow"}, // the one interval kept as text
        {SQL_INTERVAL_YEAR, SQL_C_CHAR, ENC_UTF_8, "none"},            // not the others
        {SQL_INTEGER, SQL_C_SLONG, ENC_UTF_8, "none"},                 // typed targets: the tables
        {SQL_TYPE_TIMESTAMP, SQL_C_TYPE_TIMESTAMP, ENC_UTF_8, "none"},
        {SQL_DOUBLE, SQL_C_BINARY, ENC_UTF_8, "none"},
        {SQL_GUID, SQL_C_BINARY, ENC_UTF_8, "guid"}, // a GUID's image
        {SQL_GUID, SQL_C_CHAR, ENC_UTF_8, "narrow",
         "none"}, // its text as the server sent it; a parameter's: the tables
        {SQL_GUID, SQL_C_WCHAR, ENC_UTF_16LE, "wide", "none"},
        {SQL_GUID, SQL_C_GUID, ENC_UTF_8, "none"},
        {SQL_BIT, SQL_C_CHAR, ENC_UTF_8, "none"},     // BIT is no number here
        {SQL_VARCHAR, SQL_C_CHAR, ENC_UTF_8, "none"}, // character data: the tables
        {SQL_VARBINARY, SQL_C_BINARY, ENC_UTF_8, "none"},
        // Exact numbers into the floating C types: NaN, infinities; the floating C types as parameters: whole.
        {SQL_NUMERIC, SQL_C_DOUBLE, ENC_UTF_8, "floating", "whole"},
        {SQL_DECIMAL, SQL_C_FLOAT, ENC_UTF_8, "floating", "whole"},
        // Texts longer than the exact value holds, into the exact C types and BINARY; the numeric structure and the
        // integers as parameters: whole.
        {SQL_NUMERIC, SQL_C_NUMERIC, ENC_UTF_8, "long", "whole"},
        {SQL_DECIMAL, SQL_C_SLONG, ENC_UTF_8, "long", "whole"},
        {SQL_NUMERIC, SQL_C_UBIGINT, ENC_UTF_8, "long", "whole"},
        {SQL_DECIMAL, SQL_C_STINYINT, ENC_UTF_8, "long", "whole"},
        {SQL_NUMERIC, SQL_C_BIT, ENC_UTF_8, "long", "none"},
        {SQL_NUMERIC, SQL_C_BINARY, ENC_UTF_8, "long", "none"},
        {SQL_NUMERIC, SQL_C_INTERVAL_DAY, ENC_UTF_8, "long", "none"},
        {SQL_DECIMAL, SQL_C_INTERVAL_HOUR_TO_SECOND, ENC_UTF_8, "long", "none"},
        {SQL_NUMERIC, SQL_C_DEFAULT, ENC_UTF_8, "narrow", "none"}, // the default, SQL_C_CHAR: the text as it is
        {SQL_DECIMAL, SQL_C_DEFAULT, ENC_UTF_8, "narrow", "none"},
        {SQL_INTEGER, SQL_C_DEFAULT, ENC_UTF_8, "none"}, // other defaults are no text: the tables
        {SQL_DOUBLE, SQL_C_FLOAT, ENC_UTF_8, "none"},    // the floating SQL types hold them themselves
    };
    VUDSqlDataFactory dataFactory;
    VUDSqlConverterFactory factory;
    for (const Pair& p : pairs)
    {
        SCOPED_TRACE(std::to_string(p.SqlType) + " / " + std::to_string(p.CType) + " enc " +
                     std::to_string(p.Encoding));
        AutoPtr<SqlTypeMetadata> metadata = Metadata(p.SqlType);
        AutoPtr<SqlData> value = dataFactory.CreateNewCustomSqlData(*metadata);
        std::unique_ptr<SqlData> standard;
        if (nullptr == value.Get())
            standard = std::make_unique<SqlVarLengthOwnedType>(*metadata);
        SqlData& sql = value.Get() != nullptr ? *value : *standard;
        SqlCData c(m_cFactory, p.CType);
        c.GetMetadata()->SetEncoding(p.Encoding);
        EXPECT_STREQ(p.Expected, Kind(factory.CreateNewCustomSqlToCConverter(sql, c, nullptr))) << "SQL to C";
        EXPECT_STREQ(p.ToSql ? p.ToSql : p.Expected, Kind(factory.CreateNewCustomCToSqlConverter(c, sql, nullptr)))
            << "C to SQL";
    }
}

// A number held by a standard holder (not text-backed) has no text to pass on: the tables convert it.
TEST_F(ConverterFactories, StandardHoldersGoToTheTables)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_INTEGER);
    SqlVarLengthOwnedType standard(*metadata);
    SqlCData c(m_cFactory, SQL_C_CHAR);
    VUDSqlConverterFactory factory;
    EXPECT_STREQ("none", Kind(factory.CreateNewCustomSqlToCConverter(standard, c, nullptr)));
}

// A cell into SQL_C_CHAR through the chosen converter: the text as the server sent it, never parsed.
TEST_F(ConverterFactories, PassThroughCopiesWithoutParsing)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_INTEGER);
    VUDSqlDataFactory dataFactory;
    AutoPtr<SqlData> value = dataFactory.CreateNewCustomSqlData(*metadata);
    DSCharBaseDataType& holder = dynamic_cast<DSCharBaseDataType&>(*value);
    holder.AttachCharBuffer("0042", 4);
    char buffer[8] = {};
    SqlCData c(m_cFactory, SQL_C_CHAR);
    c.GetMetadata()->SetOctetLength(sizeof(buffer));
    c.SetBuffer(buffer);
    VUDSqlConverterFactory factory;
    AutoPtr<ISqlToCConverter> converter = factory.CreateNewCustomSqlToCConverter(*value, c, nullptr);
    ASSERT_NE(nullptr, converter.Get());
    std::unique_ptr<ConversionResult> result(converter->Convert(*value, c));
    EXPECT_EQ(nullptr, result);
    EXPECT_STREQ("0042", buffer);
    EXPECT_FALSE(holder.IsValueAccessed()) << "copied unparsed";
    EXPECT_EQ(42, *reinterpret_cast<int*>(value->GetBuffer())) << "parsed on the typed read";
}

// NaN and the infinities of a numeric text into C DOUBLE and C FLOAT, in the server's spellings only: each floating
// value stored without a result; a number through the tables; any other spelling the typed read's error.
TEST_F(ConverterFactories, NumericSpecialTextsToFloating)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        short sqlType, cType;
        const char* text; // null: a NULL value
        double value;     // the value stored (as a float for C FLOAT)
        const char* error;
    } const cases[] = {
        {SQL_NUMERIC, SQL_C_DOUBLE, "NaN", NAN, ""},
        {SQL_NUMERIC, SQL_C_DOUBLE, "Infinity", inf, ""},
        {SQL_NUMERIC, SQL_C_DOUBLE, "-Infinity", -inf, ""},
        {SQL_DECIMAL, SQL_C_FLOAT, "NaN", NAN, ""},
        {SQL_NUMERIC, SQL_C_FLOAT, "Infinity", inf, ""},
        {SQL_NUMERIC, SQL_C_FLOAT, "-Infinity", -inf, ""},
        {SQL_NUMERIC, SQL_C_DOUBLE, "-12.5", -12.5, ""},                // a number: the tables
        {SQL_NUMERIC, SQL_C_DOUBLE, "nan", 0, "TDWNumericStringError"}, // not the server's spelling
        {SQL_NUMERIC, SQL_C_FLOAT, "infinity", 0, "TDWNumericStringError"},
        {SQL_NUMERIC, SQL_C_DOUBLE, "Infinity ", 0, "TDWNumericStringError"}, // the exact text only
        {SQL_NUMERIC, SQL_C_DOUBLE, nullptr, 0, ""},
    };
    VUDSqlDataFactory dataFactory;
    VUDSqlConverterFactory factory;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text ? c.text : "NULL") + " to " + std::to_string(c.cType));
        AutoPtr<SqlTypeMetadata> metadata = Metadata(c.sqlType);
        AutoPtr<SqlData> value = dataFactory.CreateNewCustomSqlData(*metadata);
        const std::string text = c.text ? c.text : "";
        std::unique_ptr<char[]> bytes = ExactCopy(text);
        if (c.text)
            dynamic_cast<DSCharBaseDataType&>(*value).AttachCharBuffer(bytes.get(), std::uint32_t(text.size()));
        else
            value->SetNull(true);
        unsigned char buffer[8];
        std::memset(buffer, 0xEE, sizeof buffer);
        SqlCData target(m_cFactory, c.cType);
        target.SetBuffer(buffer);
        AutoPtr<ISqlToCConverter> converter = factory.CreateNewCustomSqlToCConverter(*value, target, nullptr);
        ASSERT_STREQ("floating", Kind(converter));
        std::unique_ptr<ConversionResult> result;
        EXPECT_EQ(c.error, ErrorOf([&] { result.reset(converter->Convert(*value, target)); }));
        EXPECT_EQ(nullptr, result);
        if (*c.error)
            continue;
        EXPECT_EQ(c.text == nullptr, target.IsNull());
        if (c.text == nullptr)
            continue;
        double stored = 0;
        if (SQL_C_DOUBLE == c.cType)
            std::memcpy(&stored, buffer, sizeof stored);
        else
        {
            float single = 0;
            std::memcpy(&single, buffer, sizeof single);
            stored = single;
            EXPECT_EQ(0xEE, buffer[4]) << "four bytes written";
        }
        EXPECT_EQ(SQL_C_DOUBLE == c.cType ? 8 : 4, target.GetLength());
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(stored)) << stored;
        else
            EXPECT_EQ(c.value, stored);
    }
}

// C DOUBLE and C FLOAT parameters into a numeric holder: NaN and the infinities become the server's words as the
// holder's text, carried by its typed value; a number is its shortest decimal whatever the declared scale, also right
// after a special value.
TEST_F(ConverterFactories, FloatingSpecialValuesToNumericText)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        short cType;
        double value; // as a float for C FLOAT
        bool null;
        const char* text; // the holder's text afterwards (a number as written, not at the declared scale of 3)
    } const sequence[] = {
        {SQL_C_DOUBLE, inf, false, "Infinity"},   {SQL_C_DOUBLE, 2.5, false, "2.5"}, // a number after a special value
        {SQL_C_DOUBLE, -inf, false, "-Infinity"}, {SQL_C_DOUBLE, NAN, false, "NaN"}, // a special value after another
        {SQL_C_DOUBLE, -0.125, false, "-0.125"},  {SQL_C_DOUBLE, 0, true, ""},       // NULL
        {SQL_C_FLOAT, NAN, false, "NaN"},         {SQL_C_FLOAT, 1.5, false, "1.5"},
        {SQL_C_FLOAT, -inf, false, "-Infinity"},  {SQL_C_FLOAT, inf, false, "Infinity"},
    };
    VUDSqlConverterFactory factory;
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_NUMERIC);
    metadata->SetPrecision(38);
    metadata->SetScale(3);
    for (const short cType : {SQL_C_DOUBLE, SQL_C_FLOAT})
    {
        VUDCharExactNumericType holder(*metadata);
        SqlCData source(m_cFactory, cType);
        AutoPtr<ICToSqlConverter> converter = factory.CreateNewCustomCToSqlConverter(source, holder, nullptr);
        ASSERT_STREQ("whole", Kind(converter));
        for (const Case& c : sequence)
        {
            if (c.cType != cType)
                continue;
            SCOPED_TRACE(std::to_string(c.value) + " as " + std::to_string(cType));
            unsigned char bytes[8];
            const float single = static_cast<float>(c.value);
            std::memcpy(bytes, SQL_C_DOUBLE == cType ? static_cast<const void*>(&c.value) : &single,
                        SQL_C_DOUBLE == cType ? sizeof c.value : sizeof single);
            source.SetBuffer(bytes);
            source.SetDataLength(SQL_C_DOUBLE == cType ? 8 : 4);
            source.SetNull(c.null);
            std::unique_ptr<ConversionResult> result(converter->Convert(source, holder));
            EXPECT_EQ(nullptr, result);
            EXPECT_EQ(c.null, holder.IsNull());
            if (c.null)
                continue;
            holder.RefreshCharBuffer();
            EXPECT_EQ(c.text, std::string(holder.GetCharBuffer(), holder.GetCharBufferLength()));
            // A value sent at execution travels as the bytes of its typed value (the ODBC layer keeps the converted
            // value) into the holder the driver reads: the same text, a special value's word too.
            VUDCharExactNumericType copy(*metadata);
            std::memcpy(copy.GetBuffer(), holder.GetBuffer(), holder.GetLength());
            copy.RefreshCharBuffer();
            EXPECT_EQ(c.text, std::string(copy.GetCharBuffer(), copy.GetCharBufferLength()));
        }
    }
}

namespace
{
const unsigned char GUID_IMAGE[16] = {0x78, 0x56, 0x34, 0x12, 0xbc, 0x9a, 0xf0, 0xde,
                                      0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
} // namespace

TEST_F(ConverterFactories, GuidToBinary)
{
    struct Case
    {
        std::int64_t Bytes;
        bool OutOfRange; // 22003, nothing written
    } const cases[] = {
        {16, false}, // exactly the image
        {64, false}, // room to spare: 16 bytes written
        {15, true},  // one short
        {0, true},   // none
    };
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_GUID);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Bytes);
        DSCharGuidType value(*metadata);
        value.AttachCharBuffer("12345678-9abc-def0-0123-456789abcdef", 36);
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[c.Bytes + 1]);
        std::memset(buffer.get(), 0xEE, static_cast<std::size_t>(c.Bytes) + 1);
        SqlCData target(m_cFactory, SQL_C_BINARY);
        target.SetBuffer(buffer.get());
        VUDGuidBinaryConverter converter(c.Bytes);
        std::unique_ptr<ConversionResult> result(converter.Convert(value, target));
        EXPECT_EQ(16, target.GetLength());
        if (c.OutOfRange)
        {
            ASSERT_NE(nullptr, result);
            EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
            EXPECT_EQ(CONV_OVERFLOW_UNKNOWN, result->GetOverflowSpecifier());
            EXPECT_EQ(0xEE, buffer[0]) << "nothing written";
        }
        else
        {
            EXPECT_EQ(nullptr, result);
            EXPECT_EQ(0, std::memcmp(GUID_IMAGE, buffer.get(), 16));
            EXPECT_EQ(0xEE, buffer[16]);
        }
    }
}

TEST_F(ConverterFactories, BinaryToGuid)
{
    struct Case
    {
        std::int64_t Length;
        bool OutOfRange;
    } const cases[] = {
        {16, false}, // exactly 16 bytes
        {15, true},  // shorter
        {17, true},  // longer
    };
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_GUID);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Length);
        unsigned char bytes[17] = {};
        std::memcpy(bytes, GUID_IMAGE, 16);
        SqlCData source(m_cFactory, SQL_C_BINARY);
        source.SetBuffer(bytes);
        source.SetDataLength(c.Length);
        DSCharGuidType value(*metadata);
        VUDGuidBinaryConverter converter(16);
        std::unique_ptr<ConversionResult> result(converter.Convert(source, value));
        if (c.OutOfRange)
        {
            ASSERT_NE(nullptr, result);
            EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
            continue;
        }
        ASSERT_EQ(nullptr, result);
        const TDWGuid guid = *reinterpret_cast<TDWGuid*>(value.GetBuffer());
        EXPECT_TRUE(guid.Valid);
        EXPECT_EQ(TDWGuid("12345678-9abc-def0-0123-456789abcdef", true), guid);
        value.RefreshCharBuffer();
        EXPECT_EQ("12345678-9ABC-DEF0-0123-456789ABCDEF",
                  std::string(value.GetCharBuffer(), value.GetCharBufferLength()));
    }
}

TEST_F(ConverterFactories, NullGuidsBothWays)
{
    AutoPtr<SqlTypeMetadata> metadata = Metadata(SQL_GUID);
    DSCharGuidType value(*metadata);
    value.SetNull(true);
    SqlCData target(m_cFactory, SQL_C_BINARY);
    VUDGuidBinaryConverter converter(4);
    EXPECT_EQ(nullptr, std::unique_ptr<ConversionResult>(converter.Convert(value, target)));
    EXPECT_TRUE(target.IsNull());
    DSCharGuidType back(*metadata);
    EXPECT_EQ(nullptr, std::unique_ptr<ConversionResult>(converter.Convert(target, back)));
    EXPECT_TRUE(back.IsNull());
}
} // namespace text_backed_test
