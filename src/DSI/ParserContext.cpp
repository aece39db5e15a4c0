// ParserContext: the expat handlers of the message-file format and the block-wise, resumable read.
#include "DSI/ParserContext.h"

#include "DSI/Exceptions/DSIException.h"
#include "DSI/Internal/SafeLog.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/IFile.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_throw.h"

#include <expat.h>

#include <cstring>
#include <stdexcept>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// Drives expat over a message file one block at a time and rebuilds each message from the tags and
// text expat reports. ParseXMLFile feeds m_buffer to the parser, and expat calls back through the
// static handlers into StartElement and EndElement, which move m_state down and up the nesting
// Messages, Package, Error. The end tag of an Error builds the text and hands it to the caller's
// sink; if the sink asks for a pause, the parser is suspended in mid-block and the next
// ParseXMLFile call resumes it there. A failure in a handler stops the parser, which ParseXMLFile
// then sees as a failed parse and turns into an exception.
const char* const g_messagesTag = "Messages";
const char* const g_packageTag = "Package";
const char* const g_errorTag = "Error";
const char* const g_keyAttribute = "Key";
const char* const g_nativeErrorCodeAttribute = "NativeErrorCode";
const char* const g_componentAttribute = "Component";
const char* const g_paramsAttribute = "Params";
const char* const g_defaultComponentAttribute = "DefaultComponent";
const char* const g_idAttribute = "ID";

// Exact, case-sensitive match, so a tag written "package" is not taken for "Package".
bool IsName(const char* in_name, const char* in_expected)
{
    return 0 == std::strcmp(in_name, in_expected);
}

/// The value of an attribute, or null.
const char* FindAttribute(const char** in_attributes, const char* in_name)
{
    // Expat passes attributes as one flat array of name, value, name, value, ended by a null name,
    // hence the step of two. With {"Key", "K1", "Params", "2", null}, a search for "Params"
    // compares index 0, then index 2, and returns the "2" at index 3. The pointer returned belongs
    // to expat, not to the caller.
    for (const char** attribute = in_attributes; attribute && attribute[0]; attribute += 2)
    {
        if (IsName(attribute[0], in_name))
            return attribute[1];
    }
    return nullptr;
}
} // namespace

ParserContext::MessageSink::~MessageSink() = default;

ParserContext::ParserContext(AutoPtr<IFile> in_file, const ovrin_wstring& in_actualPath,
                             const std::map<int, ovrin_wstring>* in_componentNames, bool in_prefix)
    : m_file(std::move(in_file)), m_filled(0), m_sink(nullptr), m_state(STATE_BEFORE_MESSAGES), m_packageId(0),
      m_nativeCode(0), m_paramCount(0), m_componentNames(in_componentNames), m_parser(nullptr), m_prefix(in_prefix),
      m_suspended(false), m_fileDone(false), m_parserStopped(false), m_packageSeen(false), m_actualPath(in_actualPath)
{
    OVRIN_ASSERT(m_file);
    m_parser = XML_ParserCreate(nullptr);
    if (!m_parser)
    {
        OVRIN_THROW(
            DSIException(true, ovrin_wstring(L"Cannot create XML parser (XML_ParserCreate() returned NULL)."), -1));
    }
    // The handlers are static functions, since expat is a C library; the user data pointer is how
    // they find their way back to this object.
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &ParserContext::OnStartElement, &ParserContext::OnEndElement);
    XML_SetCharacterDataHandler(m_parser, &ParserContext::OnCharacterData);
    // The destructor does not run for an object whose constructor throws, so the catch block has
    // to free the parser itself. The file is a fully built member by then and is released on its
    // own.
    try
    {
        // Must come before the first read: from here on a failed read is reported by an exception,
        // and FillBuffer has no error path beyond its assertions.
        m_file->SetErrorMode(IFile::ERRORMODE_EXCEPTIONS);
        FillBuffer();
        if (0 == m_filled)
        {
            OVRIN_DSI_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                               "ParserContext", "ParserContext", "Error message file '%s' was empty.",
                               PathText().c_str());
            OVRIN_THROW(std::runtime_error("Error message file was empty."));
        }
    }
    catch (...)
    {
        XML_ParserFree(m_parser);
        throw;
    }
}

ParserContext::~ParserContext()
{
    // Has to precede XML_ParserFree, because stopping still uses the parser handle.
    StopParser();
    XML_ParserFree(m_parser);
}

