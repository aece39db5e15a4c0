// FileHandler: opening, writing and rotating one log file; the size and count settings.
#include "Support/FileHandler.h"

#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/ProductException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/PlatformAbstraction/TextFile.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <dirent.h>
#include <limits>

namespace Ovrin
{
namespace Support
{
namespace FileHandlerDetail
{
bool IsBlank(char in_char)
{
    return ' ' == in_char || (in_char >= '\t' && in_char <= '\r');
}

/// The index of a numbered file of B.E in the directory, or 0 when the name is not one.
std::int64_t IndexOfName(const std::string& in_entry, const std::string& in_base, const std::string& in_ext)
{
    ovrin_wstring namePart, ext;
    FileSystemUtils::SplitFilenameExt(ovrin_wstring::CreateFromUTF8(in_entry), namePart, ext);
    if (ext.GetAsUTF8() != in_ext)
        return 0;
    const std::string name = namePart.GetAsUTF8();
    const std::size_t dot = name.rfind('.');
    if (std::string::npos == dot || name.compare(0, dot, in_base) != 0 || dot != in_base.size())
        return 0;
    std::uint64_t index = 0;
    for (std::size_t i = dot + 1; i < name.size() && NumberConverter::IsDigit(name[i]); ++i)
    {
        index = index * 10 + static_cast<unsigned>(name[i] - '0');
        if (index > std::numeric_limits<std::uint32_t>::max())
            return 0;
    }
    return static_cast<std::int64_t>(index);
}

/// Where a failure of the file layer carries the system's error: the parameter (from 0) that holds its text, which
/// a folder that could not be made gives as the error's number in decimal; or, with parameter -1, the one error
/// the key stands for.
struct SystemErrorOfKey
{
    const wchar_t* key;
    int parameter;
    int error; // with parameter -1
};
constexpr SystemErrorOfKey SYSTEM_ERRORS[] = {
    {Msg::Support::CannotOpenFile.name, 1, 0},            // the path, then the error's text or number
    {Msg::Support::CannotOpenFileIsDir.name, -1, EISDIR}, // a folder where the file should be
    {Msg::Support::IOErrorWContext.name, 2, 0},           // the file, the failed call, the text
    {Msg::Support::VFPrintFError.name, 1, 0},             // the file, the text
    {Msg::Support::RemoveFileError.name, 1, 0},           // the oldest numbered file, the text
    {Msg::Support::RenameFileError.name, 2, 0},           // the two files, the text
    {Msg::Support::GetFileErr.name, 1, 0},                // the log file, the text of its folder's failure
    {Msg::Support::FileRefused.name, 1, 0},               // the file, why it is not used
};

/// The system's error of a failure of the file layer; another failure, its text for logs.
std::string SystemErrorOf(const ErrorException& in_error)
{
    const ovrin_wstring& key = in_error.GetLocalizableDiagnostic().GetMessageKey();
    for (const SystemErrorOfKey& row : SYSTEM_ERRORS)
    {
        if (key != ovrin_wstring(row.key))
            continue;
        if (row.parameter < 0)
            return ovrin_strerror(row.error);
        const std::vector<ovrin_wstring>& params = in_error.GetMessageParams();
        if (static_cast<std::size_t>(row.parameter) >= params.size())
            break;
        const std::string text = params[row.parameter].GetAsUTF8();
        const bool isNumber = !text.empty() && text.size() < 6 &&
                              std::all_of(text.begin(), text.end(), [](char c) { return NumberConverter::IsDigit(c); });
        return isNumber ? ovrin_strerror(std::stoi(text)) : text;
    }
    return in_error.ToString().GetAsUTF8();
}

/// SystemErrorOf the exception being handled (inside a catch block); the text of any other exception.
std::string SystemErrorOfCurrentException()
{
    try
    {
        throw;
    }
    catch (const ErrorException& e)
    {
        return SystemErrorOf(e);
    }
    catch (...)
    {
        return ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
    }
}
} // namespace FileHandlerDetail
using namespace FileHandlerDetail;

FileHandler::FileHandler(const ovrin_wstring& in_filePath, unsigned long in_maxFileSize, unsigned int in_maxFileCount)
    : m_openCalled(false), m_maxFileSize(in_maxFileSize), m_maxFileCount(in_maxFileCount), m_currentIndex(-1),
      m_filePath(in_filePath), m_isRotating(false)
{
    if (0 == in_maxFileCount)
    {
        OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG)));
    }
}

