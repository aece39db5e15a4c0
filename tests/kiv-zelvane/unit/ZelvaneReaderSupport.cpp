// The reader tests' golden comparison and the runner of their edge rows.
#include "kiv-zelvane/ResultReaders.h"

#include "kiv-sdk-core/Kiv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace ZelvaneTest
{
void ExpectMatchesGolden(const std::string& golden, const std::string& dump)
{
    // Only the exact value "1" rewrites the file. The null test comes first because a std::string
    // cannot be built from a null pointer.
    const char* update = std::getenv("OVRIN_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1")
    {
        // Binary mode keeps "\n" as one byte on every platform.
        std::ofstream out(OvrinTest::BesideTestProgram((std::string(OVRIN_TEST_SOURCE_DIR) + "/" + golden).c_str()),
                          std::ios::binary);
        out << dump;
    }
    // The stream was closed at the end of the block above, so a rewritten file is complete before
    // it is read here.
    EXPECT_EQ(dump, ReadTestFile(golden));
}

std::string DumpOfRow(const EdgeRow& row)
{
    const std::string xml = (row.options & Whole) != 0 ? row.xml : InAnswer(row.resultClass, row.xml);
    Kiv::SDKOptions options;
    if ((row.options & SdkStarted) != 0)
        Kiv::InitAPI(options);
    // The dump is taken while the SDK is still up, so that enumerations are read and printed under
    // the same conditions.
    const std::string dump = ReadAndDump(row.resultClass, xml, (row.options & Twice) != 0);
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
        // The added "\n" ties the match to the line's end: "Nodes = 4" must not be found in "Nodes
        // = 42".
        for (const std::string& line : row.lines)
            EXPECT_NE(dump.find(line + "\n"), std::string::npos) << "missing: " << line << "\nin:\n" << dump;
        for (const std::string& text : row.absent)
            EXPECT_EQ(dump.find(text), std::string::npos) << "unexpected: " << text << "\nin:\n" << dump;
    }
}
} // namespace ZelvaneTest