// Lets no exception from Close() out, as it also runs from the destructor and from the noexcept
// OnHandlerException. The file object is dropped whether or not closing worked, and a second call
// finds m_file empty and does nothing.
void ParserContext::CloseFile()
{
    if (m_file)
    {
        try
        {
            m_file->Close();
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
        m_file.Reset();
    }
}

// Replaces the buffer with the next block, so it may run only once the parser has used up the
// previous one. Sets m_fileDone as soon as a read returns 0 and closes the file at that point,
// before the last block is parsed; the assertion at the top guards against reading after that.
void ParserContext::FillBuffer()
{
    OVRIN_ASSERT(!m_fileDone);
    m_filled = 0;
    ovrin_int64 ret = m_file->Read(m_buffer, static_cast<ovrin_int64>(BUFFER_SIZE));
    OVRIN_ASSERT(ret >= 0);
    OVRIN_ASSERT(ret <= static_cast<ovrin_int64>(sizeof(m_buffer)));
    if (0 == ret)
    {
        m_fileDone = true;
    }
    else if (static_cast<std::size_t>(ret) < BUFFER_SIZE)
    {
        m_filled = static_cast<std::size_t>(ret);
        ret = m_file->Read(m_buffer + m_filled, static_cast<ovrin_int64>(BUFFER_SIZE - m_filled));
        OVRIN_ASSERT(ret >= 0);
        OVRIN_ASSERT(static_cast<std::size_t>(ret) <= BUFFER_SIZE - m_filled);
        if (0 == ret)
            m_fileDone = true;
        m_filled += static_cast<std::size_t>(ret);
    }
    else
    {
        m_filled = BUFFER_SIZE;
    }
    if (m_fileDone)
        CloseFile();
}

// Runs until a pause, the end of the file or an error. The first call parses the block that the
// constructor has already read; later calls go on from where the last one paused.
bool ParserContext::ParseXMLFile(MessageSink& in_sink)
{
    if (STATE_STOPPED == m_state)
        return false;
    // The sink is only lent for the length of one call. SinkReset clears the pointer on every way
    // out, exceptions included, so the assertion fails only if a sink calls back into this method.
    OVRIN_ASSERT(!m_sink);
    m_sink = &in_sink;
    struct SinkReset
    {
        MessageSink*& sink;
        ~SinkReset() { sink = nullptr; }
    } sinkReset{m_sink};

    for (;;)
    {
        XML_Status status;
        // After a pause the rest of the current block is still waiting inside expat. Passing the
        // buffer to XML_Parse again would be an error, and refilling comes only after the resumed
        // block reports OK. The flag is cleared first and set again below if the sink pauses once
        // more.
        if (m_suspended)
        {
            m_suspended = false;
            status = XML_ResumeParser(m_parser);
        }
        else
        {
            // A file whose length is a multiple of the block size ends with an empty block: it still has to be
            // finished as the final (empty) piece of the document.
            status = XML_Parse(m_parser, m_buffer, static_cast<int>(m_filled), m_fileDone ? XML_TRUE : XML_FALSE);
        }

        if (XML_STATUS_SUSPENDED == status)
        {
            m_suspended = true;
            return true;
        }
        if (XML_STATUS_OK == status)
        {
            // OK for a block that was not final only means that expat wants more input. A file of
            // exactly 8192 bytes takes this branch once, gets an empty block with m_fileDone set,
            // and ends on the next round.
            if (!m_fileDone)
            {
                FillBuffer();
                continue;
            }
            // The parser has finished the document and the file is closed.
            m_state = STATE_STOPPED;
            m_parserStopped = true;
            // The state is already STATE_STOPPED here, so after this exception a further call
            // returns false instead of parsing again.
            if (!m_packageSeen)
                OVRIN_THROW(std::runtime_error("Error message file contained no package tag."));
            return false;
        }

        // Reached for malformed XML and also when a handler stopped the parser, in which case
        // expat reports the parse as aborted and the real cause has been logged by the handler.
        m_state = STATE_STOPPED;
        // Read before StopParser(), since XML_StopParser can record an error code of its own in
        // the parser.
        const XML_Error error = XML_GetErrorCode(m_parser);
        OVRIN_DSI_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                           "ParserContext", "ParseXMLFile",
                           "Parsing error occurred at line %llu of file \"%s\": (%d) %s", CurrentLine(),
                           PathText().c_str(), static_cast<int>(error), XML_ErrorString(error));
        StopParser();
        OVRIN_THROW(std::runtime_error("XML_Parse() failed while parsing error message file."));
    }
}

unsigned long long ParserContext::CurrentLine() const
{
    // The width of expat's line number type depends on how expat was built; the cast fixes it to
    // what the %llu in the log formats expects.
    return static_cast<unsigned long long>(XML_GetCurrentLineNumber(m_parser));
}

