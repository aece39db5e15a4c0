// Test support of the parameter conversion suites: a connected connection with an implementation parameter
// descriptor and an application parameter descriptor of the in-memory test driver, parameters set up through the
// ODBC descriptor calls, and the outcome of a call as "SQLSTATE key row col".
#pragma once

#include "ODBC/Descriptor/AppDescriptorRecord.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptorRecord.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/DescriptorTestSupport.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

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
        m_ipd = std::make_unique<Ovrin::ODBC::ImplParamDescriptor>(MessageSource(), nullptr, m_statementLock, &Conn());
        m_apd = std::make_unique<Ovrin::ODBC::ImplicitAppDescriptor>(MessageSource(), nullptr, false, m_statementLock,
                                                                     &Conn());
    }

    void TearDown() override
    {
        m_apd.reset();
        m_ipd.reset();
        DescriptorTestSupport::WithConnection::TearDown();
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

    Ovrin::Support::CriticalSection m_statementLock;
    std::unique_ptr<Ovrin::ODBC::ImplParamDescriptor> m_ipd;
    std::unique_ptr<Ovrin::ODBC::ImplicitAppDescriptor> m_apd;
};
} // namespace ParamConversionTestSupport
