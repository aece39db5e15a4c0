// ParserContext: the incremental read of one XML message file with expat, 8 KiB at a time, pausing after the
// message a caller asked for and resuming there on the next request.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/ovrin_wstring.h"

#include <cstddef>
#include <map>
#include <string>

struct XML_ParserStruct;

namespace Ovrin
{
namespace Support
{
class IFile;
}

namespace DSI
{
/// Not thread-safe: the message manager calls it under its lock.
class ParserContext
{
public:
    static constexpr std::size_t BUFFER_SIZE = 8192;

    /// Receives every message read: the package's component id, the key, the finished text and the native code.
    class MessageSink
    {
    public:
        virtual ~MessageSink();

        /// True pauses the read after this message.
        virtual bool Add(int in_componentId, const Support::ovrin_wstring& in_key, Support::ovrin_wstring in_text,
                         int in_nativeCode) = 0;
    };

    /// Takes the open file and reads its first block. No parser: DSIException; an empty file: std::runtime_error
    /// "Error message file was empty.". in_actualPath (quoted) names the file in log lines; the component names
    /// (the message manager's, not owned) win over the file's own names.
    ParserContext(Support::AutoPtr<Support::IFile> in_file, const Support::ovrin_wstring& in_actualPath,
                  const std::map<int, Support::ovrin_wstring>* in_componentNames, bool in_prefix);

    /// Stops a suspended parser and closes the file first.
    ~ParserContext();

    /// Reads on, handing each message to the sink, until the sink asks to pause (true) or the file has been read
    /// to its end (false; also at once when the read stopped before). A malformed file, a file without a
    /// "Package" element or an element the format does not allow: std::runtime_error, and the read is over.
    bool ParseXMLFile(MessageSink& in_sink);

    ParserContext(const ParserContext&) = delete;
    ParserContext& operator=(const ParserContext&) = delete;

private:
    enum State
    {
        STATE_BEFORE_MESSAGES = 0,
        STATE_IN_MESSAGES = 1,
        STATE_IN_PACKAGE = 2,
        STATE_IN_ERROR = 3,
        STATE_STOPPED = 4
    };

    static void OnStartElement(void* in_context, const char* in_name, const char** in_attributes);
    static void OnEndElement(void* in_context, const char* in_name);
    static void OnCharacterData(void* in_context, const char* in_text, int in_length);

    void StartElement(const char* in_name, const char** in_attributes);
    void EndElement(const char* in_name);

    /// The attribute's value, or null after logging the missing attribute and stopping the parser.
    const char* RequiredAttribute(const char* in_element, const char* in_attribute, const char** in_attributes);

    /// Logs the exception being handled and stops the parser (the handlers' catch blocks).
    void OnHandlerException() noexcept;
    void FillBuffer();
    void StopParser();
    void CloseFile();
    unsigned long long CurrentLine() const;
    std::string PathText() const { return m_actualPath.GetAsUTF8(); }

    Support::AutoPtr<Support::IFile> m_file;
    char m_buffer[BUFFER_SIZE];
    std::size_t m_filled;
    MessageSink* m_sink;
    State m_state;
    int m_packageId;
    Support::ovrin_wstring m_key;
    Support::ovrin_wstring m_component; // NULL when the Error has no Component attribute
    int m_nativeCode;
    unsigned short m_paramCount;
    Support::ovrin_wstring m_packageDefaultComponent;
    const std::map<int, Support::ovrin_wstring>* m_componentNames;
    std::string m_text; // the current message's character data (UTF-8)
    XML_ParserStruct* m_parser;
    bool m_prefix;
    bool m_suspended;
    bool m_fileDone;
    bool m_parserStopped;
    bool m_packageSeen;
    const Support::ovrin_wstring m_actualPath;
};
} // namespace DSI
} // namespace Ovrin
