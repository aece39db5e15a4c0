// Test support of the descriptor suites: an environment with one connected connection on the in-memory test driver,
// whose message source, type utilities and lock the descriptors under test use.
#pragma once

#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "DSI/DSITestSupport.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IStatement.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/DiagTestSupport.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/EnvironmentTestSupport.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DescriptorTestSupport
{
/// One connected connection of an ODBC 3.80 environment.
class WithConnection : public EnvironmentTestSupport::WithEnvironment
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3_80, m_driverSettings));
        void* handle = nullptr;
        ASSERT_EQ(SQL_SUCCESS, m_environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle));
        m_connection = m_environment->GetConnections().back();
        Ovrin::Support::VariantMap settings;
        settings.emplace(Ovrin::Support::ovrin_wstring(L"Database"),
                         Ovrin::Support::Variant(Ovrin::Support::ovrin_wstring(L"main")));
        m_connection->GetDSIConnection()->Connect(settings);
    }

    void TearDown() override
    {
        m_executors.clear();
        m_dsiStatement.Reset();
        StopEnvironment();
    }

    Ovrin::ODBC::Connection& Conn() { return *m_connection; }
    Ovrin::DSI::IConnection& DSIConn() { return *m_connection->GetDSIConnection(); }
    Ovrin::Support::IMessageSource* MessageSource() { return DSIConn().GetMessageSource().Get(); }

    /// Prepares and executes a command of the in-memory test driver; the executor lives as long as the test.
    Ovrin::DSI::IQueryExecutor& Execute(const std::string& in_command)
    {
        if (!m_dsiStatement)
            m_dsiStatement = DSIConn().CreateStatement();
        Ovrin::Support::AutoPtr<Ovrin::DSI::IDataEngine> engine = m_dsiStatement->CreateDataEngine();
        m_executors.push_back(engine->Prepare(Ovrin::Support::ovrin_wstring::CreateFromUTF8(in_command), false));
        Ovrin::DSI::IQueryExecutor& executor = *m_executors.back();
        executor.FinalizePushedParamData();
        executor.Execute(&Conn().GetDiagManager(), nullptr, nullptr, nullptr);
        return executor;
    }

    /// The current result of an executed command.
    static Ovrin::DSI::IResult& ResultOf(Ovrin::DSI::IQueryExecutor& in_executor)
    {
        return *in_executor.GetResults()->GetCurrentResult();
    }

    /// "SQLSTATE|text" of record n of a diagnostics manager; "none" when there is no such record.
    static std::string RecordOf(Ovrin::ODBC::DiagManager& in_diagnostics, short in_record = 1)
    {
        const Ovrin::Support::EncodingType encoding = Ovrin::Support::ovrin_wstring::s_driverManagerEncoding;
        OvrinTest::WideBuffer state(5, encoding);
        OvrinTest::WideBuffer text(1000, encoding);
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (SQL_SUCCESS != in_diagnostics.SQLGetDiagRecW(in_record, state.Get(), &native, text.Get(), 1000, &length))
            return "none";
        return state.Text() + "|" + text.Text();
    }

    /// "SQLSTATE key" of an ErrorException thrown by the call (other exceptions pass), "none" when it returns.
    template <typename Call> static std::string ErrorOf(Call&& in_call)
    {
        try
        {
            in_call();
        }
        catch (const Ovrin::Support::ErrorException& e)
        {
            Ovrin::Support::ovrin_wstring key;
            e.GetMessageKeyOrText(key);
            return std::string(Ovrin::Support::GetSQLStateText(e.GetStateKey())) + " " + key.GetAsUTF8();
        }
        return "none";
    }

    /// The SQLSTATE of record n ("none" when there is none).
    static std::string StateOf(Ovrin::ODBC::DiagManager& in_diagnostics, short in_record = 1)
    {
        const std::string record = RecordOf(in_diagnostics, in_record);
        return record.substr(0, record.find('|'));
    }

    std::map<std::string, std::string> m_driverSettings; // extra ini settings of the driver, set before SetUp
    Ovrin::Support::AutoPtr<Ovrin::DSI::IStatement> m_dsiStatement;
    std::vector<Ovrin::Support::AutoPtr<Ovrin::DSI::IQueryExecutor>> m_executors;
    Ovrin::ODBC::Connection* m_connection = nullptr;
};
} // namespace DescriptorTestSupport
