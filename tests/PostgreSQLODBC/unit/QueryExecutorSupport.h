// The fixture of the query executor's tests over a scripted backend: a backend whose cursor hands out rows by
// "fetch N", and a client of the driver on it.
#pragma once

#include "DSI/Client/IResult.h"
#include "DSI/IParameterSet.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/AutoNotificationProcessor.h"
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/support/EmptyParameterSet.h"
#include "PostgreSQLODBC/support/FakeBackend.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace query_executor_test
{
using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using OvrinTest::FakeBackend;
using OvrinTest::FakeRows;

/// A backend whose cursor holds in_rows rows: "fetch N" hands out the next N of them. A text of several fetches
/// separated by ";" is answered fetch by fetch, and a failed one ends it, as the server does.
struct CursorBackend
{
    int remaining = 0;
    std::string fetchFailure; // the answer of the fetch numbered failingFetch (counted from 1), when set
    int failingFetch = 3;     // by default the second further fetch
    std::string closeAnswer;  // the answer of the close, when set
    int fetches = 0;
    std::vector<std::string> texts;

    std::string Answer(const std::string& in_sql)
    {
        if (in_sql.rfind("begin", 0) == 0)
            return LibpqTest::commandComplete("BEGIN");
        if (in_sql.rfind("declare", 0) == 0)
            return LibpqTest::commandComplete("DECLARE CURSOR");
        if (in_sql.rfind("close", 0) == 0)
            return closeAnswer.empty()
                       ? LibpqTest::commandComplete("CLOSE CURSOR") + LibpqTest::commandComplete("COMMIT")
                       : closeAnswer;
        if (in_sql.rfind("commit", 0) == 0)
            return LibpqTest::commandComplete("COMMIT");
        if (in_sql.rfind("fetch", 0) != 0)
            return LibpqTest::commandComplete("SELECT 0");
        std::string answer;
        for (std::size_t start = 0; start < in_sql.size();)
        {
            const std::size_t end = std::min(in_sql.find(';', start), in_sql.size());
            if (end > start)
            {
                if (++fetches == failingFetch && !fetchFailure.empty())
                    return answer + fetchFailure;
                answer += AnswerFetch();
            }
            start = end + 1;
        }
        return answer;
    }

    std::string AnswerFetch()
    {
        const int count = std::min(100, remaining);
        remaining -= count;
        texts.clear();
        for (int i = 0; i < count; ++i)
            texts.push_back(std::to_string(i));
        std::vector<std::vector<const char*>> rows;
        for (const std::string& text : texts)
            rows.push_back({text.c_str()});
        return FakeRows({{"v", 23}}, rows);
    }
};

class VUDQueryExecutorTest : public ::testing::Test
{
protected:
    VUDQueryExecutorTest()
    {
        m_settings.m_useDeclareFetch = true;
        m_settings.m_fetchSize = 100;
        m_settings.m_boolsAsChar = true;
    }

    void Start(FakeBackend::Script in_script)
    {
        m_backend = std::make_unique<FakeBackend>(std::move(in_script));
        m_backend->Apply(m_settings);
        m_client = std::make_unique<VUDClient>(m_settings, nullptr, nullptr);
    }

    /// A direct executor of the text, read through a cursor named in_cursor when that is not empty.
    std::unique_ptr<VUDQueryExecutor> Direct(const std::string& in_text, std::int32_t in_number,
                                             const std::string& in_cursor = "")
    {
        VUDExecutorSetup setup;
        setup.text = in_text;
        setup.directExecute = true;
        setup.readThroughCursor = !in_cursor.empty();
        setup.cursorName = in_cursor;
        setup.rowsPerFetch = "100";
        setup.statementName = "PGODBCStmt-" + std::to_string(in_number);
        setup.executionNumber = in_number;
        return std::make_unique<VUDQueryExecutor>(std::move(setup), *m_client, nullptr, nullptr);
    }

    static void Execute(VUDQueryExecutor& in_executor)
    {
        OvrinTest::EmptyParameterSet parameters;
        in_executor.Execute(nullptr, &parameters, nullptr, nullptr);
    }

    static VUDResultSet& Current(VUDQueryExecutor& in_executor)
    {
        auto* result = dynamic_cast<VUDResultSet*>(in_executor.GetResults()->GetCurrentResult());
        if (result == nullptr)
            throw std::runtime_error("no current result set");
        return *result;
    }

    static int Count(VUDResultSet& in_result)
    {
        int rows = 0;
        while (in_result.Move(DSI::DSI_DIR_NEXT, 0))
            ++rows;
        return rows;
    }

    VUDSettings m_settings;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<VUDClient> m_client;
};
} // namespace query_executor_test
