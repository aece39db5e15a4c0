// The store of pre-converted data-at-execution values: which parameters get a queue, the serialised form of values
// added whole and in pieces, reading and skipping in set order, the warnings kept with their values, and a failed
// read that leaves the queue as it was.
#include "ODBC/QueryManager/PreConvertedPushedParameterData.h"

#include "ODBC/ParamConversionTestSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace PreConvertedParamDataTestSupport
{
class PreConvertedParamDataTest : public ParamConversionTestSupport::WithParameters
{
protected:
    void TearDown() override
    {
        m_values.clear();
        m_metadata.clear();
        ParamConversionTestSupport::WithParameters::TearDown();
    }

    /// A new SQL value of a type, owned by the fixture.
    SqlData& NewValue(short in_sqlType, TDWBufferOwnership in_ownership = TDW_BUFFER_OWNED)
    {
        m_metadata.push_back(DSIConn().GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(in_sqlType));
        m_metadata.back()->SetBufferOwnership(in_ownership);
        m_values.push_back(DSIConn().GetSqlDataFactory()->CreateNewSqlData(*m_metadata.back()));
        return *m_values.back();
    }

    /// A VARCHAR value holding the text.
    SqlData& Text(const std::string& in_text)
    {
        SqlData& value = NewValue(SQL_VARCHAR);
        value.SetLength(static_cast<unsigned int>(in_text.size()));
        std::memcpy(value.GetBuffer(), in_text.data(), in_text.size());
        value.SetNull(false);
        return value;
    }

    /// An INTEGER value.
    SqlData& Integer(std::int32_t in_value)
    {
        SqlData& value = NewValue(SQL_INTEGER);
        std::memcpy(value.GetBuffer(), &in_value, sizeof(in_value));
        value.SetNull(false);
        return value;
    }

    SqlData& Null(short in_sqlType)
    {
        SqlData& value = NewValue(in_sqlType);
        value.SetNull(true);
        return value;
    }

    /// The serialised queue of a parameter as hexadecimal bytes.
    static std::string Serialised(const PreConvertedPushedParameterData& in_store, unsigned short in_param)
    {
        const std::vector<std::uint8_t>& data = in_store.GetContext(in_param).Data;
        return Hex(data.data(), data.size());
    }

    /// The next value read: "default", "NULL", or the bytes in hexadecimal.
    static std::string Next(PreConvertedPushedParameterData& in_store, unsigned short in_param, SqlData& io_value)
    {
        if (!in_store.GetNextConvertedValue(in_param, io_value))
            return "default";
        if (io_value.IsNull())
            return "NULL";
        return Hex(io_value.GetBuffer(), io_value.GetLength());
    }

    std::vector<AutoPtr<SqlTypeMetadata>> m_metadata;
    std::vector<AutoPtr<SqlData>> m_values;
};
} // namespace PreConvertedParamDataTestSupport

using namespace PreConvertedParamDataTestSupport;

