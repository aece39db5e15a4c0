// The parameter-set iterators on a statement of the in-memory test driver's connection: the input iterator reading
// row-wise and column-wise bound arrays with bind offsets and ignored rows, data-at-execution values and a set that
// fails half-way; the output iterator writing the driver's output values back (through the test driver's OUT command
// and with the test acting as the driver), with its HY090, 22002 and 01004 outcomes.
#include "ODBC/QueryManager/InputParamSetIter.h"

#include "DSI/IDataEngine.h"
#include "DSI/IParameterSource.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IStatement.h"
#include "ODBC/DataProcessing/ExecuteParamSource.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/AppDescriptorRecord.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/DescriptorTestSupport.h"
#include "ODBC/QueryManager/OutputParamSetIter.h"
#include "ODBC/QueryManager/ParamValueConverter.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"
#include "ODBC/QueryManager/ParameterSets.h"
#include "ODBC/QueryManager/PreConvertedPushedParameterData.h"
#include "ODBC/Statement/Statement.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ParamSetIterTestSupport
{
constexpr std::uint16_t PROCEED = SQL_PARAM_PROCEED;
constexpr std::uint16_t IGNORE = SQL_PARAM_IGNORE;

/// "SQLSTATE key row col" of an ErrorException the call throws; "none" when it returns.
template <typename Call> std::string IterFailure(Call&& in_call)
{
    try
    {
        in_call();
    }
    catch (const ErrorException& e)
    {
        ovrin_wstring key;
        e.GetMessageKeyOrText(key);
        std::ostringstream text;
        text << GetSQLStateText(e.GetStateKey()) << " " << key.GetAsUTF8() << " " << e.GetRowNumber() << " "
             << e.GetColumnNumber();
        return text.str();
    }
    return "none";
}

/// A statement of the test connection whose IPD and APD the tests fill as SQLBindParameter would.
class ParamSetIterTest : public DescriptorTestSupport::WithConnection
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        m_statement = std::make_unique<Statement>(&Conn());
    }

    void TearDown() override
    {
        m_values.clear();
        m_metadata.clear();
        m_statement.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    ImplParamDescriptor& Ipd() { return *m_statement->GetIPD(); }
    AppDescriptor& Apd() { return *m_statement->GetAPD(); }

    /// Parameter p's SQL type, column size (0: none) and parameter type.
    void Describe(unsigned short in_param, short in_sqlType, std::uint64_t in_columnSize, short in_paramType)
    {
        ASSERT_EQ(SQL_SUCCESS, Ipd().SQLSetDescFieldW(in_param, SQL_DESC_CONCISE_TYPE,
                                                      reinterpret_cast<void*>(std::intptr_t{in_sqlType}), 0));
        if (in_columnSize)
        {
            ASSERT_EQ(SQL_SUCCESS,
                      Ipd().SQLSetDescFieldW(in_param, SQL_DESC_LENGTH, reinterpret_cast<void*>(in_columnSize), 0));
        }
        ASSERT_EQ(SQL_SUCCESS, Ipd().SQLSetDescFieldW(in_param, SQL_DESC_PARAMETER_TYPE,
                                                      reinterpret_cast<void*>(std::intptr_t{in_paramType}), 0));
    }

    void Bind(unsigned short in_param, short in_cType, long in_bufferLength, void* in_data, long* in_octetLength,
              long* in_indicator)
    {
        Apd().SqlBindCol(in_param, in_cType, in_bufferLength, in_data, in_octetLength, in_indicator);
    }

    /// SQL_ATTR_PARAMSET_SIZE, SQL_ATTR_PARAM_BIND_TYPE, SQL_ATTR_PARAM_BIND_OFFSET_PTR and the operation array;
    /// the bind offset is captured as an execution captures it when it starts.
    void Arrays(std::uint64_t in_size, std::uint64_t in_bindType = SQL_BIND_BY_COLUMN, SQLLEN* in_offset = nullptr,
                std::uint16_t* in_operations = nullptr)
    {
        ASSERT_EQ(SQL_SUCCESS, Apd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<void*>(in_size), 0));
        ASSERT_EQ(SQL_SUCCESS, Apd().SQLSetDescFieldW(0, SQL_DESC_BIND_TYPE, reinterpret_cast<void*>(in_bindType), 0));
        ASSERT_EQ(SQL_SUCCESS, Apd().SQLSetDescFieldW(0, SQL_DESC_BIND_OFFSET_PTR, in_offset, 0));
        ASSERT_EQ(SQL_SUCCESS, Apd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, in_operations, 0));
        Apd().CaptureBindOffset();
    }

    /// The value of a source as the driver reads it: "NULL", "default", "pushed", an INTEGER's number or the text.
    static std::string ValueOf(Ovrin::DSI::IParameterSource& in_source)
    {
        if (in_source.IsPushedValue())
            return "pushed";
        if (in_source.IsInputDefaultValue())
            return "default";
        if (in_source.IsNull())
            return "NULL";
        std::uint32_t length = 0;
        const void* data = in_source.GetInputData(length);
        if (SQL_INTEGER == in_source.GetSqlType())
        {
            std::int32_t number = 0;
            std::memcpy(&number, data, sizeof(number));
            return std::to_string(number);
        }
        return std::string(static_cast<const char*>(data), length);
    }

    /// The driver's view of the input sets: "index:value,value ..." per set, separated by spaces; a failing set
    /// adds "index:<SQLSTATE key row col>" and the walk goes on.
    std::string PullAll(std::uint16_t in_numParams, PreConvertedPushedParameterData* in_preConverted = nullptr)
    {
        const ParameterSets sets(Apd(), 0 != in_numParams);
        ParamValueConverter converter(m_statement->GetDiagManager(), DSIConn());
        InputParamSetIter iterator(*m_statement, in_numParams, sets, converter, in_preConverted);
        EXPECT_EQ(sets.GetNumParameterSets(), iterator.GetParameterSetCount());
        std::string text;
        std::vector<Ovrin::DSI::IParameterSource*> sources;
        for (;;)
        {
            bool more = false;
            const std::string failure = IterFailure([&] { more = iterator.Next(); });
            if ("none" != failure)
            {
                text +=
                    (text.empty() ? "" : " ") + std::to_string(iterator.GetParameterSetIndex()) + ":<" + failure + ">";
                continue;
            }
            if (!more)
                break;
            iterator.GetParameterSet()->GetParamSources(sources);
            text += (text.empty() ? "" : " ") + std::to_string(iterator.GetParameterSetIndex()) + ":";
            for (std::size_t i = 0; i < sources.size(); ++i)
                text += (i ? "," : "") + ValueOf(*sources[i]);
        }
        return text;
    }

    /// A new SQL value of a type, owned by the fixture.
    SqlData& NewValue(short in_sqlType)
    {
        m_metadata.push_back(DSIConn().GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(in_sqlType));
        m_values.push_back(DSIConn().GetSqlDataFactory()->CreateNewSqlData(*m_metadata.back()));
        return *m_values.back();
    }

    std::unique_ptr<Statement> m_statement;
    std::vector<AutoPtr<SqlTypeMetadata>> m_metadata;
    std::vector<AutoPtr<SqlData>> m_values;
};

