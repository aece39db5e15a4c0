// Test support of the query-executor suites: an environment of an ODBC version with test-driver switches, a
// connection to the in-memory test driver and a statement whose descriptors the tests fill as SQLBindParameter
// would.
#pragma once

#include "ODBC/ErrorTestSupport.h"
#include "ODBC/QueryManager/QueryExecutor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "DSI/IConnection.h"
#include "MemoryDriver/Driver/MemStatement.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/EnvironmentTestSupport.h"
#include "ODBC/ParameterTestSupport.h"
#include "ODBC/QueryManager/Execution.h"
#include "ODBC/QueryManager/StreamingExecution.h"
#include "ODBC/Statement/Statement.h"
#include "Support/AttributeData.h"
#include "Support/EncodingType.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/AllocationCounter.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace QueryExecutorTestSupport
{
using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

/// An environment of an ODBC version with test-driver switches, a connection to the test driver and a statement whose
/// descriptors the tests fill as SQLBindParameter would.
class QueryExecutorTest : public EnvironmentTestSupport::WithEnvironment
{
protected:
    void TearDown() override { Close(); }

    void Open(std::uintptr_t in_odbcVersion = SQL_OV_ODBC3_80, const std::map<std::string, std::string>& in_ini = {})
    {
        Close();
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(in_odbcVersion, in_ini));
        void* handle = nullptr;
        ASSERT_EQ(SQL_SUCCESS, m_environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle));
        m_connection = m_environment->GetConnections().back();
        VariantMap settings;
        settings.emplace(ovrin_wstring(L"Database"), Variant(ovrin_wstring(L"main")));
        m_connection->GetDSIConnection()->Connect(settings);
        m_statement = std::make_unique<Statement>(m_connection);
    }

    void Close()
    {
        m_executor.reset();
        m_statement.reset();
        if (m_environmentHandle)
            StopEnvironment();
        m_environmentHandle = nullptr;
        m_environment = nullptr;
    }

    Ovrin::DSI::IConnection& DSIConn() { return *m_connection->GetDSIConnection(); }
    ImplParamDescriptor& Ipd() { return *m_statement->GetIPD(); }
    AppDescriptor& Apd() { return *m_statement->GetAPD(); }

    /// Parameter p's SQL type, column size (0: none) and parameter type.
    void Describe(unsigned short in_param, short in_sqlType, std::uint64_t in_columnSize = 0,
                  short in_paramType = SQL_PARAM_INPUT)
    {
        ParameterTestSupport::Describe(Ipd(), in_param, in_sqlType, in_columnSize, in_paramType);
    }

    void Bind(unsigned short in_param, short in_cType, long in_bufferLength, void* in_data, long* in_octetLength,
              long* in_indicator)
    {
        Apd().SqlBindCol(in_param, in_cType, in_bufferLength, in_data, in_octetLength, in_indicator);
    }

    /// SQL_ATTR_PARAMSET_SIZE (column-wise) and the operation array.
    void Arrays(std::uint64_t in_size, std::uint16_t* in_operations = nullptr)
    {
        ASSERT_EQ(SQL_SUCCESS, Apd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<void*>(in_size), 0));
        ASSERT_EQ(SQL_SUCCESS, Apd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, in_operations, 0));
    }

    /// SQL_ATTR_PARAM_STATUS_PTR and SQL_ATTR_PARAMS_PROCESSED_PTR.
    void Statuses(std::uint16_t* in_statuses, SQLULEN* in_processed)
    {
        ASSERT_EQ(SQL_SUCCESS, Ipd().SQLSetDescFieldW(0, SQL_DESC_ARRAY_STATUS_PTR, in_statuses, 0));
        ASSERT_EQ(SQL_SUCCESS, Ipd().SQLSetDescFieldW(0, SQL_DESC_ROWS_PROCESSED_PTR, in_processed, 0));
    }

    QueryExecutor& Prepare(const std::string& in_text, QueryExecutor::Mode in_mode = QueryExecutor::MODE_PREPARE)
    {
        m_executor.reset();
        m_executor = std::make_unique<QueryExecutor>(in_mode, *m_statement->GetOrCreateDataEngine(),
                                                     ovrin_wstring::CreateFromUTF8(in_text), *m_statement);
        return *m_executor;
    }

    /// An execute as the statement states run it: reset and checks, then Execute. "SQLRETURN" or the failure.
    std::string Run()
    {
        m_statement->GetDiagManager().Clear();
        SQLRETURN rc = SQL_SUCCESS;
        const std::string failure = ErrorTestSupport::FailureAt(
            [&]
            {
                m_executor->ResetAndCheckExecuteErrors();
                rc = m_executor->Execute();
            });
        return "none" == failure ? std::to_string(rc) : failure;
    }

    /// The IRD's count; -1 while it describes no prepared statement.
    std::int16_t IrdCount()
    {
        std::int16_t count = -1;
        const std::string failure = ErrorTestSupport::FailureAt(
            [&] { m_statement->GetIRD()->GetHeaderField(SQL_DESC_COUNT, &count, nullptr); });
        if (std::string::npos != failure.find("InvalidDescCount"))
            return 0;
        return "none" == failure ? count : -1;
    }

    /// The count of a descriptor.
    static std::int16_t CountOf(Descriptor& in_descriptor)
    {
        std::int16_t count = 0;
        in_descriptor.GetHeaderField(SQL_DESC_COUNT, &count, nullptr);
        return count;
    }

    /// The current cell as C CHAR text; "NULL" for NULL.
    std::string CellText(Ovrin::DSI::IResult& in_result, std::uint16_t in_column)
    {
        SqlTypeMetadata* metadata = in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata();
        AutoPtr<SqlData> data = DSIConn().GetSqlDataFactory()->CreateNewSqlData(*metadata);
        in_result.RetrieveData(in_column, *data, 0, Ovrin::DSI::RETRIEVE_ALL_DATA);
        if (data->IsNull())
            return "NULL";
        SqlCData target(*DSIConn().GetSqlCTypeMetadataFactory(), SQL_C_CHAR);
        std::vector<char> buffer(1000, '\0');
        target.GetMetadata()->SetOctetLength(static_cast<std::int64_t>(buffer.size()));
        target.SetBuffer(buffer.data());
        AutoPtr<ISqlToCConverter> converter =
            DSIConn().GetSqlConverterFactory()->CreateNewSqlToCConverter(*data, target, &m_statement->GetDiagManager());
        std::unique_ptr<ConversionResult> result(converter->Convert(*data, target));
        return std::string(buffer.data());
    }

    /// The rows of a result set: cells joined by ",", rows by " ".
    std::string Rows(Ovrin::DSI::IResult& in_result)
    {
        std::string text;
        const std::uint16_t columns = in_result.GetSelectColumns()->GetColumnCount();
        while (in_result.Move(Ovrin::DSI::DSI_DIR_NEXT, 0))
        {
            text += text.empty() ? "" : " ";
            for (std::uint16_t column = 0; column < columns; ++column)
                text += (column ? "," : "") + CellText(in_result, column);
        }
        return text;
    }

    /// The statement's diagnostics as "SQLSTATE@row", in order.
    std::string Diagnostics()
    {
        std::string text;
        DiagManager& diagnostics = m_statement->GetDiagManager();
        const EncodingType encoding = ovrin_wstring::s_driverManagerEncoding;
        const int unit = ENC_UTF_16LE == encoding || ENC_UTF_16BE == encoding ? 2 : 4;
        for (SQLSMALLINT number = 1;; ++number)
        {
            std::vector<unsigned char> state(6 * unit, 0);
            const SQLRETURN rc = diagnostics.SQLGetDiagRecW(number, reinterpret_cast<wchar_t*>(state.data()), nullptr,
                                                            nullptr, 0, nullptr);
            if (SQL_SUCCESS != rc && SQL_SUCCESS_WITH_INFO != rc)
                break;
            SQLLEN row = 0;
            diagnostics.SQLGetDiagFieldW(number, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr);
            text += (text.empty() ? "" : " ") + ovrin_wstring(state.data(), 5 * unit, encoding).GetAsUTF8() + "@" +
                    std::to_string(row);
        }
        return text;
    }

    /// Answers every SQLParamData of a need-data sequence: each token (a bound data pointer) names its parameter
    /// through m_tokens, SQL_ATTR_PARAMS_PROCESSED_PTR names the row; the value "p<param>r<row>" is sent in two
    /// pieces (an SQL_C_LONG parameter gets 100 * param + row in one). Returns the asked "param@row" in order, then
    /// the SQLRETURN of CompleteExecution (or the failure).
    std::string AnswerNeedData(const SQLULEN& in_processed, const std::map<std::uint16_t, short>& in_cTypes = {})
    {
        std::string asked;
        const std::string failure = ErrorTestSupport::FailureAt(
            [&]
            {
                for (;;)
                {
                    bool needMore = false;
                    void* token = m_executor->GetNextNeedDataPtr(needMore);
                    if (!needMore)
                        break;
                    const auto found = m_tokens.find(token);
                    const std::uint16_t param = m_tokens.end() == found ? 0 : found->second;
                    asked += std::to_string(param) + "@" + std::to_string(in_processed) + " ";
                    const auto cType = in_cTypes.find(param);
                    if (in_cTypes.end() != cType && SQL_C_LONG == cType->second)
                    {
                        std::int32_t value = static_cast<std::int32_t>(100 * param + in_processed);
                        m_executor->PutData(&value, sizeof(value));
                        continue;
                    }
                    std::string first = "p" + std::to_string(param);
                    std::string second = "r" + std::to_string(in_processed);
                    m_executor->PutData(first.data(), static_cast<SQLLEN>(first.size()));
                    m_executor->PutData(second.data(), SQL_NTS);
                }
                asked += std::to_string(m_executor->CompleteExecution());
            });
        return "none" == failure ? asked : asked + failure;
    }

    std::map<void*, std::uint16_t> m_tokens; // bound data pointer -> parameter
    Connection* m_connection = nullptr;
    std::unique_ptr<Statement> m_statement;
    std::unique_ptr<QueryExecutor> m_executor;
};
} // namespace QueryExecutorTestSupport
