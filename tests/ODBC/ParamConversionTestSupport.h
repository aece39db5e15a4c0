// Test support of the parameter conversion suites: a statement on a connected connection of the in-memory test
// driver, its parameters set up through the ODBC descriptor calls on its IPD and APD, and the outcome of a call as
// "SQLSTATE key row col".
#pragma once

#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "ODBC/DescriptorTestSupport.h"
#include "ODBC/Statement/Statement.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <sstream>
#include <string>

namespace ParamConversionTestSupport
{
class WithParameters : public DescriptorTestSupport::WithConnection
{
protected:
    void SetUp() override
    {
        DescriptorTestSupport::WithConnection::SetUp();
        m_statement = std::make_unique<Ovrin::ODBC::Statement>(&Conn());
        m_ipd = m_statement->GetIPD();
        m_apd = m_statement->GetAPD();
    }

    void TearDown() override
    {
        m_apd = nullptr;
        m_ipd = nullptr;
        m_statement.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    /// Parameter sets of n application rows, none ignored (DSI set k is row k).
    std::unique_ptr<Ovrin::ODBC::ParameterSets> MakeParameterSets(std::uint64_t in_rows)
    {
        EXPECT_EQ(SQL_SUCCESS, m_apd->SQLSetDescFieldW(0, SQL_DESC_ARRAY_SIZE, reinterpret_cast<void*>(in_rows), 0));
        return std::make_unique<Ovrin::ODBC::ParameterSets>(*m_apd, true);
    }

    /// Parameter p of an SQL type with a column size (0: none set) and a parameter type.
    void DescribeParam(unsigned short in_param, short in_sqlType, std::uint64_t in_columnSize = 0,
                       short in_paramType = SQL_PARAM_INPUT)
    {
        ASSERT_EQ(SQL_SUCCESS, m_ipd->SQLSetDescFieldW(in_param, SQL_DESC_CONCISE_TYPE,
                                                       reinterpret_cast<void*>(std::intptr_t{in_sqlType}), 0));
        if (in_columnSize)
        {
            ASSERT_EQ(SQL_SUCCESS,
                      m_ipd->SQLSetDescFieldW(in_param, SQL_DESC_LENGTH, reinterpret_cast<void*>(in_columnSize), 0));
        }
        ASSERT_EQ(SQL_SUCCESS, m_ipd->SQLSetDescFieldW(in_param, SQL_DESC_PARAMETER_TYPE,
                                                       reinterpret_cast<void*>(std::intptr_t{in_paramType}), 0));
    }

    /// Binds parameter p of the APD as SQLBindParameter would for its application side.
    void BindParam(unsigned short in_param, short in_cType, long in_bufferLength = 0, void* in_data = nullptr,
                   long* in_octetLength = nullptr, long* in_indicator = nullptr)
    {
        m_apd->SqlBindCol(in_param, in_cType, in_bufferLength, in_data, in_octetLength, in_indicator);
    }

    Ovrin::ODBC::ImplParamDescriptorRecord& IpdRecord(unsigned short in_param) { return *m_ipd->GetRecord(in_param); }
    Ovrin::ODBC::AppDescriptorRecord& ApdRecord(unsigned short in_param) { return *m_apd->GetRecord(in_param); }

    /// "SQLSTATE key row col" of what the call throws ("bad_alloc" for std::bad_alloc, "exception <text>" for another
    /// exception); "none" when it returns.
    template <typename Call> static std::string Failure(Call&& in_call)
    {
        try
        {
            in_call();
        }
        catch (const Ovrin::Support::ErrorException& e)
        {
            Ovrin::Support::ovrin_wstring key;
            e.GetMessageKeyOrText(key);
            std::ostringstream text;
            text << Ovrin::Support::GetSQLStateText(e.GetStateKey()) << " " << key.GetAsUTF8() << " "
                 << e.GetRowNumber() << " " << e.GetColumnNumber();
            return text.str();
        }
        catch (const std::bad_alloc&)
        {
            return "bad_alloc";
        }
        catch (const std::exception& e)
        {
            return std::string("exception ") + e.what();
        }
        return "none";
    }

    /// Bytes as upper-case hexadecimal.
    static std::string Hex(const unsigned char* in_bytes, std::size_t in_length)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string text;
        for (std::size_t i = 0; i < in_length; ++i)
        {
            text += digits[in_bytes[i] >> 4];
            text += digits[in_bytes[i] & 15];
        }
        return text;
    }

    std::unique_ptr<Ovrin::ODBC::Statement> m_statement;
    Ovrin::ODBC::ImplParamDescriptor* m_ipd = nullptr; // the statement's
    Ovrin::ODBC::AppDescriptor* m_apd = nullptr;       // the statement's current APD
};
} // namespace ParamConversionTestSupport
