// The default bulk converter factory of a connection: the SQL type decides the part that answers, the cells that
// answer, and a type outside a part's range is refused.
#include "BulkCellLists.h"
#include "DSI/DSIMultiPartDefaultSqlToCBulkConverterFactory.h"
#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"
#include "TestDataStore.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TypeConversionInfo.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include "TypedDataWrapper/BulkSegmentRunner.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <set>
#include <string>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
/// A part that records the SQL types it is asked for.
class RecordingPart : public ISqlToCBulkConverterFactory
{
public:
    explicit RecordingPart(std::vector<int>& io_calls) : m_calls(io_calls) {}
    AutoPtr<ISqlToCBulkConverter> Create(const SqlTypeMetadata& in_source, const SqlCTypeMetadata&,
                                         IWarningListener&) override
    {
        m_calls.push_back(in_source.GetTDWType());
        return AutoPtr<ISqlToCBulkConverter>();
    }

private:
    std::vector<int>& m_calls;
};

std::vector<int> g_firstPartCalls;
std::vector<int> g_secondPartCalls;

struct RecordingGenerator
{
    static AutoPtr<ISqlToCBulkConverterFactory> CreateFirstPart(IConnection&)
    {
        return AutoPtr<ISqlToCBulkConverterFactory>(new RecordingPart(g_firstPartCalls));
    }
    static AutoPtr<ISqlToCBulkConverterFactory> CreateSecondPart(IConnection&)
    {
        return AutoPtr<ISqlToCBulkConverterFactory>(new RecordingPart(g_secondPartCalls));
    }
};

class DefaultBulkFactoryTest : public DataStoreTest
{
protected:
    AutoPtr<SqlTypeMetadata> Sql(short in_sqlType, bool in_isUnsigned = false)
    {
        return m_connection->GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
    }
    AutoPtr<SqlCTypeMetadata> C(short in_cType)
    {
        return m_connection->GetSqlCTypeMetadataFactory()->CreateNewSqlCTypeMetadata(in_cType);
    }
    RecordingWarningListener m_listener;
};

TEST_F(DefaultBulkFactoryTest, SqlFloatGoesToTheFirstPartAndSqlDoubleToTheSecond)
{
    g_firstPartCalls.clear();
    g_secondPartCalls.clear();
    DSIMultiPartDefaultSqlToCBulkConverterFactory<RecordingGenerator> factory(*m_connection);
    factory.Create(*Sql(6), *C(1), m_listener);   // SQL_FLOAT, type code 60
    factory.Create(*Sql(8), *C(1), m_listener);   // SQL_DOUBLE, type code 61
    factory.Create(*Sql(1), *C(1), m_listener);   // SQL_CHAR, type code 39
    factory.Create(*Sql(-11), *C(1), m_listener); // SQL_GUID, type code 78
    EXPECT_EQ((std::vector<int>{TDW_SQL_FLOAT, TDW_SQL_CHAR}), g_firstPartCalls);
    EXPECT_EQ((std::vector<int>{TDW_SQL_DOUBLE, TDW_SQL_GUID}), g_secondPartCalls);
}

// The connection's default factory answers every cell of the specification's lists that a builder makes and nothing
// else, through the part of each SQL type (C DEFAULT as the SQL type's default C type).
TEST_F(DefaultBulkFactoryTest, EveryBuiltCellAnswersAndNoOtherPair)
{
    ISqlToCBulkConverterFactory* factory = m_connection->GetSqlToCBulkConverterFactory();
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory, m_connection->GetSqlToCBulkConverterFactory());
    // Every cell of the character, BIT and binary rows (245), of the exact-numeric and integer rows (307), of the REAL,
    // FLOAT and DOUBLE rows (93), of the date, time and timestamp rows (16), of the GUID row (4), and their C DEFAULT
    // (27 rows).
    EXPECT_EQ(692, CheckBulkTableAnswers(*factory, *m_connection, "default", TDW_SQL_CHAR, TDW_LAST_SQL_TYPE));
}

TEST_F(DefaultBulkFactoryTest, APartRefusesTypesOutsideItsRange)
{
    AutoPtr<ISqlToCBulkConverterFactory> first =
        InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(*m_connection);
    AutoPtr<ISqlToCBulkConverterFactory> second =
        InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(*m_connection);
    try
    {
        second->Create(*Sql(6), *C(1), m_listener);
        FAIL() << "SQL_FLOAT accepted by the second part";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("sourceType >= StartSqlType")) << e.what();
    }
    EXPECT_THROW(first->Create(*Sql(8), *C(1), m_listener), std::runtime_error);
    EXPECT_TRUE(first->Create(*Sql(6), *C(91), m_listener).IsNull()); // SQL_C_TYPE_DATE: no cell of the row
}

/// One native value converted by the default cell of the pair, the binding's octet length and Convert's buffer length
/// given apart: the bytes written (up to the first NUL for text), the row's length word and its results.
struct NativeRow
{
    std::string text;
    long length;
    std::string posts;
};

NativeRow ConvertNative(ISqlToCBulkConverter& io_converter, const std::string& in_value, long in_bufferLength)
{
    std::int64_t sourceLength = static_cast<std::int64_t>(in_value.size());
    FixedRowSizeColumnSegment segment{};
    segment.kind = COLUMN_SEGMENT_FIXED_ROW_SIZE;
    segment.rowCount = 1;
    segment.data = in_value.data();
    segment.dataStride = static_cast<std::int64_t>(in_value.size());
    segment.lengths = &sourceLength;
    segment.lengthStride = sizeof(std::int64_t);
    char buffer[128];
    std::memset(buffer, 0, sizeof buffer);
    long length = -777;
    unsigned long row = 1;
    RecordingBulkListener listener(row);
    io_converter.Convert(segment, buffer, in_bufferLength, sizeof buffer, &length, sizeof(long), listener);
    return {std::string(buffer, sizeof buffer), length, listener.PostsOf(1)};
}

