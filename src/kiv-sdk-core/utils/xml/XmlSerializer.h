// The SDK core's read interface to XML over tinyxml2: a parsed document and its element nodes, and the decoding of
// the escaped text that GetText returns.
#pragma once

#include <iosfwd>
#include <string>

namespace tinyxml2
{
class XMLDocument;
class XMLNode;
} // namespace tinyxml2

namespace Kiv
{
namespace Utils
{
namespace Xml
{
class XmlDocument;

/// An element of a document (or a null node); a small value that stays valid while its document lives and is not
/// reassigned. Names are matched exactly, byte for byte, prefixes included.
class XmlNode
{
public:
    XmlNode(const XmlNode& other) = default;
    XmlNode& operator=(const XmlNode& other) = default;

    bool IsNull() const { return m_node == nullptr; }
    /// "" for a null node.
    std::string GetName() const;
    /// The children printed one after another as XML (text with "&", "<" and ">" escaped again, child elements as
    /// markup); "" for a null node. DecodeEscapedXmlText gives the plain value of a text.
    std::string GetText() const;
    /// The first attribute with exactly this name; "" when absent, empty, or for a null node.
    std::string GetAttributeValue(const std::string& name) const;
    /// The first child element, or the first with this name (null: any); a null node when none.
    XmlNode FirstChild() const;
    XmlNode FirstChild(const char* name) const;
    /// The next sibling element, or the next with this name (null: any); a null node when none.
    XmlNode NextNode() const;
    XmlNode NextNode(const char* name) const;
    /// Any child or next sibling at all, text included.
    bool HasChildren() const;
    bool HasNextNode() const;

private:
    XmlNode(tinyxml2::XMLNode* node, const XmlDocument& document);

    tinyxml2::XMLNode* m_node;
    const XmlDocument* m_doc;

    friend class XmlDocument;
};

class XmlDocument
{
public:
    /// No document: it reports success and has a null root.
    XmlDocument();
    /// A deep copy, or none.
    XmlDocument(const XmlDocument& other);
    XmlDocument(XmlDocument&& other) noexcept;
    /// Copying a document without tinyxml2 document leaves this one without document.
    XmlDocument& operator=(const XmlDocument& other);
    /// Exchanges the two documents.
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    ~XmlDocument();

    /// A document holding the parsed text, even when the parse failed (see WasParseSuccessful).
    static XmlDocument CreateFromXmlString(const std::string& xmlText);
    /// Reads the whole stream, then as above.
    static XmlDocument CreateFromXmlStream(std::iostream& xmlStream);

    /// True without document or when tinyxml2 reports no error.
    bool WasParseSuccessful() const;
    /// tinyxml2's name of the error ("XML_ERROR_PARSING_ELEMENT"); "" without document or error.
    std::string GetErrorMessage() const;
    /// The first child of the document that is an element (so a declaration is skipped), or a null node.
    XmlNode GetRootElement() const;
    /// An XML declaration of version 1.0 and the whole document, indented; "" without document.
    std::string ConvertToString() const;

private:
    tinyxml2::XMLDocument* m_doc;
};

/// One left-to-right pass: at each "&" the entities &quot; &apos; &lt; &gt; &amp; &#xA; and &#xD; give their
/// characters; every other character is copied. So "&amp;lt;" gives "&lt;" and "&amp;#xA;" gives "&#xA;".
std::string DecodeEscapedXmlText(const std::string& textToDecode);
} // namespace Xml
} // namespace Utils
} // namespace Kiv
