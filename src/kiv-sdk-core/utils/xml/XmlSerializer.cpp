// The XML document and nodes over tinyxml2 (included here only), and the decoding of escaped text.
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"

#include "kiv-sdk-core/Memory.h"

#include <tinyxml2.h>

#include <cstring>
#include <istream>
#include <iterator>
#include <utility>

namespace Kiv
{
namespace Utils
{
namespace Xml
{
namespace
{
constexpr const char* kXmlAllocationTag = "XmlDocument";

tinyxml2::XMLDocument* newDocument()
{
    return Kiv::New<tinyxml2::XMLDocument>(kXmlAllocationTag, true, tinyxml2::PRESERVE_WHITESPACE);
}

// The entities that DecodeEscapedXmlText knows, with their characters.
struct Entity
{
    const char* text;
    size_t length;
    char character;
};

constexpr Entity kEntities[] = {
    {"&quot;", 6, '"'}, {"&apos;", 6, '\''}, {"&lt;", 4, '<'},   {"&gt;", 4, '>'},
    {"&amp;", 5, '&'},  {"&#xA;", 5, '\n'},  {"&#xD;", 5, '\r'},
};
static_assert(sizeof(kEntities) / sizeof(kEntities[0]) == 7);
} // namespace

XmlNode::XmlNode(tinyxml2::XMLNode* node, const XmlDocument& document) : m_node(node), m_doc(&document) {}

std::string XmlNode::GetName() const
{
    return m_node != nullptr && m_node->Value() != nullptr ? m_node->Value() : "";
}

std::string XmlNode::GetText() const
{
    if (m_node == nullptr)
        return "";
    tinyxml2::XMLPrinter printer;
    for (tinyxml2::XMLNode* child = m_node->FirstChild(); child != nullptr; child = child->NextSibling())
        child->Accept(&printer);
    return printer.CStr();
}

std::string XmlNode::GetAttributeValue(const std::string& name) const
{
    tinyxml2::XMLElement* element = m_node != nullptr ? m_node->ToElement() : nullptr;
    const tinyxml2::XMLAttribute* attribute = element != nullptr ? element->FindAttribute(name.c_str()) : nullptr;
    return attribute != nullptr && attribute->Value() != nullptr ? attribute->Value() : "";
}

XmlNode XmlNode::FirstChild() const
{
    return FirstChild(nullptr);
}

XmlNode XmlNode::FirstChild(const char* name) const
{
    return XmlNode(m_node != nullptr ? m_node->FirstChildElement(name) : nullptr, *m_doc);
}

XmlNode XmlNode::NextNode() const
{
    return NextNode(nullptr);
}

XmlNode XmlNode::NextNode(const char* name) const
{
    return XmlNode(m_node != nullptr ? m_node->NextSiblingElement(name) : nullptr, *m_doc);
}

bool XmlNode::HasChildren() const
{
    return m_node != nullptr && !m_node->NoChildren();
}

bool XmlNode::HasNextNode() const
{
    return m_node != nullptr && m_node->NextSibling() != nullptr;
}

XmlDocument::XmlDocument() : m_doc(nullptr) {}

XmlDocument::XmlDocument(const XmlDocument& other) : m_doc(nullptr)
{
    if (other.m_doc == nullptr)
        return;
    m_doc = newDocument();
    if (m_doc != nullptr)
        other.m_doc->DeepCopy(m_doc);
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept : m_doc(std::exchange(other.m_doc, nullptr)) {}

XmlDocument& XmlDocument::operator=(const XmlDocument& other)
{
    if (this == &other)
        return *this;
    if (other.m_doc != nullptr)
    {
        if (m_doc == nullptr)
            m_doc = newDocument();
        else
            m_doc->Clear();
        if (m_doc != nullptr)
            other.m_doc->DeepCopy(m_doc);
        return *this;
    }
    if (m_doc != nullptr)
        m_doc->Clear();
    Kiv::Delete(m_doc);
    m_doc = nullptr;
    return *this;
}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept
{
    std::swap(m_doc, other.m_doc);
    return *this;
}

XmlDocument::~XmlDocument()
{
    Kiv::Delete(m_doc);
}

XmlDocument XmlDocument::CreateFromXmlString(const std::string& xmlText)
{
    XmlDocument document;
    document.m_doc = newDocument();
    if (document.m_doc != nullptr)
        document.m_doc->Parse(xmlText.c_str(), xmlText.size());
    return document;
}

XmlDocument XmlDocument::CreateFromXmlStream(std::iostream& xmlStream)
{
    std::string text((std::istreambuf_iterator<char>(xmlStream)), std::istreambuf_iterator<char>());
    return CreateFromXmlString(text);
}

bool XmlDocument::WasParseSuccessful() const
{
    return m_doc == nullptr || m_doc->ErrorID() == tinyxml2::XML_SUCCESS;
}

std::string XmlDocument::GetErrorMessage() const
{
    if (WasParseSuccessful())
        return "";
    return tinyxml2::XMLDocument::ErrorIDToName(m_doc->ErrorID());
}

XmlNode XmlDocument::GetRootElement() const
{
    return XmlNode(m_doc != nullptr ? m_doc->FirstChildElement() : nullptr, *this);
}

std::string XmlDocument::ConvertToString() const
{
    if (m_doc == nullptr)
        return "";
    tinyxml2::XMLPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\"");
    m_doc->Accept(&printer);
    return printer.CStr();
}

std::string DecodeEscapedXmlText(const std::string& textToDecode)
{
    // One pass, so the text an entity produces is never read again: "&amp;lt;" stays "&lt;" and "&amp;#xA;" stays
    // "&#xA;" instead of turning into a line feed.
    std::string decoded;
    decoded.reserve(textToDecode.size());
    for (size_t at = 0; at < textToDecode.size();)
    {
        const Entity* match = nullptr;
        if (textToDecode[at] == '&')
            for (const Entity& entity : kEntities)
                if (textToDecode.compare(at, entity.length, entity.text) == 0)
                {
                    match = &entity;
                    break;
                }
        if (match != nullptr)
        {
            decoded.push_back(match->character);
            at += match->length;
        }
        else
            decoded.push_back(textToDecode[at++]);
    }
    return decoded;
}
} // namespace Xml
} // namespace Utils
} // namespace Kiv
