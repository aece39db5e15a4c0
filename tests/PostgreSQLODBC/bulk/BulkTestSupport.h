// What the bulk-fetch tests share: a recording bulk processor that can be told to throw, the threads of the
// process, and protocol results and copied rows made in memory.
#pragma once

#include "DSI/Client/IBulkProcessor.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDColumnarIterators.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_result.h"

#include <dirent.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bulk_test
{
/// Renders each converted row as its text ("<NULL>" for NULL); a bit segment's values as "0" or "1". Throws an
/// ErrorException with the state and text given, at the call numbered in_throwAt (from 1; 0: never).
class RecordingProcessor : public Ovrin::DSI::IBulkProcessor
{
public:
    explicit RecordingProcessor(std::uint16_t in_column, int in_throwAt = 0)
        : m_column(in_column), m_throwAt(in_throwAt)
    {
    }

    std::uint16_t GetColumnIndex() const override { return m_column; }

    std::uint64_t Process(const Ovrin::Support::AbstractColumnSegment& in_segment) override
    {
        if (++m_calls == m_throwAt)
        {
            throw Ovrin::Support::ErrorException(true, Ovrin::Support::SQLState("22018"), 7,
                                                 Ovrin::Support::ovrin_wstring("processor of a test failed"));
        }
        using namespace Ovrin::Support;
        for (std::uint64_t i = 0; i < in_segment.rowCount; ++i)
        {
            if (COLUMN_SEGMENT_DATA_LENGTH == in_segment.kind)
            {
                const DataLengthColumn& entry = static_cast<const DataLengthColumnSegment&>(in_segment).columns[i];
                rows.push_back(
                    COLUMN_SEGMENT_NULL_LENGTH == entry.length
                        ? std::string("<NULL>")
                        : std::string(static_cast<const char*>(entry.data), static_cast<std::size_t>(entry.length)));
            }
            else
            {
                const auto& segment = static_cast<const FixedRowSizeColumnSegment&>(in_segment);
                const std::int64_t length = *reinterpret_cast<const std::int64_t*>(
                    reinterpret_cast<const char*>(segment.lengths) + i * segment.lengthStride);
                const std::uint8_t value = *(static_cast<const std::uint8_t*>(segment.data) +
                                             i * static_cast<std::uint64_t>(segment.dataStride));
                rows.push_back(COLUMN_SEGMENT_NULL_LENGTH == length ? std::string("<NULL>")
                                                                    : std::string(value ? "1" : "0"));
            }
        }
        return in_segment.rowCount;
    }

    std::vector<std::string> rows;

private:
    std::uint16_t m_column;
    int m_throwAt;
    int m_calls = 0;
};

/// The threads of this process now.
inline int CountThreads()
{
    // The first thread a process makes can start a runtime helper of its own (ThreadSanitizer's background thread):
    // one thread is made and joined before the first count, so counts hold only the threads the tests make.
    static const bool s_runtimeStarted = []
    {
        std::thread([] {}).join();
        return true;
    }();
    (void)s_runtimeStarted;
    int count = 0;
    DIR* dir = opendir("/proc/self/task");
    if (nullptr == dir)
        return -1;
    while (const dirent* entry = readdir(dir))
        count += '.' == entry->d_name[0] ? 0 : 1;
    closedir(dir);
    return count;
}

/// The threads of this process once they have settled at in_expected, waiting up to two seconds: a joined thread
/// has finished its work but the kernel may list it a moment longer.
inline int CountThreadsSettledAt(int in_expected)
{
    int count = CountThreads();
    for (int i = 0; i < 200 && count != in_expected; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = CountThreads();
    }
    return count;
}

/// The threads of this process once the count has held for 100 ms (up to two seconds): a helper thread of the test's
/// own (the fake server's) may still be on its way out when a count is taken as the one to keep.
inline int CountSteadyThreads()
{
    int count = CountThreads();
    for (int steady = 0, i = 0; steady < 10 && i < 200; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int now = CountThreads();
        steady = now == count ? steady + 1 : 0;
        count = now;
    }
    return count;
}

/// A protocol result of text columns with the rows given (nullopt cells are NULL); the caller clears it.
inline pg_result* MakeBulkResult(std::size_t in_columns,
                                 const std::vector<std::vector<std::optional<std::string>>>& in_rows)
{
    pg_result* result = PQmakeEmptyPGresult(nullptr, RESULT_TUPLES_OK);
    std::vector<pg_column_desc> descs(in_columns);
    std::vector<std::string> names(in_columns);
    for (std::size_t i = 0; i < in_columns; ++i)
    {
        std::memset(&descs[i], 0, sizeof(pg_column_desc));
        names[i] = "c" + std::to_string(i);
        descs[i].name = names[i].data();
        descs[i].typid = 25;
    }
    PQsetResultAttrs(result, static_cast<int>(in_columns), descs.data());
    for (const auto& row : in_rows)
    {
        auto* cells = static_cast<pg_cell*>(pqResultAlloc(result, row.size() * sizeof(pg_cell), true));
        for (std::size_t c = 0; c < row.size(); ++c)
        {
            if (!row[c])
            {
                cells[c].len = -1;
                cells[c].value = result->null_field;
            }
            else
            {
                cells[c].len = static_cast<std::int32_t>(row[c]->size());
                cells[c].value = pqResultStrdup(result, row[c]->c_str());
            }
        }
        const char* error = nullptr;
        pqAddTuple(result, cells, &error);
    }
    return result;
}

/// Rows of numbered texts: row r, column c holds "r:c"; the cells of column in_nullColumn are NULL in odd rows.
inline Ovrin::PostgreSQLODBC::VUDCopiedRows MakeCopiedRows(std::size_t in_rows, std::size_t in_columns,
                                                           std::size_t in_nullColumn = SIZE_MAX)
{
    Ovrin::PostgreSQLODBC::VUDCopiedRows rows(in_rows);
    for (std::size_t r = 0; r < in_rows; ++r)
    {
        for (std::size_t c = 0; c < in_columns; ++c)
        {
            const bool isNull = c == in_nullColumn && 1 == r % 2;
            rows[r].emplace_back(isNull ? std::string() : std::to_string(r) + ":" + std::to_string(c), !isNull);
        }
    }
    return rows;
}
} // namespace bulk_test