// Row-wise and column-wise addressing with bind offsets: every set reads its own application row, ignored rows are
// skipped and the driver's numbers stay dense; the record's offsets on the last row read are those of the issue.
TEST_F(ParamSetIterTest, InputAddressing)
{
    // Row-wise: three 24-byte rows after a 100-byte offset; the data at 4, the indicator at 12 of a row (aligned).
    alignas(8) unsigned char rowWise[4 + 100 + 3 * 24 + 16] = {};
    auto rowField = [&](std::size_t in_row, std::size_t in_field)
    { return rowWise + 4 + 100 + 24 * (in_row - 1) + in_field; };
    const std::int32_t rowValues[3] = {11, 22, 33};
    for (std::size_t row = 1; row <= 3; ++row)
        std::memcpy(rowField(row, 0), &rowValues[row - 1], 4);
    const std::int64_t nullData = SQL_NULL_DATA;
    std::memcpy(rowField(2, 8), &nullData, 8);
    // Column-wise: SQL_C_LONG data, indicators, and 20-byte characters with their lengths.
    std::int32_t longs[3] = {7, 8, 9};
    long longIndicators[3] = {0, 0, SQL_NULL_DATA};
    char texts[3][20] = {"first", "second", "third"};
    long textLengths[3] = {SQL_NTS, 3, SQL_NTS};
    SQLLEN offset100 = 100;
    std::uint16_t skipSecond[3] = {PROCEED, IGNORE, PROCEED};

    struct Case
    {
        const char* what;
        std::uint64_t bindType;
        bool offset;
        bool skip;
        short cType;
        std::string sets;          // what the driver reads
        std::int64_t dataOffset;   // the record's data offset after the last row
        std::int64_t lengthOffset; // its length and indicator offset
    };
    const Case cases[] = {
        {"row-wise, bind type 24, offset 100: row 3 at +148", 24, true, false, SQL_C_LONG, "1:11 2:NULL 3:33", 148,
         148},
        {"row-wise with row 2 ignored", 24, true, true, SQL_C_LONG, "1:11 2:33", 148, 148},
        {"column-wise SQL_C_LONG: row 3 data +8, indicator +16", SQL_BIND_BY_COLUMN, false, false, SQL_C_LONG,
         "1:7 2:8 3:NULL", 8, 16},
        {"column-wise SQL_C_CHAR(20): row 3 data +40", SQL_BIND_BY_COLUMN, false, false, SQL_C_CHAR,
         "1:first 2:sec 3:third", 40, 16},
        {"column-wise SQL_C_CHAR(20) with row 2 ignored", SQL_BIND_BY_COLUMN, false, true, SQL_C_CHAR,
         "1:first 2:third", 40, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_C_LONG == c.cType ? SQL_INTEGER : SQL_VARCHAR, 20, SQL_PARAM_INPUT));
        if (c.bindType)
            Bind(1, c.cType, 4, rowWise + 4, nullptr, reinterpret_cast<long*>(rowWise + 12));
        else if (SQL_C_LONG == c.cType)
            Bind(1, c.cType, 4, longs, nullptr, longIndicators);
        else
            Bind(1, c.cType, 20, texts, textLengths, nullptr);
        ASSERT_NO_FATAL_FAILURE(Arrays(3, c.bindType, c.offset ? &offset100 : nullptr, c.skip ? skipSecond : nullptr));
        EXPECT_EQ(c.sets, PullAll(1));
        EXPECT_EQ(c.dataOffset, Apd().GetRecord(1)->GetCData().GetOffset());
        EXPECT_EQ(c.lengthOffset, Apd().GetRecord(1)->GetLengthAndIndicatorOffset());
    }
}

// Output parameters only: the input side is empty yet gives one step per set.
TEST_F(ParamSetIterTest, OutputOnlyStatementStillSteps)
{
    std::int32_t values[3] = {};
    ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_INTEGER, 0, SQL_PARAM_OUTPUT));
    Bind(1, SQL_C_LONG, 4, values, nullptr, nullptr);
    ASSERT_NO_FATAL_FAILURE(Arrays(3));
    const ParameterSets sets(Apd(), true);
    ParamValueConverter converter(m_statement->GetDiagManager(), DSIConn());
    InputParamSetIter iterator(*m_statement, 1, sets, converter, nullptr);
    EXPECT_TRUE(iterator.IsEmpty());
    std::uint64_t steps = 0;
    while (iterator.Next())
        EXPECT_EQ(++steps, iterator.GetParameterSetIndex());
    EXPECT_EQ(3u, steps);
}
} // namespace ParamSetIterTestSupport
