// The parameter-set iterators on a statement of the in-memory test driver's connection: the input iterator reading
// row-wise and column-wise bound arrays with bind offsets and ignored rows, data-at-execution values and a set that
// fails half-way; the output iterator writing the driver's output values back (through the test driver's OUT command
// and with the test acting as the driver), with its HY090, 22002 and 01004 outcomes.
#include "ODBC/ErrorTestSupport.h"
#include "ODBC/QueryManager/InputParamSetIter.h"

#include "DSI/IDataEngine.h"
#include "DSI/IParameterSource.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IStatement.h"
#include "ODBC/DataProcessing/ExecuteParamSource.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/DescriptorTestSupport.h"
#include "ODBC/ParameterTestSupport.h"
#include "ODBC/QueryManager/OutputParamSetIter.h"
#include "ODBC/QueryManager/ParamValueConverter.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"
#include "ODBC/QueryManager/PreConvertedPushedParameterData.h"
#include "ODBC/Statement/Statement.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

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
        ParameterTestSupport::Describe(Ipd(), in_param, in_sqlType, in_columnSize, in_paramType);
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
            const std::string failure = ErrorTestSupport::FailureAt([&] { more = iterator.Next(); });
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

// A data-at-execution parameter after a parameter whose conversion fails: the failed set's cached value is dropped,
// so the next set reads its own.
TEST_F(ParamSetIterTest, FailedSetConsumesCachedDataAtExecValue)
{
    char numbers[3][4] = {"1", "x", "3"};
    long numberLengths[3] = {SQL_NTS, SQL_NTS, SQL_NTS};
    std::int32_t pushed[3] = {};
    long pushedLengths[3] = {SQL_DATA_AT_EXEC, SQL_LEN_DATA_AT_EXEC(4), SQL_DATA_AT_EXEC};
    ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_INTEGER, 0, SQL_PARAM_INPUT));
    ASSERT_NO_FATAL_FAILURE(Describe(2, SQL_INTEGER, 0, SQL_PARAM_INPUT));
    Bind(1, SQL_C_CHAR, 4, numbers, numberLengths, nullptr);
    Bind(2, SQL_C_SLONG, 4, pushed, pushedLengths, nullptr);
    ASSERT_NO_FATAL_FAILURE(Arrays(3));
    PreConvertedPushedParameterData store(*m_statement, 2);
    ASSERT_TRUE(store.IsPreConvertedPushedParam(2)); // an INTEGER from a C integer: the ODBC layer converts it
    for (const std::int32_t number : {100, 200, 300})
    {
        SqlData& value = NewValue(SQL_INTEGER);
        std::memcpy(value.GetBuffer(), &number, sizeof(number));
        value.SetNull(false);
        store.AddConvertedValue(2, &value);
    }
    EXPECT_EQ("1:1,100 2:<22018 InvalidCharValForCast 2 1> 3:3,300", PullAll(2, &store));

    // Without cached values the driver receives the value in pieces.
    numbers[1][0] = '2';
    EXPECT_EQ("1:1,pushed 2:2,pushed 3:3,pushed", PullAll(2, nullptr));

    // A cached default-value marker gives the source its default flag.
    PreConvertedPushedParameterData defaults(*m_statement, 2);
    for (int set = 0; set < 3; ++set)
        defaults.AddConvertedValue(2, nullptr);
    EXPECT_EQ("1:1,default 2:2,default 3:3,default", PullAll(2, &defaults));
}

// A parameter without an octet length pointer after a failing one is no data-at-execution value: nothing of its
// (empty) queue is dropped, and the next set reads it as usual.
TEST_F(ParamSetIterTest, FailedSetLeavesParametersWithoutLengthPointerAlone)
{
    char numbers[3][4] = {"1", "x", "3"};
    std::int32_t others[3] = {4, 5, 6};
    long indicators[3] = {0, 0, 0};
    ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_INTEGER, 0, SQL_PARAM_INPUT));
    ASSERT_NO_FATAL_FAILURE(Describe(2, SQL_INTEGER, 0, SQL_PARAM_INPUT));
    Bind(1, SQL_C_CHAR, 4, numbers, nullptr, nullptr);
    Bind(2, SQL_C_SLONG, 4, others, nullptr, indicators);
    ASSERT_NO_FATAL_FAILURE(Arrays(3));
    PreConvertedPushedParameterData store(*m_statement, 2);
    ASSERT_TRUE(store.IsPreConvertedPushedParam(2));
    EXPECT_EQ("1:1,4 2:<22018 InvalidCharValForCast 2 1> 3:3,6", PullAll(2, &store));
}