template <typename T> std::string Native(const T& in_value)
{
    return std::string(reinterpret_cast<const char*>(&in_value), sizeof in_value);
}

// The default cells read native values: the smallest SBIGINT with an ordinary length is a value (only the length
// marks NULL); an integer's text takes the binding's octet length captured at build time, whatever buffer length
// Convert is given, while the exact value's text takes the buffer length Convert presets.
TEST_F(DefaultBulkFactoryTest, NativeCellsAndTheirTwoCapacities)
{
    ISqlToCBulkConverterFactory& factory = *m_connection->GetSqlToCBulkConverterFactory();
    const auto make = [&](short in_sqlType, bool in_unsigned, short in_cType, long in_octetLength)
    {
        AutoPtr<SqlCTypeMetadata> cType = C(in_cType);
        cType->SetOctetLength(in_octetLength);
        return factory.Create(*Sql(in_sqlType, in_unsigned), *cType, m_listener);
    };

    const NativeRow smallest =
        ConvertNative(*make(SQL_BIGINT, false, SQL_C_SBIGINT, 8), Native<std::int64_t>(INT64_MIN), 8);
    EXPECT_EQ(Native<std::int64_t>(INT64_MIN), smallest.text.substr(0, 8));
    EXPECT_EQ(8, smallest.length);
    EXPECT_EQ("", smallest.posts);

    AutoPtr<ISqlToCBulkConverter> tinyText = make(SQL_TINYINT, false, SQL_C_CHAR, 5);
    const NativeRow fits = ConvertNative(*tinyText, Native<signed char>(-128), 2);
    EXPECT_EQ("-128", std::string(fits.text.c_str()));
    EXPECT_EQ(4, fits.length);
    EXPECT_EQ("", fits.posts);
    const NativeRow refused = ConvertNative(*make(SQL_TINYINT, false, SQL_C_CHAR, 4), Native<signed char>(-128), 64);
    EXPECT_EQ(4, refused.length);
    EXPECT_EQ("22003 invalid", refused.posts);

    const TDWExactNumericType value("12.5", 4, true);
    const NativeRow exactText = ConvertNative(*make(SQL_NUMERIC, false, SQL_C_CHAR, 3), Native(value), 64);
    EXPECT_EQ("12.5", std::string(exactText.text.c_str()));
    EXPECT_EQ(4, exactText.length);
    const NativeRow exactCut = ConvertNative(*make(SQL_NUMERIC, false, SQL_C_CHAR, 64), Native(value), 3);
    EXPECT_EQ("12", std::string(exactCut.text.c_str()));
    EXPECT_EQ("01004", exactCut.posts);
    EXPECT_EQ("22003 invalid", ConvertNative(*make(SQL_NUMERIC, false, SQL_C_CHAR, 64), Native(value), 2).posts);
}

// The text cells of NUMERIC and DECIMAL read the connection's keep-leading-zero and truncate-zero options when they
// are built: a later change reaches only converters built after it. A connection without the properties refuses to
// build them ("DSIConnPropNotFound"); the cells that read no option build.
TEST_F(DefaultBulkFactoryTest, ExactTextCellsReadTheirOptionsWhenBuilt)
{
    ISqlToCBulkConverterFactory& factory = *m_connection->GetSqlToCBulkConverterFactory();
    const TDWExactNumericType half("0.5", 3, true);
    const TDWExactNumericType zero("0.00", 4, true);
    for (short cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        m_connection->SetProperty(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
        m_connection->SetProperty(DSI_CONN_TRUNCATE_NUMSTRING_ZERO,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(0)));
        AutoPtr<SqlCTypeMetadata> binding = C(cType);
        binding->SetOctetLength(64);
        binding->SetEncoding(ENC_UTF_16LE);
        AutoPtr<ISqlToCBulkConverter> before = factory.Create(*Sql(SQL_NUMERIC), *binding, m_listener);
        m_connection->SetProperty(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(0)));
        m_connection->SetProperty(DSI_CONN_TRUNCATE_NUMSTRING_ZERO,
                                  AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
        AutoPtr<ISqlToCBulkConverter> after = factory.Create(*Sql(SQL_DECIMAL), *binding, m_listener);
        const auto text = [cType](const NativeRow& in_row)
        {
            std::string narrow;
            for (std::size_t i = 0; i < in_row.text.size() && '\0' != in_row.text[i]; i += SQL_C_WCHAR == cType ? 2 : 1)
                narrow.push_back(in_row.text[i]);
            return narrow;
        };
        EXPECT_EQ("0.5", text(ConvertNative(*before, Native(half), 64))) << cType;
        EXPECT_EQ("0.00", text(ConvertNative(*before, Native(zero), 64))) << cType;
        EXPECT_EQ(".5", text(ConvertNative(*after, Native(half), 64))) << cType;
        EXPECT_EQ("0", text(ConvertNative(*after, Native(zero), 64))) << cType;
    }

    TestConnection bare(m_environment.Get(), false);
    AutoPtr<ISqlToCBulkConverterFactory> first = InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(bare);
    for (short cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        EXPECT_EQ("DSIConnPropNotFound|DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO",
                  KeyAndParams([&] { first->Create(*Sql(SQL_NUMERIC), *C(cType), m_listener); }))
            << cType;
    }
    EXPECT_FALSE(first->Create(*Sql(SQL_NUMERIC), *C(SQL_C_SLONG), m_listener).IsNull());
    EXPECT_FALSE(first->Create(*Sql(SQL_INTEGER), *C(SQL_C_CHAR), m_listener).IsNull());
}
} // namespace
