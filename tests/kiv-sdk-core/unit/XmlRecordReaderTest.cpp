// The generic XML model reader over a record of every member kind: conversions, flags, lists and maps, merging into
// what a record holds, and the result rule (result element, response metadata, debug line).
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

#include "kiv-sdk-core/CapturingLogSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace XmlRecordReaderTestModel
{
enum class Shade : int32_t
{
    NOT_SET = 0,
    light,
    dark,
};
namespace ShadeMapper
{
inline Shade GetShadeForName(const std::string& name)
{
    return name == "light" ? Shade::light : name == "dark" ? Shade::dark : Shade::NOT_SET;
}
} // namespace ShadeMapper

#define TEST_INNER(MEMBER, LIST) MEMBER(String, Name, "Name")
class Inner
{
    KIV_XML_RECORD(Inner, TEST_INNER)
};

// Every kind once, in a record with flags and in a result without.
#define TEST_ALL_KINDS(MEMBER, LIST)                                                                                   \
    MEMBER(String, Text, "Text")                                                                                       \
    MEMBER(Int32, Small, "Small")                                                                                      \
    MEMBER(Int64, Large, "Large")                                                                                      \
    MEMBER(Double, Real, "Real")                                                                                       \
    MEMBER(Bool, Switch, "Switch")                                                                                     \
    MEMBER(Timestamp, When, "When")                                                                                    \
    MEMBER(Enum, Tone, "Tone", Shade)                                                                                  \
    MEMBER(Record, Nested, "Nested", Inner)                                                                            \
    LIST(String, Words, "Words", "w")                                                                                  \
    LIST(Timestamp, Times, "Times", "t")                                                                               \
    LIST(Record, Items, "Items", "item", Inner)                                                                        \
    MEMBER(Map, Attributes, "Attributes")

class AllKinds
{
    KIV_XML_RECORD(AllKinds, TEST_ALL_KINDS)
};

class Metadata
{
public:
    Metadata& operator=(const Kiv::Utils::Xml::XmlNode& node)
    {
        if (!node.IsNull())
            m_requestId = node.FirstChild("RequestId").GetText();
        return *this;
    }
    const std::string& GetRequestId() const { return m_requestId; }

private:
    std::string m_requestId;
};

class AllKindsResult
{
    KIV_XML_RESULT(AllKindsResult, TEST_ALL_KINDS, Metadata)
};

KIV_XML_RECORD_READER(Inner, TEST_INNER)
KIV_XML_RECORD_READER(AllKinds, TEST_ALL_KINDS)
KIV_XML_RESULT_READER(AllKindsResult, TEST_ALL_KINDS, "Test::")

// An element of the given children, parsed and read into a fresh record.
struct Parsed
{
    explicit Parsed(const std::string& children)
        : document(Kiv::Utils::Xml::XmlDocument::CreateFromXmlString("<R>" + children + "</R>"))
    {
        record = document.GetRootElement();
    }
    Kiv::Utils::Xml::XmlDocument document;
    AllKinds record;
};

AllKindsResult ReadResult(const std::string& xml)
{
    Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument> answer(
        Kiv::Utils::Xml::XmlDocument::CreateFromXmlString(xml), {});
    return AllKindsResult(answer);
}
} // namespace XmlRecordReaderTestModel

using namespace XmlRecordReaderTestModel;

TEST(KivXmlRecordReader, EveryKind)
{
    Parsed parsed(" <Text> a&amp;b </Text><Small> 42 </Small><Large>-9007199254740993</Large><Real> 2.5e3 </Real>"
                  "<Switch>TRUE</Switch><When> 2024-05-01T12:00:00Z </When><Tone> dark </Tone>"
                  "<Nested><Name>n&lt;1</Name></Nested>"
                  "<Words><w>a&amp;b</w><other>x</other><w> c </w></Words>"
                  "<Times><t> 2024-05-01T12:00:00Z </t><t>soon</t></Times>"
                  "<Items><item><Name>i1</Name></item><skip/><item/></Items>"
                  "<Attributes><entry><key>k&amp;</key><value>v1</value></entry><entry><key>k&amp;</key>"
                  "<value>v2</value></entry><entry><value>no key</value></entry></Attributes>");
    const AllKinds& r = parsed.record;
    EXPECT_EQ(r.GetText(), " a&b "); // decoded, not trimmed
    EXPECT_EQ(r.GetSmall(), 42);
    EXPECT_EQ(r.GetLarge(), -9007199254740993LL);
    EXPECT_EQ(r.GetReal(), 2500.0);
    EXPECT_TRUE(r.GetSwitch());
    EXPECT_EQ(r.GetWhen().Millis(), 1714564800000LL);
    EXPECT_EQ(r.GetTone(), Shade::dark); // trimmed before the mapper sees it
    EXPECT_EQ(r.GetNested().GetName(), "n<1");
    EXPECT_EQ(r.GetWords(), (std::vector<std::string>{"a&amp;b", " c "})); // as printed: neither decoded nor trimmed
    ASSERT_EQ(r.GetTimes().size(), 2u);                                    // an invalid timestamp is kept
    EXPECT_EQ(r.GetTimes()[0].Millis(), 1714564800000LL);
    EXPECT_FALSE(r.GetTimes()[1].WasParseSuccessful());
    ASSERT_EQ(r.GetItems().size(), 2u);
    EXPECT_EQ(r.GetItems()[0].GetName(), "i1");
    EXPECT_FALSE(r.GetItems()[1].NameHasBeenSet());
    EXPECT_EQ(r.GetAttributes(), (std::map<std::string, std::string>{{"k&amp;", "v2"}, {"", "no key"}}));
    EXPECT_TRUE(r.TextHasBeenSet() && r.SmallHasBeenSet() && r.LargeHasBeenSet() && r.RealHasBeenSet() &&
                r.SwitchHasBeenSet() && r.WhenHasBeenSet() && r.ToneHasBeenSet() && r.NestedHasBeenSet() &&
                r.WordsHasBeenSet() && r.TimesHasBeenSet() && r.ItemsHasBeenSet() && r.AttributesHasBeenSet());
}

