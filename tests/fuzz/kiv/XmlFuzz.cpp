// Fuzz target: any text through the XML document. A failed parse never throws and names its error; a document that
// parses can be walked, its texts read and decoded, copied and printed. (tinyxml2 accepts some texts, such as
// markup after the root, whose printed form it then refuses, so the printed text is not parsed again.)
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace
{
using namespace Kiv::Utils::Xml;

void check(bool condition)
{
    if (!condition)
        abort();
}

// Visits the elements depth first, up to a bounded number.
void walk(const XmlNode& node, int& budget)
{
    for (XmlNode child = node.FirstChild(); !child.IsNull() && budget > 0; child = child.NextNode(), --budget)
    {
        DecodeEscapedXmlText(child.GetText());
        child.GetAttributeValue("a");
        child.HasChildren();
        walk(child, budget);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    XmlDocument document = XmlDocument::CreateFromXmlString(text);
    if (!document.WasParseSuccessful())
    {
        check(!document.GetErrorMessage().empty());
        return 0;
    }
    int budget = 1000;
    walk(document.GetRootElement(), budget);
    XmlDocument copy(document);
    check(!copy.ConvertToString().empty());
    return 0;
}