namespace
{
// Which input parameters the ODBC layer gathers itself: all but character or binary data sent as character or
// binary SQL types; output parameters never.
TEST_F(PreConvertedParamDataTest, ContextsByParameterKind)
{
    const struct
    {
        short sqlType;
        short cType;
        short paramType;
        bool expected;      // a context
        const char* length; // the context's fixed length: "" unknown, "0" variable
    } params[] = {
        {SQL_WVARCHAR, SQL_C_WCHAR, SQL_PARAM_INPUT, false, ""},       // character both sides: the driver's
        {SQL_INTEGER, SQL_C_CHAR, SQL_PARAM_INPUT, false, ""},         // text to a number: the driver's, as written
        {SQL_INTEGER, SQL_C_DOUBLE, SQL_PARAM_INPUT, true, ""},        // a number to a number: converted whole here
        {SQL_VARBINARY, SQL_C_DEFAULT, SQL_PARAM_INPUT, false, ""},    // C DEFAULT counts as the SQL type's kind
        {SQL_VARCHAR, SQL_C_SLONG, SQL_PARAM_INPUT_OUTPUT, true, "0"}, // a number to text: variable length
        {SQL_INTEGER, SQL_C_SLONG, SQL_PARAM_OUTPUT, false, ""},       // output only: nothing to gather
        {SQL_INTEGER, SQL_C_DEFAULT, SQL_PARAM_INPUT, true, ""},       // C DEFAULT of a number
        {SQL_VARCHAR, SQL_C_BINARY, SQL_PARAM_INPUT, false, ""},       // binary to text: the driver's
    };
    unsigned short p = 0;
    for (const auto& param : params)
    {
        ++p;
        DescribeParam(p, param.sqlType, 0, param.paramType);
        BindParam(p, param.cType);
    }
    PreConvertedPushedParameterData store(*m_statement, p);
    for (unsigned short q = 1; q <= p; ++q)
    {
        ASSERT_EQ(params[q - 1].expected, store.IsPreConvertedPushedParam(q)) << q;
        if (SQL_PARAM_OUTPUT != params[q - 1].paramType)
        {
            EXPECT_EQ(params[q - 1].expected,
                      m_statement->ShouldQELHandlePushedParamsFor(IpdRecord(q).GetMetadata(), ApdRecord(q)))
                << q;
        }
        if (params[q - 1].expected)
        {
            const auto& length = store.GetContext(q).Length;
            EXPECT_EQ(params[q - 1].length, length ? std::to_string(*length) : std::string()) << q;
        }
    }
}

// A value sent in three pieces of 5, 3 and 2 bytes is one entry of 10 bytes.
TEST_F(PreConvertedParamDataTest, PiecesMakeOneEntry)
{
    DescribeParam(1, SQL_VARCHAR, 20);
    BindParam(1, SQL_C_SLONG);
    PreConvertedPushedParameterData store(*m_statement, 1);
    store.AddConvertedValue(1, &Text("abcde"));
    store.AppendDataToPreviouslyAddedConvertedValue(1, Text("fgh"));
    store.AppendDataToPreviouslyAddedConvertedValue(1, Text("ij"));
    EXPECT_EQ("00"
              "0A000000"
              "6162636465666768696A",
              Serialised(store, 1)); // marker 0, length 10, the bytes
    SqlData& out = NewValue(SQL_VARCHAR);
    EXPECT_EQ("6162636465666768696A", Next(store, 1, out));
    EXPECT_EQ(store.GetContext(1).Data.size(), store.GetContext(1).ReadIndex);
}

// INTEGER 7, NULL, 9 over three sets: the fixed length is taken from the first value; read back in order.
TEST_F(PreConvertedParamDataTest, FixedLengthValuesAndNull)
{
    DescribeParam(1, SQL_INTEGER);
    BindParam(1, SQL_C_SBIGINT);
    PreConvertedPushedParameterData store(*m_statement, 1);
    EXPECT_FALSE(store.GetContext(1).Length.has_value());
    store.AddConvertedValue(1, &Integer(7));
    EXPECT_EQ(4u, store.GetContext(1).Length.value());
    store.AddConvertedValue(1, &Null(SQL_INTEGER));
    EXPECT_EQ(5u, store.GetContext(1).LastAddedValueIndex);
    store.AddConvertedValue(1, &Integer(9));
    EXPECT_EQ("0007000000"
              "01"
              "0009000000",
              Serialised(store, 1));
    SqlData& out = NewValue(SQL_INTEGER);
    EXPECT_EQ("07000000", Next(store, 1, out));
    EXPECT_EQ("NULL", Next(store, 1, out));
    EXPECT_EQ("09000000", Next(store, 1, out));
    EXPECT_NE("none", Failure([&] { store.GetNextConvertedValue(1, out); })); // nothing left
}

// SQL_DEFAULT_PARAM is marker 2 and reads as false; skipping moves past one entry of each kind.
TEST_F(PreConvertedParamDataTest, DefaultEntriesAndSkipping)
{
    DescribeParam(1, SQL_VARCHAR, 20);
    BindParam(1, SQL_C_DOUBLE);
    PreConvertedPushedParameterData store(*m_statement, 1);
    store.AddConvertedValue(1, nullptr);
    store.AddConvertedValue(1, &Text("xyz"));
    store.AddConvertedValue(1, &Null(SQL_VARCHAR));
    store.AddConvertedValue(1, nullptr);
    store.AddConvertedValue(1, &Text("last"));
    EXPECT_EQ("02"
              "0003000000"
              "78797A"
              "01"
              "02"
              "0004000000"
              "6C617374",
              Serialised(store, 1));
    SqlData& out = NewValue(SQL_VARCHAR);
    EXPECT_EQ("default", Next(store, 1, out));
    store.SkipNextConvertedValue(1); // past the length prefix and the bytes
    EXPECT_EQ(9u, store.GetContext(1).ReadIndex);
    store.SkipNextConvertedValue(1); // NULL: one byte
    store.SkipNextConvertedValue(1); // default: one byte
    EXPECT_EQ(11u, store.GetContext(1).ReadIndex);
    EXPECT_EQ("6C617374", Next(store, 1, out));
}

// The warning of a value's conversion stays with that value until the execution reads it (as a bound value's comes
// with its execution): read out with it, dropped with a skipped value, kept by a failed read. Once a value put at
// execution answered its warning at SQLPutData and the execution said SQL_SUCCESS.
TEST_F(PreConvertedParamDataTest, WarningsLeaveWithTheirValues)
{
    DescribeParam(1, SQL_VARCHAR, 20);
    BindParam(1, SQL_C_TYPE_TIMESTAMP);
    PreConvertedPushedParameterData store(*m_statement, 1);
    const auto warning = [](const ConversionResult& in_result)
    { return std::unique_ptr<ConversionResult>(in_result.Clone()); };
    store.AddConvertedValue(1, &Text("a"), warning(ConversionResult::MAKE_STRING_TRUNCATION()));
    store.AddConvertedValue(1, &Text("b"));
    store.AddConvertedValue(1, &Text("c"),
                            warning(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTIONAL_ROUNDED_UP)));
    store.AddConvertedValue(1, &Text("d"), warning(ConversionResult::MAKE_STRING_TRUNCATION()));
    EXPECT_EQ(3u, store.GetWarningCount(1));

