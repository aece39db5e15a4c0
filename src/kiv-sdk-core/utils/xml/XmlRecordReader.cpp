// The value readers of the XML record reader.
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

#include "kiv-sdk-core/utils/StringUtils.h"

namespace Kiv
{
namespace Utils
{
namespace Xml
{
namespace XmlRecord
{
std::string ReadText(const XmlNode& element)
{
    return DecodeEscapedXmlText(element.GetText());
}

std::string ReadTrimmedText(const XmlNode& element)
{
    return StringUtils::Trim(ReadText(element).c_str());
}

void ReadValue(const XmlNode& element, std::string& value)
{
    value = ReadText(element);
}

void ReadValue(const XmlNode& element, int32_t& value)
{
    value = StringUtils::ConvertToInt32(ReadTrimmedText(element).c_str());
}

void ReadValue(const XmlNode& element, int64_t& value)
{
    value = StringUtils::ConvertToInt64(ReadTrimmedText(element).c_str());
}

void ReadValue(const XmlNode& element, double& value)
{
    value = StringUtils::ConvertToDouble(ReadTrimmedText(element).c_str());
}

void ReadValue(const XmlNode& element, bool& value)
{
    value = StringUtils::ConvertToBool(ReadTrimmedText(element).c_str());
}

void ReadValue(const XmlNode& element, DateTime& value)
{
    value = DateTime(ReadTrimmedText(element), DateFormat::ISO_8601);
}

void AppendItems(const XmlNode& wrapper, const char* item, std::vector<std::string>& values)
{
    for (XmlNode node = wrapper.FirstChild(item); !node.IsNull(); node = node.NextNode(item))
        values.push_back(node.GetText());
}

void AppendItems(const XmlNode& wrapper, const char* item, std::vector<DateTime>& values)
{
    for (XmlNode node = wrapper.FirstChild(item); !node.IsNull(); node = node.NextNode(item))
        values.emplace_back(StringUtils::Trim(node.GetText().c_str()), DateFormat::ISO_8601);
}

void ReadEntries(const XmlNode& wrapper, std::map<std::string, std::string>& entries)
{
    for (XmlNode entry = wrapper.FirstChild("entry"); !entry.IsNull(); entry = entry.NextNode("entry"))
        entries[entry.FirstChild("key").GetText()] = entry.FirstChild("value").GetText();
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