// Ends the parse for good: XML_FALSE makes the stop final, unlike the resumable stop in
// EndElement. Safe to repeat, because m_parserStopped lets only the first call through. Expat
// refuses the stop if it is not parsing or has already finished; that is merely traced, and the
// file is closed all the same.
void ParserContext::StopParser()
{
    if (m_parserStopped)
        return;
    const XML_Status result = XML_StopParser(m_parser, XML_FALSE);
    if (XML_STATUS_OK != result)
        OVRIN_TRACE(1, "Unexpected result from XML_StopParser: %d", static_cast<int>(result));
    CloseFile();
    m_parserStopped = true;
}

// Must be called from inside a catch block, as it asks for the exception currently being handled.
// The logging has its own try, so that a failure there cannot keep the parser from being stopped.
void ParserContext::OnHandlerException() noexcept
{
    try
    {
        // -1 stands for "no line" when the parser had been stopped before this exception.
        const long long line = m_parserStopped ? -1 : static_cast<long long>(CurrentLine());
        const std::string text = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
        OVRIN_DSI_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                           "ParserContext", "Handler", "Exception occured at line %lld of file '%s': %s", line,
                           PathText().c_str(), text.c_str());
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
    StopParser();
}

// An exception must not travel through expat's C frames, so each of the three static handlers
// catches everything and stops the parser instead. ParseXMLFile raises a new exception once expat
// has returned.
void ParserContext::OnStartElement(void* in_context, const char* in_name, const char** in_attributes)
{
    ParserContext& self = *static_cast<ParserContext*>(in_context);
    try
    {
        self.StartElement(in_name, in_attributes);
    }
    catch (...)
    {
        self.OnHandlerException();
    }
}

void ParserContext::OnEndElement(void* in_context, const char* in_name)
{
    ParserContext& self = *static_cast<ParserContext*>(in_context);
    try
    {
        self.EndElement(in_name);
    }
    catch (...)
    {
        self.OnHandlerException();
    }
}

void ParserContext::OnCharacterData(void* in_context, const char* in_text, int in_length)
{
    ParserContext& self = *static_cast<ParserContext*>(in_context);
    try
    {
        // Expat may deliver the text of one element in several pieces and does not null-terminate
        // them, so they are appended by length. Text outside an Error element, such as the line
        // breaks between tags, is dropped.
        if (STATE_IN_ERROR == self.m_state)
            self.m_text.append(in_text, static_cast<std::size_t>(in_length));
    }
    catch (...)
    {
        self.OnHandlerException();
    }
}

const char* ParserContext::RequiredAttribute(const char* in_element, const char* in_attribute,
                                             const char** in_attributes)
{
    if (const char* value = FindAttribute(in_attributes, in_attribute))
        return value;
    OVRIN_DSI_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                       "ParserContext", "StartElement",
                       "'%s' element with no '%s' attribute found in file '%s' line %llu", in_element, in_attribute,
                       PathText().c_str(), CurrentLine());
    StopParser();
    return nullptr;
}

// Moves one level down when the tag expected at the current level opens. At the levels above
// Error, a different tag leaves the state unchanged.
void ParserContext::StartElement(const char* in_name, const char** in_attributes)
{
    switch (m_state)
    {
    case STATE_BEFORE_MESSAGES:
        if (IsName(in_name, g_messagesTag))
            m_state = STATE_IN_MESSAGES;
        return;
    case STATE_IN_MESSAGES:
        if (IsName(in_name, g_packageTag))
        {
            m_state = STATE_IN_PACKAGE;
            m_packageSeen = true;
            const char* defaultComponent = RequiredAttribute(g_packageTag, g_defaultComponentAttribute, in_attributes);
            if (!defaultComponent)
                return;
            const char* id = RequiredAttribute(g_packageTag, g_idAttribute, in_attributes);
            if (!id)
                return;
            m_packageDefaultComponent = ovrin_wstring::CreateFromUTF8(defaultComponent);
            m_packageId = NumberConverter::ConvertStringToInt32(id, true);
        }
        return;
    case STATE_IN_PACKAGE:
        if (IsName(in_name, g_errorTag))
        {
            m_state = STATE_IN_ERROR;
            // The text gathers across several callbacks, so what the previous message left has to
            // go before the first piece arrives.
            m_text.clear();
            const char* key = RequiredAttribute(g_errorTag, g_keyAttribute, in_attributes);
            if (!key)
                return;
            const char* nativeCode = RequiredAttribute(g_errorTag, g_nativeErrorCodeAttribute, in_attributes);
            if (!nativeCode)
                return;
            // The attribute strings are expat's and the message is only put together at the end
            // tag, so the values are copied into members until then.
            m_key = ovrin_wstring::CreateFromUTF8(key);
            m_nativeCode = NumberConverter::ConvertStringToInt32(nativeCode, true);
            const char* component = FindAttribute(in_attributes, g_componentAttribute);
            m_component = component ? ovrin_wstring::CreateFromUTF8(component) : ovrin_wstring();
            const char* params = FindAttribute(in_attributes, g_paramsAttribute);
            m_paramCount = params ? NumberConverter::ConvertStringToUInt16(params, true) : 0;
        }
        return;
    case STATE_IN_ERROR:
        OVRIN_DSI_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                           "ParserContext", "StartElement",
                           "Unexpected nested element '%s' found under '%s' element in file '%s' line %llu", in_name,
                           g_errorTag, PathText().c_str(), CurrentLine());
        StopParser();
        return;
    case STATE_STOPPED:
        break;
    }
    OVRIN_ASSERT_MSG(false, "%s", "Shouldn't be stopped at this point.");
}

