// Test support of the cursor suites: a connected connection on the in-memory test driver (with switches of the test's
// choosing), a statement's implicit ARD, a diagnostics manager and a forward-only cursor over a command's result, with
// helpers that bind columns, fetch rowsets and read back diagnostics.
#pragma once

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IStatement.h"
#include "MemoryDriver/Driver/MemBulkConverterFactory.h"
#include "ODBC/Cursor/ForwardOnlyCursor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/DescriptorTestSupport.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CursorTestSupport
{
constexpr unsigned char GUARD = 0xAB;
constexpr std::size_t GUARD_BYTES = 16;

/// Bytes with guard bytes on both sides, for application buffers whose overruns the tests must see.
class Guarded
{
public:
    explicit Guarded(std::size_t in_bytes) : m_bytes(in_bytes + 2 * GUARD_BYTES, GUARD), m_size(in_bytes) {}

    unsigned char* Data() { return m_bytes.data() + GUARD_BYTES; }
    std::size_t Size() const { return m_size; }

    bool GuardsIntact() const
    {
        for (std::size_t i = 0; i < GUARD_BYTES; ++i)
        {
            if (GUARD != m_bytes[i] || GUARD != m_bytes[GUARD_BYTES + m_size + i])
                return false;
        }
        return true;
    }

private:
    std::vector<unsigned char> m_bytes;
    std::size_t m_size;
};

/// One connected connection (the memory driver's switches from Switches()), an implicit ARD, the statement's
/// diagnostics and a forward-only cursor made by Open.
class CursorFixture : public DescriptorTestSupport::WithConnection
{
protected:
    /// Memory-driver switches (ini settings) of the test.
    virtual std::map<std::string, std::string> Switches() const { return {}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3_80, Switches()));
        void* handle = nullptr;
        ASSERT_EQ(SQL_SUCCESS, m_environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle));
        m_connection = m_environment->GetConnections().back();
        Ovrin::Support::VariantMap settings;
        settings.emplace(Ovrin::Support::ovrin_wstring(L"Database"),
                         Ovrin::Support::Variant(Ovrin::Support::ovrin_wstring(L"main")));
        m_connection->GetDSIConnection()->Connect(settings);
        m_diag = std::make_unique<Ovrin::ODBC::DiagManager>(*MessageSource(), Ovrin::Support::ovrin_wstring(),
                                                            Ovrin::Support::ovrin_wstring());
        m_diag->SetODBCVersion(SQL_OV_ODBC3_80);
        m_diag->SetLocale(Conn().GetDiagManager().GetLocale());
        m_ard = std::make_unique<Ovrin::ODBC::ImplicitAppDescriptor>(MessageSource(), nullptr, true, m_statementLock,
                                                                     &Conn());
    }

    /// A new connection of the environment, connected to "main" with the memory driver's switches given as
    /// connection keys; the following commands run on it (the earlier connection lives until the end of the test).
    void Reconnect(const std::map<std::string, std::string>& in_switches)
    {
        m_cursor.reset();
        m_executors.clear();
        m_dsiStatement.Reset();
        void* handle = nullptr;
        ASSERT_EQ(SQL_SUCCESS, m_environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle));
        m_connection = m_environment->GetConnections().back();
        Ovrin::Support::VariantMap settings;
        settings.emplace(Ovrin::Support::ovrin_wstring(L"Database"),
                         Ovrin::Support::Variant(Ovrin::Support::ovrin_wstring(L"main")));
        for (const auto& entry : in_switches)
        {
            settings.emplace(Ovrin::Support::ovrin_wstring::CreateFromUTF8(entry.first),
                             Ovrin::Support::Variant(Ovrin::Support::ovrin_wstring::CreateFromUTF8(entry.second)));
        }
        m_connection->GetDSIConnection()->Connect(settings);
    }

    void TearDown() override
    {
        m_cursor.reset();
        m_ard.reset();
        m_diag.reset();
        DescriptorTestSupport::WithConnection::TearDown();
    }

    /// Executes a command and makes the cursor over its result; in_maxRows is the statement's SQL_ATTR_MAX_ROWS.
    Ovrin::ODBC::ForwardOnlyCursor& Open(const std::string& in_command, bool in_restricted = false,
                                         unsigned long in_maxRows = 0)
    {
        m_cursor.reset();
        m_result = &ResultOf(Execute(in_command));
        m_dsiStatement->SetProperty(Ovrin::DSI::DSI_STMT_MAX_ROWS,
                                    Ovrin::Support::AutoPtr<Ovrin::Support::AttributeData>(
                                        Ovrin::Support::AttributeData::MakeNewUIntNativeAttributeData(in_maxRows)));
        m_cursor = std::make_unique<Ovrin::ODBC::ForwardOnlyCursor>(*m_dsiStatement, m_result, m_diag.get(), false,
                                                                    in_restricted);
        return *m_cursor;
    }

    /// SQLBindCol into the ARD (null data unbinds).
    void Bind(unsigned short in_column, short in_cType, void* in_data, long in_bufferLength, long* in_length,
              long* in_indicator)
    {
        if (!in_data)
        {
            m_ard->DropRecord(in_column);
            return;
        }
        m_ard->SqlBindCol(in_column, in_cType, in_bufferLength, in_data, in_length, in_indicator);
    }

    /// SQLFetch / SQLFetchScroll of a rowset of in_size rows.
    SQLRETURN Fetch(std::uint64_t in_size, std::uint16_t* out_statuses, std::uint64_t* out_fetched,
                    std::int16_t in_orientation = SQL_FETCH_NEXT, std::int64_t in_offset = 0)
    {
        m_diag->Clear();
        return m_cursor->FetchRowset(in_orientation, in_offset, in_size, *m_ard, out_statuses, out_fetched);
    }

    /// Fetch, with a thrown diagnostic posted as the statement does (SQL_ERROR).
    SQLRETURN FetchPosting(std::uint64_t in_size, std::uint16_t* out_statuses, std::uint64_t* out_fetched,
                           std::int16_t in_orientation = SQL_FETCH_NEXT, std::int64_t in_offset = 0)
    {
        try
        {
            return Fetch(in_size, out_statuses, out_fetched, in_orientation, in_offset);
        }
        catch (const Ovrin::Support::ErrorException& e)
        {
            m_diag->PostError(e);
            return SQL_ERROR;
        }
    }

    /// SQLGetData, with a thrown diagnostic posted as the statement does (SQL_ERROR).
    SQLRETURN GetData(unsigned short in_column, short in_cType, void* in_target, long in_bufferLength,
                      long* out_strLenOrInd)
    {
        m_diag->Clear();
        try
        {
            return m_cursor->GetData(*m_ard, in_column, in_cType, in_target, in_bufferLength, out_strLenOrInd);
        }
        catch (const Ovrin::Support::ErrorException& e)
        {
            m_diag->PostError(e);
            return SQL_ERROR;
        }
    }

    /// The diagnostics as "SQLSTATE row column" in record order.
    std::vector<std::string> Records()
    {
        std::vector<std::string> records;
        for (short i = 1;; ++i)
        {
            const std::string state = StateOf(*m_diag, i);
            if ("none" == state)
                break;
            SQLLEN row = 0;
            SQLINTEGER column = 0;
            m_diag->SQLGetDiagFieldW(i, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr);
            m_diag->SQLGetDiagFieldW(i, SQL_DIAG_COLUMN_NUMBER, &column, 0, nullptr);
            records.push_back(state + " " + std::to_string(row) + " " + std::to_string(column));
        }
        return records;
    }

    /// How many records have the SQLSTATE.
    std::size_t CountOf(const std::string& in_state)
    {
        std::size_t count = 0;
        for (const std::string& record : Records())
            count += 0 == record.rfind(in_state + " ", 0) ? 1 : 0;
        return count;
    }

    /// The 1-based number of the result's column of that name.
    unsigned short ColumnNamed(const std::string& in_name)
    {
        Ovrin::DSI::IColumns* columns = m_result->GetSelectColumns();
        for (std::uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            Ovrin::Support::ovrin_wstring name;
            columns->GetColumn(i)->GetName(name);
            if (name.GetAsUTF8() == in_name)
                return static_cast<unsigned short>(i + 1);
        }
        ADD_FAILURE() << "no column " << in_name;
        return 0;
    }

    /// The memory driver's bulk factory: how many bulk converters it has made.
    std::uint64_t BulkConvertersMade()
    {
        return static_cast<Ovrin::MemoryDriver::MemBulkConverterFactory*>(DSIConn().GetSqlToCBulkConverterFactory())
            ->GetCreateCount();
    }

    Ovrin::Support::CriticalSection m_statementLock;
    std::unique_ptr<Ovrin::ODBC::DiagManager> m_diag;
    std::unique_ptr<Ovrin::ODBC::ImplicitAppDescriptor> m_ard;
    std::unique_ptr<Ovrin::ODBC::ForwardOnlyCursor> m_cursor;
    Ovrin::DSI::IResult* m_result = nullptr;
};
} // namespace CursorTestSupport
