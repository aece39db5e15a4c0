// The value readers of the XML record reader.
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

#include "kiv-sdk-core/utils/StringUtils.h"

#include <cstdlib>

namespace Kiv
{
namespace Utils
{
namespace Xml
{
namespace XmlRecord
{
void ReadValue(const XmlNode& node, std::string& value)
{
    value = DecodeEscapedXmlText(node.GetText());
}

void ReadValue(const XmlNode& node, int32_t& value)
{
    std::string text = StringUtils::Trim(DecodeEscapedXmlText(node.GetText()).c_str());
    value = static_cast<int32_t>(std::atol(text.c_str()));
}

void ReadValue(const XmlNode& node, DateTime& value)
{
    std::string text = StringUtils::Trim(DecodeEscapedXmlText(node.GetText()).c_str());
    value = DateTime(text, DateFormat::ISO_8601);
}

XmlNode ResultNode(const XmlDocument& document, const char* resultElement)
{
    XmlNode root = document.GetRootElement();
    if (root.IsNull() || root.GetName() == resultElement)
        return root;
    return root.FirstChild(resultElement);
}
} // namespace XmlRecord
} // namespace Xml
} // namespace Utils
} // namespace Kiv