FileHandler::~FileHandler() = default;

bool FileHandler::OpenFile(FileOpenMode in_mode, bool in_throwOnError)
{
    OVRIN_ASSERT(OPENMODE_READONLY != in_mode);
    m_textFile = AutoPtr<TextFile>();
    // Log files hold SQL text and server messages: private files (never through a symbolic link, never a file
    // another user made or may read). Opened in the throwing form whatever the caller asked, so that every failure
    // (the folder, the file, a refusal) carries its reason.
    AutoPtr<TextFile> file;
    try
    {
        file = AutoPtr<TextFile>(new TextFile(m_filePath, in_mode, nullptr, true, FileRule::PRIVATE));
    }
    catch (const ErrorException& e)
    {
        m_lastError = SystemErrorOf(e);
        if (in_throwOnError)
            throw;
        return false;
    }
    file->SetErrorMode(IFile::ERRORMODE_EXCEPTIONS);
    file->m_file.SuppressRoutineLogging();
    m_textFile = std::move(file);
    m_openCalled = true;
    OVRIN_ASSERT(m_textFile->IsOpen());
    return true;
}

bool FileHandler::CanWrite()
{
    CriticalSectionLock lock(m_lock);
    if (!m_openCalled)
    {
        try
        {
            OpenFile(OPENMODE_APPEND, false);
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
    }
    return !m_textFile.IsNull() && m_textFile->IsOpen();
}

std::string FileHandler::GetLastError()
{
    CriticalSectionLock lock(m_lock);
    return m_lastError;
}

FileHandler::Refusal FileHandler::GetRefusal()
{
    CriticalSectionLock lock(m_lock);
    if (m_isRotating)
        return Refusal::ROTATING;
    return m_openCalled ? Refusal::FAILED : Refusal::NOT_OPENED;
}

bool FileHandler::WriteFormattedLine(const char* in_format, va_list& in_args, bool in_throwOnError)
{
    CriticalSectionLock lock(m_lock);
    if (!m_openCalled)
    {
        try
        {
            if (!OpenFile(OPENMODE_APPEND, in_throwOnError))
                return false;
        }
        catch (...)
        {
            if (in_throwOnError)
                throw;
            OVRIN_ERROR_TRACE(); // e.g. a missing parent of the log directory
            return false;
        }
    }
    if (m_textFile.IsNull())
        return false; // stopped after a failed rotation
    try
    {
        m_textFile->WriteFormattedString(in_format, in_args);
        m_textFile->WriteLine();
        m_textFile->Flush();
    }
    catch (const ErrorException& e)
    {
        m_lastError = SystemErrorOf(e);
        throw;
    }
    if (0 != m_maxFileSize && static_cast<std::uint64_t>(m_textFile->GetSize()) >= m_maxFileSize)
        RotateLogFiles();
    return true;
}

ovrin_wstring FileHandler::FileOfIndex(std::int64_t in_index) const
{
    ovrin_wstring directory, file, base, ext;
    FileSystemUtils::SplitPath(m_filePath, directory, file);
    FileSystemUtils::SplitFilenameExt(file, base, ext);
    if (0 == in_index)
        return directory + base + ext;
    return directory + base + ovrin_wstring(L".") + NumberConverter::ConvertInt64ToWString(in_index) + ext;
}

void FileHandler::RotateLogFiles()
{
    OVRIN_ASSERT(!m_textFile.IsNull());
    struct Rotating
    {
        bool& flag;
        ~Rotating() { flag = false; }
    } rotating{m_isRotating};
    m_isRotating = true;
    m_textFile = AutoPtr<TextFile>();
    if (m_maxFileCount <= 1)
    {
        OpenFile(OPENMODE_WRITE_NEW, false);
        return;
    }
    try
    {
        ovrin_wstring directory, file;
        FileSystemUtils::SplitPath(m_filePath, directory, file);
        const std::int64_t last = m_maxFileCount - 1;
        if (-1 == m_currentIndex)
            m_currentIndex = std::min(FindOldestExistingFile(m_filePath, directory), last);
        const std::int64_t previous = m_currentIndex;
        if (previous != last)
            ++m_currentIndex;
        if (previous == last)
            FileSystemUtils::RemoveFile(FileOfIndex(last));
        for (std::int64_t i = m_currentIndex; i >= 1; --i)
            FileSystemUtils::RenameFile(FileOfIndex(i - 1), FileOfIndex(i));
        OpenFile(OPENMODE_WRITE_NEW, false);
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
        m_lastError = SystemErrorOfCurrentException();
    }
}

std::int64_t FileHandler::FindOldestExistingFile(const ovrin_wstring&, const ovrin_wstring& in_directory)
{
    OVRIN_ASSERT(!m_filePath.IsEmpty());
    ovrin_wstring directory, file, base, ext;
    FileSystemUtils::SplitPath(m_filePath, directory, file);
    FileSystemUtils::SplitFilenameExt(file, base, ext);
    const std::string baseText = base.GetAsUTF8(), extText = ext.GetAsUTF8();

    // A path without a directory part names a file of the working directory.
    const std::string name = in_directory.IsEmpty() ? std::string(".")
                                                    : in_directory.GetAsAnsiString(ovrin_wstring::s_appCharEncoding);
    DIR* dir = opendir(name.c_str());
    if (!dir)
    {
        OVRIN_THROW(ProductException(
            QEL_LOCALIZABLE_DIAG2(SUPPORT_ERROR, Msg::Support::GetFileErr, m_filePath, ovrin_strerror(errno))));
    }
    std::int64_t highest = 0;
    try
    {
        for (;;)
        {
            errno = 0;
            const dirent* entry = readdir(dir);
            if (!entry)
            {
                if (errno)
                {
                    OVRIN_THROW(ProductException(QEL_LOCALIZABLE_DIAG2(SUPPORT_ERROR, Msg::Support::GetFileErr,
                                                                       m_filePath, ovrin_strerror(errno))));
                }
                break;
            }
            highest = std::max(highest, IndexOfName(entry->d_name, baseText, extText));
        }
    }
    catch (...)
    {
        closedir(dir);
        throw;
    }
    closedir(dir);
    return highest;
}

unsigned long FileHandler::ConvertStringToMaxFileSize(const std::string& in_text, unsigned long in_default)
{
    std::size_t end = in_text.size();
    while (end > 0 && IsBlank(in_text[end - 1]))
        --end;
    if (end > 0 && ('B' == in_text[end - 1] || 'b' == in_text[end - 1]))
        --end;
    if (0 == end)
        return in_default;
    double unit = 1.0;
    switch (in_text[end - 1])
    {
    case 'K':
    case 'k':
        unit = 1024.0;
        break;
    case 'M':
    case 'm':
        unit = 1048576.0;
        break;
    case 'G':
    case 'g':
        unit = 1073741824.0;
        break;
    }
    if (unit != 1.0)
        --end;
    while (end > 0 && IsBlank(in_text[end - 1]))
        --end;
    if (0 == end)
        return in_default;
    double value;
    try
    {
        value = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(in_text.data(), end, true, nullptr);
    }
    catch (...)
    {
        return in_default;
    }
    if (std::isnan(value) || value < 0)
        return in_default;
    constexpr double largest = static_cast<double>(std::numeric_limits<unsigned long>::max());
    if (value > largest / unit || value * unit >= largest)
        return std::numeric_limits<unsigned long>::max();
    return static_cast<unsigned long>(value * unit);
}

unsigned int FileHandler::ConvertStringToMaxFileCount(const std::string& in_text, unsigned int in_default)
{
    if (in_text.empty())
        return in_default;
    try
    {
        const unsigned int count = NumberConverter::ConvertStringToUInt32(in_text, true);
        return 0 == count ? in_default : count;
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
        return in_default;
    }
}
} // namespace Support
} // namespace Ovrin