TEST(KivXmlRecordReader, ConversionsAndFlags)
{
    struct Case
    {
        const char* what;
        const char* children;
        int32_t small;
        bool flagSet;
        bool switchValue;
        bool whenValid;
    };
    const Case cases[] = {
        {"no element: value and flag untouched", "", 0, false, false, true},
        {"an empty element raises the flag and gives 0, false, an invalid time", "<Small/><Switch/><When/>", 0, true,
         false, false},
        {"beyond 32 bits: the low 32 bits", "<Small>4294967297</Small>", 1, true, false, true},
        {"trailing characters: the leading number", "<Small>-7x</Small><Switch> 1 </Switch>", -7, true, true, true},
        {"no leading digits: 0", "<Small>x7</Small><Switch>yes</Switch>", 0, true, false, true},
        {"of two elements the first", "<Small>1</Small><Small>2</Small><Switch>0</Switch>", 1, true, false, true},
        {"names are case-sensitive", "<small>5</small><switch>true</switch>", 0, false, false, true},
        {"deeper descendants are not members", "<X><Small>5</Small></X>", 0, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Parsed parsed(c.children);
        EXPECT_EQ(parsed.record.GetSmall(), c.small);
        EXPECT_EQ(parsed.record.SmallHasBeenSet(), c.flagSet);
        EXPECT_EQ(parsed.record.GetSwitch(), c.switchValue);
        EXPECT_EQ(parsed.record.GetWhen().WasParseSuccessful(), c.whenValid);
    }
}

TEST(KivXmlRecordReader, ReadingMergesAndNeverClears)
{
    Parsed parsed("<Small>3</Small><Words><w>a</w></Words><Items><item><Name>x</Name></item></Items>"
                  "<Attributes><entry><key>k</key><value>1</value></entry></Attributes>");
    auto second = Kiv::Utils::Xml::XmlDocument::CreateFromXmlString(
        "<R><Text>t</Text><Words/><Items><item/></Items>"
        "<Attributes><entry><key>k</key><value>2</value></entry></Attributes></R>");
    parsed.record = second.GetRootElement();
    EXPECT_EQ(parsed.record.GetSmall(), 3); // absent the second time: kept with its flag
    EXPECT_TRUE(parsed.record.SmallHasBeenSet());
    EXPECT_EQ(parsed.record.GetText(), "t");
    EXPECT_EQ(parsed.record.GetWords(), std::vector<std::string>{"a"}); // an empty wrapper appends nothing
    EXPECT_EQ(parsed.record.GetItems().size(), 2u);
    EXPECT_EQ(parsed.record.GetAttributes().at("k"), "2");

    AllKinds before = parsed.record;
    parsed.record = Kiv::Utils::Xml::XmlDocument().GetRootElement(); // a null node
    EXPECT_EQ(parsed.record.GetItems().size(), before.GetItems().size());
    EXPECT_EQ(parsed.record.GetText(), before.GetText());
}

TEST(KivXmlRecordReader, TheResultRule)
{
    struct Case
    {
        const char* what;
        const char* xml;
        const char* text;
        const char* requestId;
        size_t debugLines;
    };
    const Case cases[] = {
        {"the result element as a child of the root",
         "<Answer><AllKindsResult><Text>a</Text></AllKindsResult>"
         "<ResponseMetadata><RequestId>r1</RequestId></ResponseMetadata></Answer>",
         "a", "r1", 1},
        {"the result element as the root; its metadata among its own children",
         "<AllKindsResult><Text>b</Text><ResponseMetadata><RequestId>r2</RequestId></ResponseMetadata>"
         "</AllKindsResult>",
         "b", "r2", 1},
        {"a grandchild is not the result element",
         "<Answer><X><AllKindsResult><Text>c</Text></AllKindsResult></X></Answer>", "", "", 1},
        {"the root's name in another case is not the result element", "<allkindsresult><Text>d</Text></allkindsresult>",
         "", "", 1},
        {"metadata inside the result element below another root is not read",
         "<Answer><AllKindsResult><ResponseMetadata><RequestId>r3</RequestId></ResponseMetadata>"
         "</AllKindsResult></Answer>",
         "", "", 1},
        {"an empty document: nothing read, nothing logged", "", "", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Debug);
        AllKindsResult result = ReadResult(c.xml);
        EXPECT_EQ(result.GetText(), c.text);
        EXPECT_EQ(result.GetResponseMetadata().GetRequestId(), c.requestId);
        EXPECT_EQ(log->LinesContaining(std::string("x-nrvn-request-id: ") + c.requestId).size(), c.debugLines);
        EXPECT_EQ(log->LinesContaining("Test::AllKindsResult").size(), c.debugLines);
    }
    CloudTest::ScopedCapturingLog quiet(Kiv::Utils::Logging::LogLevel::Info);
    (void)ReadResult("<AllKindsResult/>");
    EXPECT_TRUE(quiet->Lines().empty()); // the debug line only at Debug and finer
}
