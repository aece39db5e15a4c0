// DSIXmlMessageReader: the candidate paths, opening the first that opens, and reading on for one request.
#include "DSI/DSIXmlMessageReader.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/Internal/SafeLog.h"
#include "DSI/ParserContext.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/BinaryFile.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
/// The path in double quotes, inner double quotes doubled.
ovrin_wstring Quote(const ovrin_wstring& in_path)
{
    // Inner quotes are doubled before the outer ones are added, otherwise the outer ones would be
    // doubled too: a"b becomes "a""b".
    ovrin_wstring quoted(in_path);
    quoted.Replace(ovrin_wstring(L"\""), ovrin_wstring(L"\"\""));
    return ovrin_wstring(L"\"") + quoted + ovrin_wstring(L"\"");
}

/// Adds every message to the locale's map and asks to pause at the requested one.
class CacheSink : public ParserContext::MessageSink
{
public:
    // The key, prefix, map and flag are held by reference or pointer, so they must outlive the
    // sink; GetErrorMessage makes one on its stack for a single parse.
    CacheSink(const ovrin_wstring& in_key, int in_componentId, const ovrin_wstring* in_vendorPrefix,
              std::map<int, std::map<ovrin_wstring, DSIXmlMessageReader::Message>>& io_messages, bool& out_found)
        : m_key(in_key), m_componentId(in_componentId), m_vendorPrefix(in_vendorPrefix), m_messages(io_messages),
          m_found(out_found)
    {
    }

    bool Add(int in_componentId, const ovrin_wstring& in_key, ovrin_wstring in_text, int in_nativeCode) override
    {
        // The prefix becomes part of the cached text, so a message keeps the prefix of the request
        // during which it was read, even if that request was for another key.
        if (m_vendorPrefix)
            in_text = *m_vendorPrefix + in_text;
        // emplace leaves an existing entry alone, so the first message read for a component and
        // key wins over a later duplicate.
        m_messages[in_componentId].emplace(in_key, DSIXmlMessageReader::Message(std::move(in_text), in_nativeCode));
        if (in_componentId == m_componentId && in_key == m_key)
        {
            m_found = true;
            return true;
        }
        return false;
    }

private:
    const ovrin_wstring& m_key;
    const int m_componentId;
    const ovrin_wstring* m_vendorPrefix;
    std::map<int, std::map<ovrin_wstring, DSIXmlMessageReader::Message>>& m_messages;
    bool& m_found;
};
} // namespace

// Opens nothing; the file is looked for at the first request. The component names are kept as a
// pointer and handed to the parser later, so they must live that long.
DSIXmlMessageReader::DSIXmlMessageReader(const ovrin_wstring& in_fileName, const std::string& in_locale, bool in_prefix,
                                         const ComponentNames* in_componentNames)
    : m_fileName(in_fileName), m_componentNames(in_componentNames), m_locale(in_locale), m_prefix(in_prefix),
      m_openAttempted(false), m_readToEnd(false)
{
}

DSIXmlMessageReader::~DSIXmlMessageReader() = default;

// The order is the order of preference. For locale en-US and file name Msgs, the paths are
// en-US/Msgs.xml and then Msgs_en-US.xml, both under the base path. Without a driver the location
// passed on is empty.
std::vector<ovrin_wstring> DSIXmlMessageReader::GetCandidatePaths(bool in_quoted) const
{
    const IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    const std::string driverLocation = driver ? driver->GetDriverLocation().GetAsUTF8() : std::string();
    const ovrin_wstring base = ovrin_wstring::CreateFromUTF8(OvrinSettingReader::GetErrorMessagesPath(driverLocation));
    const ovrin_wstring locale = ovrin_wstring::CreateFromUTF8(m_locale);
    std::vector<ovrin_wstring> paths{base + locale + ovrin_wstring(L"/") + m_fileName + ovrin_wstring(L".xml"),
                                     base + m_fileName + ovrin_wstring(L"_") + locale + ovrin_wstring(L".xml")};
    if (in_quoted)
    {
        for (ovrin_wstring& path : paths)
            path = Quote(path);
    }
    return paths;
}

AutoPtr<IFile> DSIXmlMessageReader::OpenFile()
{
    if (m_openAttempted)
        return AutoPtr<IFile>();
    // Set before the attempts, so the candidates are tried once in the reader's life, whether or
    // not one opens.
    m_openAttempted = true;
    for (const ovrin_wstring& path : GetCandidatePaths(false))
    {
        try
        {
            AutoPtr<IFile> file(new BinaryFile(path, OPENMODE_READONLY, ILogger::GetGlobalLogger(), false));
            if (file->IsOpen())
            {
                m_actualPath = Quote(path);
                return file;
            }
            file->Close();
        }
        catch (...)
        {
            // A path that throws is only logged and the loop goes on to the next, so a file that
            // cannot be opened does not itself raise an error.
            const std::string text = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
            OVRIN_DSI_SAFE_LOG("DEBUG_LOG", OVRIN_LOG_DEBUG, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                               "DSIXmlMessageReader", "OpenFile",
                               "Exception occurred when attempting to open file '%s': %s", path.GetAsUTF8().c_str(),
                               text.c_str());
        }
    }
    return AutoPtr<IFile>();
}

bool DSIXmlMessageReader::CreateParserContext()
{
    // An existing context is a parse paused at an earlier message; keeping it lets the next
    // request read on from there.
    if (m_context)
        return true;
    AutoPtr<IFile> file = OpenFile();
    if (!file)
        return false;
    // OpenFile has set m_actualPath by now, so the parser gets the path of the file it reads.
    m_context.Reset(new ParserContext(std::move(file), m_actualPath, m_componentNames, m_prefix));
    return true;
}

const ovrin_wstring* DSIXmlMessageReader::GetActualPath()
{
    // After a full read the context is gone but the path is still stored, so there is nothing to
    // open. The result is null if no candidate opened.
    if (!m_readToEnd)
        CreateParserContext();
    return m_actualPath.IsEmpty() ? nullptr : &m_actualPath;
}

// The return value tells whether the file could be used, and out_found whether this call met the
// key. Messages read on the way to the key are cached as well.
bool DSIXmlMessageReader::GetErrorMessage(const ovrin_wstring& in_key, int in_componentId,
                                          const ovrin_wstring* in_vendorPrefix, MessageMap& io_messages,
                                          bool& out_found)
{
    out_found = false;
    // Read to its end before: every message of the file is cached, so the key is not in it.
    if (m_readToEnd)
        return true;
    if (!CreateParserContext())
        return false;
    CacheSink sink(in_key, in_componentId, in_vendorPrefix, io_messages[m_locale], out_found);
    bool paused;
    try
    {
        paused = m_context->ParseXMLFile(sink);
    }
    catch (...)
    {
        // The context is dropped after a failed parse. As the file is opened only once, later
        // requests then return false, while messages cached before the failure stay in the map.
        m_context.Reset();
        throw;
    }
    if (!paused)
    {
        // The context is no longer needed, and the flag makes later requests return at once.
        m_context.Reset();
        m_readToEnd = true;
    }
    return true;
}
} // namespace DSI
} // namespace Ovrin
