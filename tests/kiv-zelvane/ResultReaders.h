// Every result class of the management operations by name, each read from an answer into its dump: what the
// reader tests run their documents through. The list is ZelvaneOperations.def's rows with a result.
#pragma once

#include "TestPaths.h"
#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-zelvane/ModelDump.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ZelvaneTest
{
/// An answer whose body is the text (parsed as the XML client parses it; a text that does not parse is no document).
inline Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument> Answer(const std::string& xml)
{
    return Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument>(
        Kiv::Utils::Xml::XmlDocument::CreateFromXmlString(xml), {});
}

template <typename Result> Result ReadAnswer(const std::string& xml)
{
    return Result(Answer(xml));
}

struct ResultReader
{
    const char* name; // the class, "<operation>Result"
    /// Reads the text into a new result, or twice into one when `twice`, and dumps it.
    void (*read)(const std::string& xml, bool twice, Kiv::Zelvane::Model::ModelDump& dump);
};

template <typename Result> void ReadAndDump(const std::string& xml, bool twice, Kiv::Zelvane::Model::ModelDump& dump)
{
    const auto answer = Answer(xml);
    Result result(answer);
    if (twice)
        result = answer;
    DumpMembers(dump, "", result);
}

/// The 123 result classes in the operations' order.
inline const std::vector<ResultReader>& EveryResultReader()
{
    using namespace Kiv::Zelvane::Model;
#define ZV_RESULT_READER_Result(NAME) {#NAME "Result", &ReadAndDump<NAME##Result>},
#define ZV_RESULT_READER_NoResult(NAME)
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) ZV_RESULT_READER_##RESULT_KIND(NAME)
    static const std::vector<ResultReader> readers = {
#include "kiv-zelvane/ZelvaneOperations.def"
    };
    return readers;
}

/// The dump of the text read into the result class of that name; "no such class" for any other name.
inline std::string ReadAndDump(const std::string& resultClass, const std::string& xml, bool twice = false)
{
    for (const ResultReader& reader : EveryResultReader())
        if (resultClass == reader.name)
        {
            Kiv::Zelvane::Model::ModelDump dump;
            reader.read(xml, twice, dump);
            return dump.Text();
        }
    return "no such class: " + resultClass;
}

/// A file of the test tree, relative to tests/.
inline std::string ReadTestFile(const std::string& relative)
{
    std::ifstream file(OvrinTest::BesideTestProgram((std::string(OVRIN_TEST_SOURCE_DIR) + "/" + relative).c_str()),
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace ZelvaneTest

namespace ZelvaneTest
{
/// How an edge row's text is read.
enum EdgeOption : unsigned
{
    InResult = 0,   // the text is the content of the result element, inside its answer with the request id "r"
    Whole = 1,      // the text is the whole answer
    SdkStarted = 2, // read while the SDK runs (so with its enumeration overflow store)
    Twice = 4,      // the answer assigned twice to one result
};

/// One edge case: a result class, a document, the dump lines that must be there and texts that must not.
struct EdgeRow
{
    const char* what;
    const char* resultClass;
    std::string xml;
    std::vector<std::string> lines;
    std::vector<std::string> absent = {};
    unsigned options = InResult;
};

/// The text of an answer whose result element holds `inner`.
inline std::string InAnswer(const std::string& resultClass, const std::string& inner)
{
    const std::string operation = resultClass.substr(0, resultClass.size() - 6);
    return "<" + operation + "Response><" + resultClass + ">" + inner + "</" + resultClass +
           "><ResponseMetadata><RequestId>r</RequestId></ResponseMetadata></" + operation + "Response>";
}

/// Compares the dump with the golden file (relative to tests/), after writing it there when OVRIN_UPDATE_GOLDEN is 1.
void ExpectMatchesGolden(const std::string& golden, const std::string& dump);

/// The dump of one row's document.
std::string DumpOfRow(const EdgeRow& row);
/// Runs every row, each case traced with its description.
void ExpectEdgeRows(const std::vector<EdgeRow>& rows);
} // namespace ZelvaneTest