// An indicator bound without a data pointer while it holds a length or SQL_NTS: HY009 for the set and parameter.
TEST_F(ParamSetIterTest, InputNullDataPointer)
{
    struct Case
    {
        long indicator;
        std::string sets;
    };
    const Case cases[] = {
        {5, "1:<HY009 InvalidNullPointerInputParamConv 1 1>"},       // a length
        {SQL_NTS, "1:<HY009 InvalidNullPointerInputParamConv 1 1>"}, // null-terminated
        {SQL_NULL_DATA, "1:NULL"},                                   // a NULL needs no data
    };
    for (const Case& c : cases)
    {
        long indicator = c.indicator;
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_VARCHAR, 10, SQL_PARAM_INPUT));
        Bind(1, SQL_C_CHAR, 10, nullptr, nullptr, &indicator);
        ASSERT_NO_FATAL_FAILURE(Arrays(1));
        EXPECT_EQ(c.sets, PullAll(1)) << c.indicator;
    }
}

// Output values through the test driver's OUT command: each set's value lands in its own application row (ignored
// rows untouched), truncation is 01004 on the set's application row, and the statuses reach the status array, each
// set whose output was cut SQL_PARAM_SUCCESS_WITH_INFO (once SQL_PARAM_SUCCESS while its record named it).
TEST_F(ParamSetIterTest, OutputThroughTestDriver)
{
    std::int32_t numbers[3] = {-1, -1, -1};
    long numberIndicators[3] = {-9, -9, -9};
    char texts[3][2] = {{'?', '?'}, {'?', '?'}, {'?', '?'}};
    long textLengths[3] = {-9, -9, -9};
    std::uint16_t operations[3] = {PROCEED, IGNORE, PROCEED};
    std::uint16_t statuses[3] = {99, 99, 99};
    ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_INTEGER, 0, SQL_PARAM_OUTPUT));
    ASSERT_NO_FATAL_FAILURE(Describe(2, SQL_VARCHAR, 10, SQL_PARAM_OUTPUT));
    Bind(1, SQL_C_LONG, 4, numbers, nullptr, numberIndicators);
    Bind(2, SQL_C_CHAR, 2, texts, textLengths, textLengths);
    ASSERT_NO_FATAL_FAILURE(Arrays(3, SQL_BIND_BY_COLUMN, nullptr, operations));
    ASSERT_EQ(SQL_SUCCESS, Ipd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, statuses, 0));

    AutoPtr<Ovrin::DSI::IQueryExecutor> executor =
        m_statement->GetOrCreateDataEngine()->Prepare(ovrin_wstring::CreateFromUTF8("OUT ?, ?"), false);
    const ParameterSets sets(Apd(), true);
    ParameterSetStatusSet statusSet(*m_statement, *executor, sets);
    ParamValueConverter converter(m_statement->GetDiagManager(), DSIConn());
    InputParamSetIter input(*m_statement, 2, sets, converter, nullptr);
    OutputParamSetIter output(*m_statement, statusSet, 2);
    EXPECT_FALSE(output.IsEmpty());
    EXPECT_EQ(2u, output.GetParameterSetCount());
    DiagManager& diagnostics = m_statement->GetDiagManager();
    diagnostics.RegisterParameterSetMapper(sets);
    executor->Execute(&diagnostics, &input, &output, &statusSet);
    diagnostics.UnregisterParameterSetMapper(sets);

    EXPECT_EQ(1, numbers[0]); // the value generated for set 1
    EXPECT_EQ(-1, numbers[1]);
    EXPECT_EQ(2, numbers[2]); // set 2 is application row 3
    EXPECT_EQ(-9, numberIndicators[1]);
    EXPECT_EQ(std::string("r"), std::string(texts[0], 1)); // "r1" truncated to one character and its terminator
    EXPECT_EQ('\0', texts[0][1]);
    EXPECT_EQ('?', texts[1][0]);
    EXPECT_EQ(std::string("r"), std::string(texts[2], 1));
    EXPECT_EQ(2, textLengths[0]);
    EXPECT_EQ(-9, textLengths[1]);
    EXPECT_EQ(2, textLengths[2]);
    EXPECT_EQ(SQL_PARAM_SUCCESS_WITH_INFO, statuses[0]);
    EXPECT_EQ(SQL_PARAM_UNUSED, statuses[1]);
    EXPECT_EQ(SQL_PARAM_SUCCESS_WITH_INFO, statuses[2]);
    // One truncation warning per cell, on the application rows 1 and 3, column 2.
    EXPECT_EQ("01004", StateOf(diagnostics, 1));
    EXPECT_EQ("01004", StateOf(diagnostics, 2));
    SQLLEN row = 0;
    SQLINTEGER column = 0;
    ASSERT_EQ(SQL_SUCCESS, diagnostics.SQLGetDiagFieldW(1, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, diagnostics.SQLGetDiagFieldW(1, SQL_DIAG_COLUMN_NUMBER, &column, 0, nullptr));
    EXPECT_EQ(1, row);
    EXPECT_EQ(2, column);
    ASSERT_EQ(SQL_SUCCESS, diagnostics.SQLGetDiagFieldW(2, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr));
    EXPECT_EQ(3, row);
}

