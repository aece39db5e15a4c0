// The runner of the reader tests' edge rows.
#include "kiv-zelvane/ResultReaders.h"

#include "kiv-sdk-core/Kiv.h"

#include <gtest/gtest.h>

namespace ZelvaneTest
{
// Reads one row into its dump. InResult is zero and cannot be tested as a bit, so a row without
// Whole is wrapped in an answer.
std::string DumpOfRow(const EdgeRow& row)
{
    const std::string xml = (row.options & Whole) != 0 ? row.xml : InAnswer(row.resultClass, row.xml);
    Kiv::SDKOptions options;
    if ((row.options & SdkStarted) != 0)
        Kiv::InitAPI(options);
    const std::string dump = ReadAndDump(row.resultClass, xml, (row.options & Twice) != 0);
    // Shut down only after the dump has been taken, because reading and dumping both need the
    // running SDK's overflow store.
    if ((row.options & SdkStarted) != 0)
        Kiv::ShutdownAPI(options);
    return dump;
}

void ExpectEdgeRows(const std::vector<EdgeRow>& rows)
{
    for (const EdgeRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::string dump = DumpOfRow(row);
        // The added newline pins the line's end, so "a = 1" is not found in "a = 12".
        for (const std::string& line : row.lines)
            EXPECT_NE(dump.find(line + "\n"), std::string::npos) << "missing: " << line << "\nin:\n" << dump;
        for (const std::string& text : row.absent)
            EXPECT_EQ(dump.find(text), std::string::npos) << "unexpected: " << text << "\nin:\n" << dump;
    }
}
} // namespace ZelvaneTest
