// TextFile: lines and formatted text over the wrapped binary file's stream.
#include "Support/PlatformAbstraction/TextFile.h"

#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/ProductException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/SupportMessageKeys.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace TextFileDetail
{
/// Backslashes first, so that the ones added are not doubled.
std::string EscapeForPrintF(std::string in_text)
{
    std::string out;
    for (const char c : in_text)
    {
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}
} // namespace TextFileDetail
using namespace TextFileDetail;

TextFile::TextFile(const ovrin_wstring& in_filename, FileOpenMode in_mode, ILogger* in_log, bool in_throwOnOpenFailure,
                   FileRule in_rule)
    : m_file(in_filename, in_mode, in_log, in_throwOnOpenFailure, in_rule), m_isLocked(false)
{
}

TextFile::~TextFile()
{
    Close();
}

ovrin_int64 TextFile::Extend(ovrin_int64)
{
    OVRIN_LOG_ERROR(m_file.GetLogger(), "Ovrin::Support", "TextFile", "Extend",
                    "Cannot simply extend text file \"%s\" as it expects padding characters.",
                    GetName().GetAsUTF8().c_str());
    return -1;
}

void TextFile::Close()
{
    if (m_file.IsOpen())
    {
        EnsureFileUnlocked();
        m_file.Close();
    }
    OVRIN_ABORT_ASSERT(!m_isLocked);
}

bool TextFile::ReadLine(std::string& out_line)
{
    out_line.clear();
    FILE* const stream = m_file.GetStream();
    if (!stream)
        return false;
    for (;;)
    {
        char buffer[4096];
        buffer[0] = '\0';
        if (!fgets(buffer, 4095, stream))
        {
            if (ferror(stream))
            {
                const int error = errno;
                clearerr(stream);
                const std::string text = ovrin_strerror(error);
                OVRIN_LOG_ERROR(m_file.GetLogger(), "Ovrin::Support", "TextFile", "ReadLine",
                                "fgets() failed on \"%s\": %s", GetName().GetAsUTF8().c_str(), text.c_str());
                OVRIN_THROW(ProductException(
                    QEL_LOCALIZABLE_DIAG3(SUPPORT_ERROR, Msg::Support::IOErrorWContext, GetName(), "fgets", text)));
            }
            OVRIN_LOG_DEBUG(m_file.GetLogger(), "Ovrin::Support", "TextFile", "ReadLine",
                            "Nothing was read on \"%s\", but no error.", GetName().GetAsUTF8().c_str());
        }
        const std::size_t length = std::strlen(buffer);
        OVRIN_LOG_DEBUG(m_file.GetLogger(), "Ovrin::Support", "TextFile", "ReadLine",
                        "Read %zu bytes on \"%s\", but no error.", length, GetName().GetAsUTF8().c_str());
        out_line.append(buffer, length);
        if (feof(stream))
            return !out_line.empty();
        if (!out_line.empty() && '\n' == out_line.back())
        {
            out_line.pop_back();
            return true;
        }
    }
}

std::size_t TextFile::WriteString(const char* in_buffer, std::size_t in_length)
{
    ovrin_int64 written;
    {
        ExceptionEnabler exceptions(*this);
        written = m_file.Write(ConstByteSpan{in_buffer, in_length});
    }
    if (written != static_cast<ovrin_int64>(in_length))
    {
        OVRIN_THROW(
            ProductException(QEL_LOCALIZABLE_DIAG4(SUPPORT_ERROR, Msg::Support::TextFileShortWrite, "WriteString",
                                                   GetName(), std::to_string(in_length), std::to_string(written))));
    }
    return in_length;
}

void TextFile::WriteLine()
{
    WriteString("\n", 1);
}

void TextFile::WriteFormattedString(const char* in_format, va_list& in_varArgs)
{
    OVRIN_ASSERT(in_format);
    FILE* const stream = m_file.GetStream();
    if (!stream)
        return;
    if (ovrin_vfprintf(stream, in_format, in_varArgs) >= 0)
        return;
    const int error = errno;
    clearerr(stream);
    const std::string name = EscapeForPrintF(GetName().GetAsUTF8());
    const std::string text = EscapeForPrintF(ovrin_strerror(error));
    OVRIN_LOG_ERROR(m_file.GetLogger(), "Ovrin::Support", "TextFile", "WriteFormattedString",
                    "vfprintf(\"%s\", \"%s\", in_varArgs) failed: %s", name.c_str(), in_format, text.c_str());
    OVRIN_THROW(ProductException(
        QEL_LOCALIZABLE_DIAG2(SUPPORT_ERROR, Msg::Support::VFPrintFError, ovrin_wstring::CreateFromUTF8(name), text)));
}

void TextFile::EnsureFileUnlocked()
{
    if (!m_isLocked)
        return;
    try
    {
        DoUnlockFile(true);
    }
    catch (...)
    {
        const std::string message = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
        OVRIN_ABORT("Failed to unlock file \"%s\": %s", GetName().GetAsUTF8().c_str(), message.c_str());
    }
}

void TextFile::DoUnlockFile(bool in_closingOrDestroying)
{
    if (!m_isLocked)
    {
        if (in_closingOrDestroying)
            OVRIN_ABORT("\"%s\" not locked!", GetName().GetAsUTF8().c_str());
        OVRIN_LOG_ERROR(m_file.GetLogger(), "Ovrin::Support", "TextFile", "DoUnlockFile", "\"%s\" not locked!",
                        GetName().GetAsUTF8().c_str());
        OVRIN_THROW(ProductException(QEL_LOCALIZABLE_DIAG3(SUPPORT_ERROR, Msg::Support::IOErrorWContext, GetName(),
                                                           "Ovrin::Support::TextFile::DoUnlockFile", "Not locked!")));
    }
    if (m_file.IsOpenedForWrite())
    {
        try
        {
            m_file.Flush();
        }
        catch (...)
        {
            if (!in_closingOrDestroying)
                OVRIN_RETHROW();
            ErrorException::LogCurrentException(m_file.GetLogger(), __FILE__, "Ovrin::Support", "TextFile",
                                                "DoUnlockFile", __LINE__);
        }
    }
    m_file.Unlock(in_closingOrDestroying);
    m_isLocked = false;
}
} // namespace Support
} // namespace Ovrin