// The test plays the driver: the buffer checks (HY090), a NULL without an indicator (22002), an input/output
// parameter the driver never wrote, and a set that fails is marked as an error while the iterator moves on.
TEST_F(ParamSetIterTest, OutputBufferChecks)
{
    struct Case
    {
        const char* what;
        short paramType;
        bool data;           // a data pointer is bound
        bool indicator;      // an indicator pointer is bound
        long indicatorValue; // what the application left in it
        bool driverWrites;   // the driver asks for the output value holder (and writes NULL or 42)
        bool nullOutput;
        std::string failure;  // of the first set
        std::string buffer;   // the application's value and indicator of each row after both sets
        std::string statuses; // of both sets
    };
    const Case cases[] = {
        {"no data pointer, no indicator: HY090", SQL_PARAM_OUTPUT, false, false, 0, true, false,
         "HY090 InvalidStrOrBuffLen 1 1", "-1 none", "5 5"},
        {"no data pointer, indicator not SQL_NULL_DATA: HY090", SQL_PARAM_OUTPUT, false, true, 0, true, false,
         "HY090 InvalidStrOrBuffLen 1 1", "-1 0", "5 5"},
        {"no data pointer, indicator SQL_NULL_DATA: skipped", SQL_PARAM_OUTPUT, false, true, SQL_NULL_DATA, true, false,
         "none", "-1 -1", "0 0"},
        {"NULL without an indicator: 22002", SQL_PARAM_OUTPUT, true, false, 0, true, true,
         "22002 NullIndPtrNotSupplied 1 1", "-1 none", "5 5"},
        {"NULL into the indicator", SQL_PARAM_OUTPUT, true, true, 0, true, true, "none", "-1 -1", "0 0"},
        {"a value and its length", SQL_PARAM_OUTPUT, true, true, 0, true, false, "none", "42 4", "0 0"},
        {"input/output never asked for, no indicator: untouched", SQL_PARAM_INPUT_OUTPUT, true, false, 0, false, false,
         "none", "-1 none", "0 0"},
        {"input/output never asked for, with an indicator: its NULL", SQL_PARAM_INPUT_OUTPUT, true, true, 0, false,
         false, "none", "-1 -1", "0 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::int32_t value[2] = {-1, -1};
        long indicator[2] = {c.indicatorValue, c.indicatorValue};
        ASSERT_NO_FATAL_FAILURE(Describe(1, SQL_INTEGER, 0, c.paramType));
        long* lengthAndIndicator = c.indicator ? indicator : nullptr; // one array for both, as SQLBindParameter
        Bind(1, SQL_C_LONG, 4, c.data ? value : nullptr, lengthAndIndicator, lengthAndIndicator);
        ASSERT_NO_FATAL_FAILURE(Arrays(2));
        std::uint16_t statuses[2] = {};
        ASSERT_EQ(SQL_SUCCESS, Ipd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, statuses, 0));
        AutoPtr<Ovrin::DSI::IQueryExecutor> executor =
            m_statement->GetOrCreateDataEngine()->Prepare(ovrin_wstring::CreateFromUTF8("OUT ?"), false);
        const ParameterSets sets(Apd(), true);
        ParameterSetStatusSet statusSet(*m_statement, *executor, sets);
        OutputParamSetIter output(*m_statement, statusSet, 1);
        std::vector<Ovrin::DSI::IParameterSource*> sources;
        std::vector<std::string> failures;
        ASSERT_TRUE(output.Next());
        for (std::uint64_t set = 1; set <= 2; ++set)
        {
            EXPECT_EQ(set, output.GetParameterSetIndex());
            output.GetParameterSet()->GetParamSources(sources);
            ASSERT_EQ(1u, sources.size());
            if (c.driverWrites)
            {
                SqlData* holder = sources[0]->GetSqlDataForOutput();
                const std::int32_t answer = 42;
                std::memcpy(holder->GetBuffer(), &answer, sizeof(answer));
                holder->SetNull(c.nullOutput);
            }
            statusSet.SetStatus(set, Ovrin::DSI::DSI_PARAMSET_SUCCESS);
            bool more = false;
            failures.push_back(ErrorTestSupport::FailureAt([&] { more = output.Next(); }));
            if ("none" == failures.back())
            {
                EXPECT_EQ(1 == set, more);
            }
            EXPECT_EQ(set + 1, output.GetParameterSetIndex()); // moved on, also after a failure
        }
        EXPECT_EQ(c.failure, failures[0]);
        for (std::size_t row = 0; row < 2; ++row)
        {
            EXPECT_EQ(std::to_string(value[row]) + " " + (c.indicator ? std::to_string(indicator[row]) : "none"),
                      c.buffer)
                << "row " << row + 1;
        }
        EXPECT_EQ(std::to_string(statuses[0]) + " " + std::to_string(statuses[1]), c.statuses);
    }
}