    SqlData& out = NewValue(SQL_VARCHAR);
    std::unique_ptr<ConversionResult> taken;
    ASSERT_TRUE(store.GetNextConvertedValue(1, out, &taken));
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ(CONV_STRING_TRUNCATION, taken->GetConversionState());
    ASSERT_TRUE(store.GetNextConvertedValue(1, out, &taken));
    EXPECT_EQ(nullptr, taken) << "b had none";
    store.SkipNextConvertedValue(1); // c, and its warning with it
    EXPECT_EQ(1u, store.GetWarningCount(1));
    SqlData& attached = NewValue(SQL_VARCHAR, TDW_BUFFER_ATTACHED); // refuses SetLength
    EXPECT_NE("none", Failure([&] { store.GetNextConvertedValue(1, attached, &taken); }));
    EXPECT_EQ(1u, store.GetWarningCount(1)) << "kept by the failed read";
    ASSERT_TRUE(store.GetNextConvertedValue(1, out, &taken));
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ("64", Hex(out.GetBuffer(), out.GetLength()));
    EXPECT_EQ(0u, store.GetWarningCount(1));
}

// A read that fails (the target cannot take the length) restores the read position: the entry is still there.
TEST_F(PreConvertedParamDataTest, FailedReadRestoresIndex)
{
    DescribeParam(1, SQL_VARCHAR, 20);
    BindParam(1, SQL_C_SLONG);
    PreConvertedPushedParameterData store(*m_statement, 1);
    store.AddConvertedValue(1, &Text("12"));
    store.AddConvertedValue(1, &Text("345"));
    SqlData& attached = NewValue(SQL_VARCHAR, TDW_BUFFER_ATTACHED); // refuses SetLength
    EXPECT_NE("none", Failure([&] { store.GetNextConvertedValue(1, attached); }));
    EXPECT_EQ(0u, store.GetContext(1).ReadIndex);
    SqlData& out = NewValue(SQL_VARCHAR);
    EXPECT_EQ("3132", Next(store, 1, out));
    EXPECT_NE("none", Failure([&] { store.GetNextConvertedValue(1, attached); }));
    EXPECT_EQ(7u, store.GetContext(1).ReadIndex);
    store.SkipNextConvertedValue(1); // the failed set's entry is still there to skip
    EXPECT_EQ(store.GetContext(1).Data.size(), store.GetContext(1).ReadIndex);
}
} // namespace
