// The wide describing tasks when a test-only configuration lets them be posted: they describe into their own fields
// and hand them over when the result is collected, into the collecting call's buffers.
#include "ODBC/Entry/StatementExportSupport.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace
{
using namespace EntryTestSupport;
using namespace StatementExportSupport;
using namespace Ovrin::ODBC;

/// Column 4 of FIXTURE LONG ("WIDE_UTF8", nine characters) with the statement in asynchronous mode and the class
/// of the function posted.
class PostedStatementTasks : public WithExportedStatement
{
protected:
    void Prepare(TaskIndex in_index)
    {
        AsyncConfig::s_asyncConfig[static_cast<std::size_t>(in_index)] = AsyncConfig::ALLOW_ASYNC;
        ASSERT_EQ(SQL_SUCCESS, ExecDirect("FIXTURE LONG"));
        m_statement->SetExecutionModeAtomic(true);
    }

    void TearDown() override
    {
        if (m_statement)
            m_statement->SetExecutionModeAtomic(false);
        WithExportedStatement::TearDown();
    }

    /// Polls until the call no longer answers SQL_STILL_EXECUTING.
    template <typename Call> static SQLRETURN Collect(Call&& in_call)
    {
        SQLRETURN rc;
        while (SQL_STILL_EXECUTING == (rc = in_call()))
            std::this_thread::yield();
        return rc;
    }
};

TEST_F(PostedStatementTasks, WideDescribeColHandsItsOutputsOverAtCollection)
{
    Prepare(TaskIndex::SQLDescribeColTask);
    const int unit = UnitSize();
    struct Case
    {
        SQLSMALLINT posted;    // the posting call's BufferLength, in characters
        SQLSMALLINT collected; // the collecting call's
        SQLRETURN rc;
        const char* text;                 // what the collecting buffer holds
        std::vector<std::string> records; // of the statement afterwards
    };
    const Case cases[] = {
        {64, 64, SQL_SUCCESS, "WIDE_UTF8", {}},            // the whole name
        {64, 5, SQL_SUCCESS_WITH_INFO, "WIDE", {"01004"}}, // a cut only the collecting call sees
        {5, 5, SQL_SUCCESS_WITH_INFO, "WIDE", {"01004"}},  // the posted call's own cut, not a second one
        {5, 64, SQL_SUCCESS_WITH_INFO, "WIDE", {"01004"}}, // a larger collecting buffer: only what was held
        {0, 64, SQL_SUCCESS_WITH_INFO, "", {"01004"}},     // no buffer of its own: nothing to hand over
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "posted " << c.posted << ", collected " << c.collected);
        std::vector<unsigned char> posting(128 * unit, 0xEE);
        std::vector<unsigned char> collecting(128 * unit, 0xEE);
        std::fill_n(collecting.begin(), unit, 0); // an empty text until something is handed over
        SQLSMALLINT nameLength = -7;
        SQLSMALLINT dataType = -7;
        SQLULEN size = 0;
        SQLSMALLINT digits = -7;
        SQLSMALLINT nullable = -7;
        ASSERT_EQ(SQL_STILL_EXECUTING, SQLDescribeColW(m_stmt, 4, reinterpret_cast<SQLWCHAR*>(posting.data()), c.posted,
                                                       nullptr, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(c.rc, Collect(
                            [&]
                            {
                                return SQLDescribeColW(m_stmt, 4, reinterpret_cast<SQLWCHAR*>(collecting.data()),
                                                       c.collected, &nameLength, &dataType, &size, &digits, &nullable);
                            }));
        EXPECT_EQ(c.text, NarrowText(collecting.data(), SQL_NTS));
        EXPECT_EQ(9, nameLength);
        EXPECT_NE(-7, dataType);
        EXPECT_NE(-7, nullable);
        const std::size_t end = std::min<std::size_t>(c.collected, std::strlen(c.text) + 1) * unit;
        EXPECT_EQ(0xEE, collecting[end]) << "written past the name";
        EXPECT_EQ(0xEE, posting[0]) << "the posted task wrote into the posting call's buffer";
        EXPECT_EQ(c.records, StatesOf(SQL_HANDLE_STMT, m_stmt));
    }
}

TEST_F(PostedStatementTasks, WideColAttributeOfAStringOrANumericField)
{
    Prepare(TaskIndex::SQLColAttributeTask);
    const int unit = UnitSize();
    struct Case
    {
        SQLUSMALLINT field;
        SQLSMALLINT posted;    // the posting call's BufferLength, in bytes
        SQLSMALLINT collected; // the collecting call's
        SQLRETURN rc;
        const char* text;                 // what the collecting buffer holds
        SQLSMALLINT length;               // StringLength through the collecting call (-7 untouched)
        SQLLEN postedNumeric;             // the posting call's NumericAttribute (-7 untouched)
        SQLLEN collectedNumeric;          // the collecting call's
        std::vector<std::string> records; // of the statement afterwards
    };
    const SQLSMALLINT name = static_cast<SQLSMALLINT>(9 * unit);
    const SQLSMALLINT five = static_cast<SQLSMALLINT>(5 * unit);
    const Case cases[] = {
        {SQL_DESC_NAME, 128, 128, SQL_SUCCESS, "WIDE_UTF8", name, -7, 0, {}},              // handed over whole
        {SQL_DESC_NAME, 128, five, SQL_SUCCESS_WITH_INFO, "WIDE", name, -7, 0, {"01004"}}, // cut at collection
        {SQL_DESC_NAME, five, 128, SQL_SUCCESS_WITH_INFO, "WIDE", name, -7, 0, {"01004"}}, // only what was held
        {SQL_DESC_COUNT, 128, 128, SQL_SUCCESS, "", -7, 5, -7, {}}, // numeric: written where the posting call asked
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "field " << c.field << ", posted " << c.posted << ", collected "
                                        << c.collected);
        std::vector<unsigned char> posting(256, 0xEE);
        std::vector<unsigned char> collecting(256, 0xEE);
        std::fill_n(collecting.begin(), unit, 0); // an empty text until something is handed over
        SQLSMALLINT length = -7;
        SQLLEN postedNumeric = -7;
        SQLLEN collectedNumeric = -7;
        ASSERT_EQ(SQL_STILL_EXECUTING,
                  SQLColAttributeW(m_stmt, 4, c.field, posting.data(), c.posted, nullptr, &postedNumeric));
        EXPECT_EQ(c.rc, Collect(
                            [&] {
                                return SQLColAttributeW(m_stmt, 4, c.field, collecting.data(), c.collected, &length,
                                                        &collectedNumeric);
                            }));
        EXPECT_EQ(c.text, NarrowText(collecting.data(), SQL_NTS));
        EXPECT_EQ(c.length, length);
        EXPECT_EQ(c.postedNumeric, postedNumeric);
        EXPECT_EQ(c.collectedNumeric, collectedNumeric);
        const std::size_t end = std::min<std::size_t>(c.collected, (std::strlen(c.text) + 1) * unit);
        EXPECT_EQ(0xEE, collecting[std::max<std::size_t>(end, 4)]) << "written past the text";
        EXPECT_EQ(0xEE, posting[0]) << "the posted task wrote into the posting call's buffer";
        EXPECT_EQ(c.records, StatesOf(SQL_HANDLE_STMT, m_stmt));
    }
}
} // namespace
