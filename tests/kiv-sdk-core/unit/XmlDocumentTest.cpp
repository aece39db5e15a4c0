// The XML document over tinyxml2: roots, navigation by exact names, escaped text and its one-pass decoding, parse
// errors, printing, and copies.
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
using namespace Kiv::Utils::Xml;

const char* kError = "<?xml version=\"1.0\"?>\n<ErrorResponse><Error><Type>Sender</Type><Code>Throttling</Code>"
                     "<Message>Rate exceeded &amp; more</Message><Code>Second</Code></Error>"
                     "<RequestId attr=\"v\" empty=\"\">id-1</RequestId></ErrorResponse>";

TEST(KivXmlDocument, RootAndNavigation)
{
    XmlDocument document = XmlDocument::CreateFromXmlString(kError);
    ASSERT_TRUE(document.WasParseSuccessful());
    EXPECT_EQ(document.GetErrorMessage(), "");
    XmlNode root = document.GetRootElement(); // the declaration is skipped: it is not an element
    EXPECT_EQ(root.GetName(), "ErrorResponse");

    XmlNode error = root.FirstChild("Error");
    XmlNode code = error.FirstChild("Code");
    EXPECT_EQ(code.GetText(), "Throttling");
    XmlNode second = code.NextNode("Code");
    EXPECT_EQ(second.GetText(), "Second");
    EXPECT_TRUE(second.NextNode("Code").IsNull());
    EXPECT_TRUE(error.FirstChild("code").IsNull()); // names are case-sensitive
    EXPECT_EQ(error.FirstChild().GetName(), "Type");
    EXPECT_EQ(error.FirstChild().NextNode().GetName(), "Code");
    EXPECT_TRUE(error.HasNextNode());
    EXPECT_FALSE(root.NextNode().HasNextNode());

    XmlNode requestId = error.NextNode("RequestId");
    EXPECT_EQ(requestId.GetAttributeValue("attr"), "v");
    EXPECT_EQ(requestId.GetAttributeValue("empty"), "");
    EXPECT_EQ(requestId.GetAttributeValue("missing"), "");
    // An element that holds only text has children, but no child element.
    EXPECT_TRUE(requestId.HasChildren());
    EXPECT_TRUE(requestId.FirstChild().IsNull());

    XmlNode null = requestId.FirstChild("none");
    EXPECT_EQ(null.GetName(), "");
    EXPECT_EQ(null.GetText(), "");
    EXPECT_EQ(null.GetAttributeValue("attr"), "");
    EXPECT_FALSE(null.HasChildren());
    EXPECT_TRUE(null.FirstChild().IsNull() && null.NextNode("x").IsNull());
}

TEST(KivXmlDocument, TextComesBackEscapedAndDecodesInOnePass)
{
    XmlDocument document = XmlDocument::CreateFromXmlString(
        "<r><Code>a&amp;b</Code><Password>p&amp;#xA;w&amp;lt;</Password><Mixed>x<b>y</b></Mixed></r>");
    XmlNode root = document.GetRootElement();
    EXPECT_EQ(root.FirstChild("Code").GetText(), "a&amp;b");
    EXPECT_EQ(DecodeEscapedXmlText(root.FirstChild("Code").GetText()), "a&b");
    // A password holding the characters &#xA; arrives as &amp;#xA;: it must come back as those characters.
    EXPECT_EQ(DecodeEscapedXmlText(root.FirstChild("Password").GetText()), "p&#xA;w&lt;");
    EXPECT_EQ(root.FirstChild("Mixed").GetText(), "x<b>y</b>\n"); // child elements as markup, indenting mode
}

TEST(KivXmlDocument, DecodeTable)
{
    struct Case
    {
        std::string text;
        std::string decoded;
    } cases[] = {
        {"&lt;a&gt;", "<a>"},
        {"&quot;q&quot; &apos;s&apos;", "\"q\" 's'"},
        {"line&#xA;break&#xD;", "line\nbreak\r"},
        {"&amp;lt;", "&lt;"},   // the ampersand restored, not decoded again
        {"&amp;#xA;", "&#xA;"}, // not a line feed
        {"&amp;amp;", "&amp;"},
        {"&amp;quot;", "&quot;"},
        {"&unknown; & &amp", "&unknown; & &amp"}, // no entity: copied
        {"&#xa;", "&#xa;"},                       // only the upper-case forms are entities here
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeEscapedXmlText(c.text), c.decoded) << c.text;
}

TEST(KivXmlDocument, ParseErrorsAndEmptyDocuments)
{
    XmlDocument empty = XmlDocument::CreateFromXmlString("");
    EXPECT_FALSE(empty.WasParseSuccessful());
    EXPECT_EQ(empty.GetErrorMessage(), "XML_ERROR_EMPTY_DOCUMENT");
    XmlDocument broken = XmlDocument::CreateFromXmlString("<a><b></a>");
    EXPECT_FALSE(broken.WasParseSuccessful());
    EXPECT_EQ(broken.GetErrorMessage(), "XML_ERROR_MISMATCHED_ELEMENT");

    XmlDocument none;
    EXPECT_TRUE(none.WasParseSuccessful());
    EXPECT_EQ(none.GetErrorMessage(), "");
    EXPECT_TRUE(none.GetRootElement().IsNull());
    EXPECT_EQ(none.ConvertToString(), "");

    std::stringstream stream("<fromStream>1</fromStream>");
    XmlDocument streamed = XmlDocument::CreateFromXmlStream(stream);
    EXPECT_EQ(streamed.GetRootElement().GetText(), "1");
}

TEST(KivXmlDocument, PrintingAndCopies)
{
    XmlDocument document = XmlDocument::CreateFromXmlString("<root>value</root>");
    std::string printed = document.ConvertToString();
    EXPECT_EQ(printed.rfind("<?xml version=\"1.0\"?>", 0), 0u) << printed;
    EXPECT_NE(printed.find("<root>value</root>"), std::string::npos) << printed;

    XmlDocument copy(document);
    EXPECT_EQ(copy.GetRootElement().GetText(), "value");
    XmlDocument assigned = XmlDocument::CreateFromXmlString("<other/>");
    assigned = document;
    EXPECT_EQ(assigned.GetRootElement().GetName(), "root");
    const XmlDocument& self = assigned;
    assigned = self; // self-assignment changes nothing
    EXPECT_EQ(assigned.GetRootElement().GetName(), "root");

    // Copy-assigning a document without tinyxml2 document empties the target, which then reports success.
    XmlDocument failed = XmlDocument::CreateFromXmlString("<a");
    EXPECT_FALSE(failed.WasParseSuccessful());
    const XmlDocument noDocument;
    failed = noDocument;
    EXPECT_TRUE(failed.WasParseSuccessful());
    EXPECT_TRUE(failed.GetRootElement().IsNull());

    XmlDocument moved(std::move(copy));
    EXPECT_EQ(moved.GetRootElement().GetName(), "root");
    EXPECT_TRUE(copy.GetRootElement().IsNull()); // NOLINT(bugprone-use-after-move): the moved-from state
    moved = std::move(assigned);
    EXPECT_EQ(moved.GetRootElement().GetName(), "root");
}
} // namespace