// Moves one level up. Only the end of an Error element produces output; the ends of Package and
// Messages just restore the outer state.
void ParserContext::EndElement(const char* in_name)
{
    switch (m_state)
    {
    case STATE_BEFORE_MESSAGES:
    {
        // No Messages element is open here, for example at the end tag of a root element with
        // another name. The exception goes to OnEndElement, which logs it and stops the parser.
        const XML_Error error = XML_GetErrorCode(m_parser);
        OVRIN_DSI_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                           "ParserContext", "EndElement",
                           "Unexpected end tag '%s' occurred on line %llu of file \"%s\": (%d) %s", in_name,
                           CurrentLine(), PathText().c_str(), static_cast<int>(error), XML_ErrorString(error));
        OVRIN_THROW(std::runtime_error("Unexpected end tag."));
    }
    case STATE_IN_MESSAGES:
        OVRIN_ASSERT_MSG(IsName(in_name, g_messagesTag), "%s", "g_messagesTag == in_name");
        m_state = STATE_BEFORE_MESSAGES;
        return;
    case STATE_IN_PACKAGE:
        OVRIN_ASSERT_MSG(IsName(in_name, g_packageTag), "%s", "g_packageTag == in_name");
        m_state = STATE_IN_MESSAGES;
        return;
    case STATE_IN_ERROR:
    {
        ovrin_wstring text;
        // The name in brackets is chosen in this order: the caller's map entry for the package ID,
        // the Error's own Component, the package's DefaultComponent. With ID 7, no entry for 7 in
        // the map, no Component and DefaultComponent "Net", native code 12 and text "Link lost"
        // give "[Net] (12) Link lost". Without m_prefix the result is "(12) Link lost".
        if (m_prefix)
        {
            const ovrin_wstring* name = nullptr;
            if (m_componentNames)
            {
                const std::map<int, ovrin_wstring>::const_iterator found = m_componentNames->find(m_packageId);
                if (m_componentNames->end() != found)
                    name = &found->second;
            }
            if (!name)
                name = m_component.IsNull() ? &m_packageDefaultComponent : &m_component;
            OVRIN_ASSERT(!m_packageDefaultComponent.IsNull());
            text = ovrin_wstring(L"[") + *name + ovrin_wstring(L"] ");
        }
        text += ovrin_wstring(L"(") + ovrin_wstring(std::to_string(m_nativeCode)) + ovrin_wstring(L") ");
        if (m_text.empty())
        {
            OVRIN_DSI_SAFE_LOG("DEBUG_LOG", OVRIN_LOG_DEBUG, ILogger::GetGlobalLogger(), Internal::LOG_NAMESPACE,
                               "ParserContext", "EndElement", "Message for messagekey '%s' in file '%s' is empty.",
                               m_key.GetAsUTF8().c_str(), PathText().c_str());
        }
        text += ovrin_wstring::CreateFromUTF8(m_text);
        // Set before the sink is called, so that after a pause the next start tag is already read
        // as a sibling of this Error.
        m_state = STATE_IN_PACKAGE;
        OVRIN_ASSERT(m_sink);
        if (m_sink->Add(m_packageId, m_key, std::move(text), m_nativeCode))
        {
            // Only asks for the pause: this handler still runs to its end, and then XML_Parse or
            // XML_ResumeParser returns XML_STATUS_SUSPENDED to ParseXMLFile.
            const XML_Status result = XML_StopParser(m_parser, XML_TRUE);
            OVRIN_ASSERT_MSG(XML_STATUS_OK == result, "XML_StopParser(%p, 1) failed: %d", static_cast<void*>(m_parser),
                             static_cast<int>(result));
        }
        return;
    }
    case STATE_STOPPED:
        break;
    }
    // ParseXMLFile sets STATE_STOPPED only after expat has returned, so a callback should not meet
    // that state.
    OVRIN_ASSERT_MSG(false, "%s", "Shouldn't be stopped at this point.");
}
} // namespace DSI
} // namespace Ovrin
