// The product file reader on files made by the build's generator: values read back, the later of two elements,
// blank values, line-feed chunks, pieces of 16 bytes, UTF-8 text, and the files that give no values.
#include "DriverSupport/Product/DriverID.h"
#include "DSI/DSITestSupport.h"
#include "ProductFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Ovrin::DriverSupport;
using namespace Ovrin::Support;

namespace driver_id_test
{
/// The instance's value of the name in UTF-8, "<null>" for DID_VAL_NOT_FOUND.
std::string Value(DriverID& in_file, const char* in_name)
{
    const ovrin_wstring& value = DriverID::GetDriverIDValue(ovrin_wstring(), ovrin_wstring(in_name), &in_file);
    return value.IsNull() ? "<null>" : value.GetAsUTF8();
}

std::string ReadBytes(const std::string& in_path)
{
    std::ifstream file(in_path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class DriverIDTest : public ::testing::Test
{
protected:
    /// A product file of the XML in the test's folder.
    std::string Product(const std::string& in_xml, const char* in_name = "product.did")
    {
        const std::string path = m_dir.Path() + in_name;
        OvrinTest::WriteProductFile(in_xml, path);
        return path;
    }

    OvrinTest::TempDir m_dir;
};

TEST_F(DriverIDTest, ValuesReadBack)
{
    DriverID file(ovrin_wstring(Product(OvrinTest::ProductXml({{"vendor-name", "Norvia"},
                                                               {"driver-name", " My Driver "},
                                                               {"version-number", "2.0.1.7"},
                                                               {"vendor-name", "Later Vendor"}, // the later one wins
                                                               {"access-mode", "   "},          // blank: empty
                                                               {"datasource-name", "Zelvane \xC3\xA9t\xC3\xA9"}}))));
    EXPECT_EQ("Later Vendor", Value(file, "vendor-name"));
    EXPECT_EQ("My Driver", Value(file, "driver-name")); // trimmed
    EXPECT_EQ("2.0.1.7", Value(file, "version-number"));
    EXPECT_EQ("", Value(file, "access-mode"));
    EXPECT_EQ("Zelvane \xC3\xA9t\xC3\xA9", Value(file, "datasource-name")); // UTF-8 text stays itself
    EXPECT_EQ("<null>", Value(file, "min-tls"));
    EXPECT_EQ("<null>", Value(file, "Vendor-Name")); // names are exact
}

// A chunk of text that begins with a line feed is no part of a value; expat hands every line feed over as a chunk
// of its own, so values lose their line feeds. Text before a child element is kept for the child, as the reader
// takes each element that carries text as one value.
TEST_F(DriverIDTest, TextChunksAndNesting)
{
    DriverID file(
        ovrin_wstring(Product("<product>\n<a>one\ntwo</a>\n<b>lead<c>inner</c></b>\n<d>\nx</d>\n</product>")));
    EXPECT_EQ("onetwo", Value(file, "a"));
    EXPECT_EQ("leadinner", Value(file, "c"));
    EXPECT_EQ("<null>", Value(file, "b"));
    EXPECT_EQ("x", Value(file, "d"));
    EXPECT_EQ("<null>", Value(file, "product"));
}

// The cipher text is read in pieces of 16 bytes and the last block is finalised only after a piece that gave
// output: a file of a single block (a text below 16 bytes) gives nothing, longer texts decipher whole.
TEST_F(DriverIDTest, PiecesOfSixteenBytes)
{
    struct Case
    {
        std::size_t valueLength; // the XML is 7 bytes longer
        bool read;
    };
    for (const Case& c :
         {Case{0, false}, Case{1, false}, Case{8, false}, Case{9, true}, Case{25, true}, Case{1000, true}})
    {
        const std::string value(c.valueLength, 'v');
        DriverID file(ovrin_wstring(Product("<e>" + value + "</e>")));
        EXPECT_EQ(c.read ? value : "<null>", Value(file, "e")) << c.valueLength + 7 << " bytes of XML";
    }
}

TEST_F(DriverIDTest, FilesThatGiveNoValues)
{
    const std::string good = Product(OvrinTest::ProductXml({{"vendor-name", "Norvia"}}));
    const std::string cipher = ReadBytes(good);

    OvrinTest::WriteFile(m_dir.Path() + "plain.did", OvrinTest::ProductXml({{"vendor-name", "Norvia"}}));
    OvrinTest::WriteFile(m_dir.Path() + "flipped.did", std::string(cipher).replace(0, 1, 1, char(cipher[0] ^ 0x55)));
    OvrinTest::WriteFile(m_dir.Path() + "empty.did", "");
    std::filesystem::create_directories(m_dir.Path() + "folder.did");
    const char* const cases[] = {
        "missing.did", // no file
        "plain.did",   // not enciphered: the padding check fails and the garbage is no XML
        "flipped.did", // the first block changed
        "empty.did",   //
        "folder.did",  // a folder, which opening refuses with an ErrorException
    };
    for (const char* name : cases)
    {
        DriverID file(ovrin_wstring(m_dir.Path() + name));
        EXPECT_EQ("<null>", Value(file, "vendor-name")) << name;
    }
}

// Elements completed before an XML fault keep their values; a file cut inside the last block keeps what the whole
// blocks before gave.
TEST_F(DriverIDTest, FaultsKeepWhatWasReadBefore)
{
    DriverID broken(ovrin_wstring(Product("<p><vendor-name>Norvia</vendor-name><bad attr=></p>")));
    EXPECT_EQ("Norvia", Value(broken, "vendor-name"));

    const std::string longValue(64, 'w');
    const std::string cipher =
        ReadBytes(Product("<p><vendor-name>Norvia</vendor-name><x>" + longValue + "</x></p>", "whole.did"));
    OvrinTest::WriteFile(m_dir.Path() + "cut.did", cipher.substr(0, cipher.size() - 5));
    DriverID cut(ovrin_wstring(m_dir.Path() + "cut.did"));
    EXPECT_EQ("Norvia", Value(cut, "vendor-name"));
    EXPECT_EQ("<null>", Value(cut, "x"));
}
} // namespace driver_id_test
