// DSIXmlMessageReader: finds and reads the XML message file of one package name in one locale, a request at a time.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/ovrin_wstring.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace Support
{
class IFile;
}

namespace DSI
{
class ParserContext;

/// Not thread-safe: the message manager calls it under its lock.
class DSIXmlMessageReader
{
public:
    /// Finished text and native error code of one message.
    typedef std::pair<Support::ovrin_wstring, int> Message;
    /// Messages by locale, component id and key.
    typedef std::map<std::string, std::map<int, std::map<Support::ovrin_wstring, Message>>> MessageMap;
    typedef std::map<int, Support::ovrin_wstring> ComponentNames;

    /// in_componentNames: the manager's display names (not owned; read while a file is parsed).
    DSIXmlMessageReader(const Support::ovrin_wstring& in_fileName, const std::string& in_locale, bool in_prefix,
                        const ComponentNames* in_componentNames);
    ~DSIXmlMessageReader();

    /// The two places looked at, in order: <base><locale>/<file>.xml and <base><file>_<locale>.xml; the base is the
    /// "ERRORMESSAGESPATH" setting (relative to the driver's directory unless absolute) or the driver's directory.
    /// Quoted: each in double quotes with inner double quotes doubled.
    std::vector<Support::ovrin_wstring> GetCandidatePaths(bool in_quoted) const;

    /// Reads on until the key of the component has been read (found) or the file ends, adding every message passed
    /// to the locale's part of io_messages (an entry already there is kept), each text behind the vendor prefix
    /// when one is given. False only when the file cannot be opened. A file read to its end answers every later
    /// request with true and not found; read failures throw, and the file is not read again.
    bool GetErrorMessage(const Support::ovrin_wstring& in_key, int in_componentId,
                         const Support::ovrin_wstring* in_vendorPrefix, MessageMap& io_messages, bool& out_found);

    /// The quoted path of the file that was opened (opening it first if it never was), or null when none opened.
    const Support::ovrin_wstring* GetActualPath();

    DSIXmlMessageReader(const DSIXmlMessageReader&) = delete;
    DSIXmlMessageReader& operator=(const DSIXmlMessageReader&) = delete;

private:
    Support::AutoPtr<Support::IFile> OpenFile();
    bool CreateParserContext();

    const Support::ovrin_wstring m_fileName;
    const ComponentNames* m_componentNames;
    const std::string m_locale;
    const bool m_prefix;
    Support::AutoPtr<ParserContext> m_context;
    Support::ovrin_wstring m_actualPath;
    bool m_openAttempted;
    bool m_readToEnd;
};
} // namespace DSI
} // namespace Ovrin