// The driver's output value in the C type each binding asks for: a fixed-width or a multipart delivery, and
// SQL_C_DEFAULT delivering exactly what the SQL type's default C type delivers.
TEST_F(ParamSetIterTest, OutputIntoEachCType)
{
    // The application's buffer in hexadecimal and the length written, or the failure of the set.
    auto deliver = [&](short in_sqlType, short in_cType)
    {
        unsigned char buffer[16] = {};
        long length = -9;
        Describe(1, in_sqlType, 10, SQL_PARAM_OUTPUT);
        Bind(1, in_cType, sizeof(buffer), buffer, &length, &length);
        Arrays(1);
        // As an execution does when it starts: SQL_C_DEFAULT takes the encoding of the SQL type's default C type.
        Apd().GetRecord(1)->OverrideEncodingIfNeeded(Ipd().GetRecord(1)->GetMetadata());
        AutoPtr<Ovrin::DSI::IQueryExecutor> executor =
            m_statement->GetOrCreateDataEngine()->Prepare(ovrin_wstring::CreateFromUTF8("OUT ?"), false);
        const ParameterSets sets(Apd(), true);
        ParameterSetStatusSet statusSet(*m_statement, *executor, sets);
        OutputParamSetIter output(*m_statement, statusSet, 1);
        EXPECT_TRUE(output.Next());
        std::vector<Ovrin::DSI::IParameterSource*> sources;
        output.GetParameterSet()->GetParamSources(sources);
        SqlData& holder = *sources[0]->GetSqlDataForOutput();
        if (SQL_INTEGER == in_sqlType)
        {
            const std::int32_t answer = 42;
            std::memcpy(holder.GetBuffer(), &answer, sizeof(answer));
        }
        else
        {
            holder.SetLength(3);
            std::memcpy(holder.GetBuffer(), "abc", 3);
        }
        holder.SetNull(false);
        const std::string failure = ErrorTestSupport::FailureAt([&] { output.Next(); });
        if ("none" != failure)
            return failure.substr(0, 5);
        static const char digits[] = "0123456789ABCDEF";
        std::string text;
        for (long i = 0; i < length && i < 16; ++i)
            text += std::string(1, digits[buffer[i] >> 4]) + digits[buffer[i] & 15];
        return text + "/" + std::to_string(length);
    };
    struct Case
    {
        const char* what;
        short sqlType;
        short cType;
        std::string expected;
    };
    const Case cases[] = {
        {"INTEGER into SQL_C_LONG (fixed width)", SQL_INTEGER, SQL_C_LONG, "2A000000/4"},
        {"INTEGER into SQL_C_CHAR", SQL_INTEGER, SQL_C_CHAR, "3432/2"},
        {"VARCHAR into SQL_C_CHAR (multipart)", SQL_VARCHAR, SQL_C_CHAR, "616263/3"},
        {"VARCHAR that is no number into SQL_C_LONG: the set fails", SQL_VARCHAR, SQL_C_LONG, "22018"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, deliver(c.sqlType, c.cType)) << c.what;

    for (const short sqlType : {SQL_VARCHAR, SQL_INTEGER})
    {
        AutoPtr<SqlTypeMetadata> metadata = DSIConn().GetSqlTypeMetadataFactory()->CreateNewSqlTypeMetadata(sqlType);
        const short defaultCType = TypeConversionInfo::GetSqlTypeForTDWType(
            DSIConn().GetTypeConversionInfo()->GetCDefaultType(metadata->GetTDWType()));
        EXPECT_EQ(deliver(sqlType, defaultCType), deliver(sqlType, SQL_C_DEFAULT)) << sqlType << " " << defaultCType;
    }
}

// The outcomes of one delivered output: truncation posts 01004 for the cell, a NULL without an indicator is 22002.
TEST_F(ParamSetIterTest, HandleConversionResult)
{
    DiagManager& diagnostics = m_statement->GetDiagManager();
    diagnostics.Clear();
    HandleConversionResult(CONVERTER_OUTPUT_DONE, 1, 1, diagnostics);
    EXPECT_EQ("none", StateOf(diagnostics));
    HandleConversionResult(CONVERTER_OUTPUT_MORE_DATA, 4, 2, diagnostics);
    EXPECT_EQ("01004", StateOf(diagnostics));
    EXPECT_EQ("22002 NullIndPtrNotSupplied 5 3",
              ErrorTestSupport::FailureAt(
                  [&] { HandleConversionResult(CONVERTER_OUTPUT_NULL_NO_INDICATOR, 5, 3, diagnostics); }));
}
} // namespace ParamSetIterTestSupport
