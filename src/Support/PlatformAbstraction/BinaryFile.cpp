// BinaryFile: opening, reads and writes, positioning, growing and emptying, with records and both error modes.
#include "Support/PlatformAbstraction/BinaryFile.h"

#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/ProductException.h"
#include "Support/ILogger.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "Support/PlatformAbstraction/Internal/FileOpenFlags.h"
#include "Support/StringUtilities.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "Support/qel-tools/crt.h"
#include "Support/qel-tools/filelock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Ovrin
{
namespace Support
{
namespace BinaryFileDetail
{
// NS and CLASS go into the records of the class's own operations and into the parameters of its
// exceptions. The HELPER pair marks records that come from steps below an operation, such as
// unlink, fileno and fstat.
const char* const NS = "Ovrin::Support";
const char* const CLASS = "BinaryFile";
const char* const HELPER_NS = "<ANONYMOUS NAMESPACE BinaryFile>";
const char* const HELPER_CLASS = "<NAMESPACE SCOPE>";

/// A failing record never changes the operation's outcome.
void SwallowRecordFailure(ILogger* in_log, const char* in_step) noexcept
{
    // LogCurrentException works on the exception in flight, so this function may be called only
    // from inside a catch block. If that record fails too, a trace line is all that remains;
    // nothing may leave, as the function is noexcept.
    try
    {
        ErrorException::LogCurrentException(in_log, __FILE__, NS, CLASS, in_step, __LINE__);
    }
    catch (...)
    {
        OVRIN_TRACE(1, "Exception thrown during %s", in_step);
    }
}

// The record's arguments are expanded inside the try, so a conversion such as GetAsUTF8() that
// throws while the message is being put together is swallowed as well. The do/while makes the
// macro a single statement, usable as the body of an if without braces.
#define BINARYFILE_RECORD(macro, step, log, ns, cls, fn, ...)                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        try                                                                                                            \
        {                                                                                                              \
            macro(log, ns, cls, fn, __VA_ARGS__);                                                                      \
        }                                                                                                              \
        catch (...)                                                                                                    \
        {                                                                                                              \
            SwallowRecordFailure(log, step);                                                                           \
        }                                                                                                              \
    } while (0)
#define ERROR_RECORD(log, fn, ...) BINARYFILE_RECORD(OVRIN_LOG_ERROR, "ERROR_LOG", log, NS, CLASS, fn, __VA_ARGS__)
#define DEBUG_RECORD(log, fn, ...) BINARYFILE_RECORD(OVRIN_LOG_DEBUG, "DEBUG_LOG", log, NS, CLASS, fn, __VA_ARGS__)
#define HELPER_ERROR_RECORD(log, fn, ...)                                                                              \
    BINARYFILE_RECORD(OVRIN_LOG_ERROR, "ERROR_LOG", log, HELPER_NS, HELPER_CLASS, fn, __VA_ARGS__)

// The name as bytes in the default ANSI encoding, the form handed to open, stat, unlink and
// freopen. The two must agree: a name opened in one encoding and unlinked in another would be a
// different file.
std::string PlatformName(const ovrin_wstring& in_name)
{
    return in_name.GetAsAnsiString(ICUUtils::GetDefaultAnsiEncoding());
}

// The pointer belongs to in_text. Called on a temporary, as in Utf8(m_fileName.GetAsUTF8()), it
// lasts only to the end of the full expression, so use it directly as a record argument and never
// store it.
const char* Utf8(const std::string& in_text)
{
    return in_text.c_str();
}

// Builds the exception for a message key, with the file name slipped in among the text parameters
// at index in_nameAt. For {"Read", "16", text} with in_nameAt 2, the message receives "Read",
// "16", the name, then the text. The position must match the order of placeholders in the message.
// Without in_name only the texts are passed.
ProductException Failure(const ovrin_wstring& in_key, const std::vector<std::string>& in_params,
                         const ovrin_wstring* in_name = nullptr, std::size_t in_nameAt = 0)
{
    LocalizableDiagnosticBuilder builder(SUPPORT_ERROR, in_key, in_params.size() + (in_name ? 1 : 0));
    // The loop runs one past the last text so that the name can also come after all of them: with
    // three texts and in_nameAt 3, it is added in the fourth round, where no text is left. An
    // in_nameAt beyond the number of texts would drop the name.
    for (std::size_t i = 0; i <= in_params.size(); ++i)
    {
        if (in_name && i == in_nameAt)
            builder.AddParameter(*in_name);
        if (i < in_params.size())
            builder.AddParameter(in_params[i]);
    }
    return ProductException(builder.Build());
}

/// The open call of a mode under a rule: its flags and the permissions of a new file; whether the file is emptied
/// only once it has been checked (a private file is never truncated before it is known to be the caller's own).
struct OpenRequest
{
    // The complete flags for open or openat, already adjusted to the rule.
    int flags;
    // Used by the system only when the call creates the file, and then reduced by the process's
    // umask; an existing file keeps its mode.
    mode_t permissions;
    // True when O_TRUNC was taken out of flags, in which case the constructor must empty the file
    // itself after RefusalOfFile has accepted it.
    bool emptyAfterCheck;
};

// Turns the flags of a mode into the request for one rule. OPENMODE_WRITE_NEW under
// FileRule::PRIVATE, for example, loses O_TRUNC, gains O_NOFOLLOW and O_NONBLOCK, gets permissions
// 0600 and has emptyAfterCheck set; under FileRule::ANY it keeps O_TRUNC and 0666.
OpenRequest RequestOf(int in_modeFlags, FileOpenMode in_mode, FileRule in_rule)
{
    // O_CLOEXEC is given with the open itself, so there is no moment at which a child started by
    // another thread could inherit the descriptor.
    OpenRequest request{in_modeFlags | O_CLOEXEC, 0666, false};
    // Swap files hold cached results: owner-only whatever the caller asked.
    if (FileRule::PRIVATE == in_rule || OPENMODE_SWAP == in_mode)
        request.permissions = 0600;
    // A FIFO is not waited on (for a writer, or for a reader) before it can be refused.
    if (FileRule::ANY != in_rule)
        request.flags |= O_NONBLOCK;
    if (FileRule::PRIVATE == in_rule)
    {
        request.flags |= O_NOFOLLOW;
        // The flag has to be read before the next line clears it.
        request.emptyAfterCheck = 0 != (request.flags & O_TRUNC);
        request.flags &= ~O_TRUNC;
    }
    return request;
}

// Shared by the check of a name whose open failed and the check of an opened descriptor, so both
// give the same reason.
const char* const NOT_REGULAR = "it is not a regular file";

/// Why the rule refuses what the name showed when the open failed (a symbolic link a private file is never opened
/// through, a FIFO without a reader); empty when the failure is no refusal.
std::string RefusalOfStatus(const struct stat& in_info)
{
    // S_ISLNK can be true only for a status taken without following links, as by lstat or by
    // fstatat with AT_SYMLINK_NOFOLLOW.
    if (S_ISLNK(in_info.st_mode))
        return "it is a symbolic link, and a log file is never written through one";
    // A directory is left out on purpose of this refusal: an empty reason lets the caller report
    // the system's own error for it.
    if (!S_ISREG(in_info.st_mode) && !S_ISDIR(in_info.st_mode))
        return NOT_REGULAR;
    return std::string();
}

/// RefusalOfStatus of what is at the name (empty for a missing file, a denied access).
std::string RefusalOfName(const std::string& in_name, FileRule in_rule)
{
    if (FileRule::ANY == in_rule)
        return std::string();
    struct stat info;
    // The look at the name follows links exactly as the open did: a private file's link must be
    // seen itself, while under FileRule::REGULAR a link is allowed and its target is what counts.
    const int found = FileRule::PRIVATE == in_rule ? lstat(in_name.c_str(), &info) : stat(in_name.c_str(), &info);
    return 0 == found ? RefusalOfStatus(info) : std::string();
}

/// Opens a private file inside its folder, which is opened first without following a symbolic link at the folder's
/// own name (O_NOFOLLOW | O_DIRECTORY): a folder another user replaced by a link is refused, never written through,
/// and the file is made in the folder that was checked, whatever the name points to afterwards. The descriptor, or
/// -1 with the open's errno in out_error and, for a refusal, its reason in out_refusal.
int OpenInOwnFolder(const std::string& in_name, const OpenRequest& in_request, int& out_error, std::string& out_refusal)
{
    // Splits the name at its last slash. "logs/a.log" gives folder "logs" and file "a.log";
    // "a.log" gives "." and "a.log"; "/a.log" gives an empty folder, which is turned into "/"
    // below.
    const std::size_t slash = in_name.find_last_of('/');
    std::string folder = std::string::npos == slash ? std::string(".") : in_name.substr(0, slash);
    // For "logs//a.log" the folder is first "logs/". The trailing slash has to go, because a path
    // ending in a slash is resolved through a symbolic link at its last component, which would
    // defeat O_NOFOLLOW and the lstat below.
    while (folder.size() > 1 && '/' == folder.back())
        folder.pop_back();
    if (folder.empty())
        folder = "/";
    const std::string file = std::string::npos == slash ? in_name : in_name.substr(slash + 1);
    const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0)
    {
        // Saved before lstat, which may overwrite errno.
        out_error = errno;
        struct stat info;
        if (0 == lstat(folder.c_str(), &info) && S_ISLNK(info.st_mode))
            out_refusal = "its folder is a symbolic link, and a log file is never written through one";
        return -1;
    }
    // Relative to the opened folder, not to its path, so the file lands in the folder that was
    // checked even if the path is changed in between.
    const int fd = openat(directory, file.c_str(), in_request.flags, in_request.permissions);
    // Taken at once, since fstatat and close may change errno. After a successful open the value
    // means nothing; the constructor reads it only when the descriptor is negative.
    out_error = errno;
    if (fd < 0)
    {
        struct stat info;
        // AT_SYMLINK_NOFOLLOW matches the O_NOFOLLOW of the open: a link that made openat fail is
        // reported as a link, not as whatever it points to.
        if (0 == fstatat(directory, file.c_str(), &info, AT_SYMLINK_NOFOLLOW))
            out_refusal = RefusalOfStatus(info);
    }
    // The file's descriptor does not depend on the folder's, so the folder is closed on success
    // and failure alike.
    close(directory);
    return fd;
}

/// Why the rule refuses the opened file; empty when it may be used.
std::string RefusalOfFile(const struct stat& in_info, FileRule in_rule)
{
    // Works on the status of the open descriptor rather than of the name, so the answer holds for
    // the very file that will be written. The rules are graded: ANY accepts everything here,
    // REGULAR asks only for a regular file, and PRIVATE goes on to link count, owner and mode.
    if (FileRule::ANY == in_rule)
        return std::string();
    if (!S_ISREG(in_info.st_mode))
        return NOT_REGULAR;
    if (FileRule::REGULAR == in_rule)
        return std::string();
    // The count is also 0 when the name was removed after the open; such a file is refused as
    // well.
    if (1 != in_info.st_nlink)
    {
        return FormatString("it has %lu names (hard links), and a log file is written only under a name of its own",
                            static_cast<unsigned long>(in_info.st_nlink));
    }
    // The effective user id is compared because it is the one the system gives to files this
    // process creates.
    const uid_t user = geteuid();
    if (user != in_info.st_uid)
    {
        return FormatString("it belongs to user id %lu, not to the process's user id %lu",
                            static_cast<unsigned long>(in_info.st_uid), static_cast<unsigned long>(user));
    }
    constexpr mode_t OTHERS_READ_WRITE = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    // Only the read and write bits of group and others count: 0600 and 0711 pass, while 0640 is
    // refused for the group's read bit.
    if (0 != (in_info.st_mode & OTHERS_READ_WRITE))
    {
        return FormatString("its mode %04o lets other users read or write it, and a log file is readable and "
                            "writable by its owner alone",
                            static_cast<unsigned>(in_info.st_mode & 07777));
    }
    return std::string();
}

/// The refusal of the file at the name, traced with its reason.
ProductException Refused(const ovrin_wstring& in_name, const std::string& in_reason)
{
    // Only builds the exception; the caller throws it. Keeping the trace here gives each refusal
    // one, whichever check found it.
    OVRIN_TRACE(1, "Refused \"%s\": %s", in_name.GetAsUTF8().c_str(), in_reason.c_str());
    return Failure(Msg::Support::FileRefused, {in_reason}, &in_name, 0);
}

/// Unlinks the name; a failure is recorded and otherwise ignored.
void DeleteName(const ovrin_wstring& in_name, ILogger* in_log)
{
    // Used both for a swap file right after it is opened and for an explicit Delete. A name that
    // is already gone counts as a failure and is recorded, but the caller goes on.
    const std::string name = PlatformName(in_name);
    if (0 != unlink(name.c_str()))
    {
        const std::string error = ovrin_strerror(errno);
        HELPER_ERROR_RECORD(in_log, "DeleteFile", "unlink(\"%s\") failed: %s", name.c_str(), error.c_str());
    }
}

// Names an fseeko origin for error texts. Any value other than the three ends in an assertion
// exception, which is why nothing is returned after the switch.
const char* OriginName(int in_origin)
{
    switch (in_origin)
    {
    case SEEK_SET:
        return "SEEK_SET";
    case SEEK_CUR:
        return "SEEK_CUR";
    case SEEK_END:
        return "SEEK_END";
    }
    Support::Impl::throw_assertion_exception(__func__, __FILE__, __LINE__, "Unexpected direction %d", in_origin);
}
} // namespace BinaryFileDetail
using namespace BinaryFileDetail;

// The one table of modes, used by the constructor for the open flags and by ReOpen for forWrite.
// OPENMODE_READWRITE has no O_CREAT, so it fails on a missing file, whereas the other writing
// modes create one. A value outside the enumeration throws.
Internal::FileOpenFlags Internal::GetFileOpenFlags(FileOpenMode in_mode)
{
    switch (in_mode)
    {
    case OPENMODE_READONLY:
        return {"OPENMODE_READONLY", O_RDONLY, false};
    case OPENMODE_WRITE_NEW:
        return {"OPENMODE_WRITE_NEW", O_WRONLY | O_CREAT | O_TRUNC, true};
    case OPENMODE_APPEND:
        return {"OPENMODE_APPEND", O_WRONLY | O_CREAT | O_APPEND, true};
    case OPENMODE_READWRITE:
        return {"OPENMODE_READWRITE", O_RDWR, true};
    case OPENMODE_READWRITE_NEW:
        return {"OPENMODE_READWRITE_NEW", O_RDWR | O_CREAT | O_TRUNC, true};
    case OPENMODE_READAPPEND:
        return {"OPENMODE_READAPPEND", O_RDWR | O_CREAT | O_APPEND, true};
    case OPENMODE_SWAP:
        // A new private file: never an existing name, never through a symbolic link.
        return {"OPENMODE_SWAP", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, true};
    }
    OVRIN_THROW_INVALID_ENUM(in_mode);
}

// Opens the file at construction. A refusal by the rule always throws; other open failures throw
// only if in_throwOnOpenFailure is set, and otherwise leave an object whose m_file is null, with
// the reason in the log. The error mode starts as return values whatever in_throwOnOpenFailure
// says, so a caller who wants exceptions from later operations must call SetErrorMode.
BinaryFile::BinaryFile(const ovrin_wstring& in_filename, FileOpenMode in_mode, ILogger* in_log,
                       bool in_throwOnOpenFailure, FileRule in_rule)
    : m_isOpenedForWrite(Internal::GetFileOpenFlags(in_mode).forWrite), m_fileName(in_filename), m_file(nullptr),
      m_log(in_log), m_errorMode(ERRORMODE_RETURN_VALUES), m_shouldDeleteOnClose(OPENMODE_SWAP == in_mode),
      m_suppressRoutineLogging(false)
{
    const Internal::FileOpenFlags mode = Internal::GetFileOpenFlags(in_mode);
    DEBUG_RECORD(m_log, "BinaryFile", "opening file \"%s\" with openmode=%s", Utf8(m_fileName.GetAsUTF8()), mode.name);
    // Outside the try and independent of in_throwOnOpenFailure: an empty name is an error of the
    // caller, not a failed open, and no working directory is recorded for it.
    if (m_fileName.IsEmpty())
        OVRIN_THROW(ProductException(Msg::Support::InvalidFileName));

    // A name that does not start with "/" depends on the working directory, so each failure path
    // below also records that directory.
    const bool relative = !m_fileName.StartsWith(ovrin_wstring(L"/"));
    try
    {
        // Has to come before the open, which cannot create a file in a folder that does not exist.
        // Reading alone never creates a folder.
        if (OPENMODE_READONLY != in_mode)
            FileSystemUtils::CreateFileDirectory(m_fileName);

        // Room for three characters and the terminating NUL, enough for a mode such as "r+b".
        char modeString[4];
        FileUtils::GetModeString(in_mode, modeString);
        const std::string name = PlatformName(m_fileName);
        const OpenRequest request = RequestOf(mode.flags, in_mode, in_rule);
        int error = 0;
        std::string refusal;
        // The private path fills error and refusal itself; after the plain open, errno is fetched
        // below before any other call can change it.
        const int fd = FileRule::PRIVATE == in_rule ? OpenInOwnFolder(name, request, error, refusal)
                                                    : open(name.c_str(), request.flags, request.permissions);
        if (fd < 0)
        {
            if (FileRule::PRIVATE != in_rule)
            {
                error = errno;
                refusal = RefusalOfName(name, in_rule);
            }
            // Checked before in_throwOnOpenFailure, so a refusal is never reduced to a log record.
            if (!refusal.empty())
                OVRIN_THROW(Refused(m_fileName, refusal));
            const std::string text = ovrin_strerror(error);
            if (in_throwOnOpenFailure)
                OVRIN_THROW(Failure(Msg::Support::CannotOpenFile, {text}, &m_fileName, 0));
            ERROR_RECORD(m_log, "BinaryFile", "Failed to open file \"%s\": %s", name.c_str(), text.c_str());
            if (relative)
                RecordOpenFailure(nullptr);
            // The object is complete but closed. The operations that need the stream check m_file
            // for this case.
            return;
        }
        // Tells the handler below why it was entered: a refusal must be thrown on even when the
        // caller asked for no exception on open failure.
        bool refused = false;
        try
        {
            struct stat info;
            if (0 != fstat(fd, &info))
            {
                const std::string text = ovrin_strerror(errno);
                HELPER_ERROR_RECORD(m_log, "BinaryFile", "fstat failed on fd %d (file \"%s\"): %s", fd, name.c_str(),
                                    text.c_str());
                OVRIN_THROW(Failure(Msg::Support::CannotOpenFile, {"fstat() failed: " + text}, &m_fileName, 0));
            }
            // A directory can be opened for reading without an error from open, so it has to be
            // recognised from the status.
            if (S_ISDIR(info.st_mode))
                OVRIN_THROW(Failure(Msg::Support::CannotOpenFileIsDir, {}, &m_fileName, 0));
            const std::string fileRefusal = RefusalOfFile(info, in_rule);
            if (!fileRefusal.empty())
            {
                refused = true;
                OVRIN_THROW(Refused(m_fileName, fileRefusal));
            }
            // Opened without waiting only to be checked: the checked file is read and written as any other.
            if (FileRule::ANY != in_rule)
                fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            // The delayed form of O_TRUNC. Its place after RefusalOfFile is what keeps a refused
            // file's contents intact.
            if (request.emptyAfterCheck && 0 != ftruncate(fd, 0))
            {
                const std::string text = ovrin_strerror(errno);
                OVRIN_THROW(Failure(Msg::Support::CannotOpenFile, {"ftruncate() failed: " + text}, &m_fileName, 0));
            }
            // On success the stream owns the descriptor, and from here on only fclose may close
            // it.
            m_file = fdopen(fd, modeString);
            if (!m_file)
                OVRIN_THROW(Failure(Msg::Support::CannotOpenFile, {ovrin_strerror(errno)}, &m_fileName, 0));
            // Removing the name at once leaves the swap file reachable through the open stream
            // alone; the system frees its storage when the last descriptor is closed, even if the
            // process ends without running Close. A failed unlink is only recorded.
            if (m_shouldDeleteOnClose)
                DeleteName(m_fileName, m_log);
        }
        catch (...)
        {
            // Exactly one of the two closes: once fdopen has succeeded, fclose also closes fd, and
            // a second close could hit a descriptor that another thread has just been given. It
            // must be done here, as the destructor does not run when a constructor throws.
            if (m_file)
                fclose(m_file);
            else
                close(fd);
            m_file = nullptr;
            if (in_throwOnOpenFailure || refused)
                throw;
            const std::string message = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
            ERROR_RECORD(m_log, "BinaryFile", "Failed to open file \"%s\": %s", name.c_str(), message.c_str());
            // Needed here because nothing is thrown on this path; rethrown exceptions get their
            // directory record in the outer handler.
            if (relative)
                RecordOpenFailure(nullptr);
        }
    }
    catch (...)
    {
        if (relative)
            RecordOpenFailure(nullptr);
        OVRIN_RETHROW();
    }
}

// Adds the working directory to the log, so that a reader can tell which file a relative name
// meant. It runs while an open failure is being handled, so its own exceptions are caught to keep
// them from replacing the real one.
void BinaryFile::RecordOpenFailure(const char*)
{
    try
    {
        const std::string directory = FileSystemUtils::GetCurrentWorkingDirectory().GetAsUTF8();
        HELPER_ERROR_RECORD(m_log, "LogCurrentWorkingDirectory", "Current working directory: %s", directory.c_str());
    }
    catch (...)
    {
        OVRIN_TRACE(1, "%s", "Exception thrown during EXCEPTION_LOG_SWALLOW_EXCEPTIONS.");
    }
}

BinaryFile::~BinaryFile()
{
    Close();
}

// Never returns a negative value: a closed file or a failing fileno throws in both error modes, so
// callers may pass the result straight to fstat, ftruncate or fcntl.
int BinaryFile::GetDescriptor()
{
    const int fd = m_file ? fileno(m_file) : -1;
    if (fd < 0)
    {
        const std::string text = ovrin_strerror(m_file ? errno : EBADF);
        HELPER_ERROR_RECORD(m_log, "GetFileDescriptor", "fileno() failed on \"%s\": %s", Utf8(m_fileName.GetAsUTF8()),
                            text.c_str());
        OVRIN_THROW(Failure(Msg::Support::IOErrorWContext, {"fileno", text}, &m_fileName, 0));
    }
    return fd;
}

// The shared gate of Read and Write, checking buffer, size and open state in that order. False
// means the caller must return its failure value; in exceptions mode the failures throw instead.
// True with a size of 0 means there is nothing to transfer, and the file may even be closed then,
// so callers must return before they use the stream.
bool BinaryFile::DoRWParamChecks(IFile& in_file, ILogger* in_log, const void* in_buffer, ovrin_int64 in_size,
                                 bool in_isForRead, bool in_suppressRoutineLogging, const char* in_nameSpace,
                                 const char* in_className)
{
    const char* operation = in_isForRead ? "Read" : "Write";
    const std::string name = in_file.GetName().GetAsUTF8();
    const bool exceptions = ERRORMODE_EXCEPTIONS == in_file.GetErrorMode();
    if (!in_suppressRoutineLogging)
    {
        OVRIN_TRACE(3, "Caller is %s::%s", in_nameSpace, in_className);
        // The character makes the parameter name in the record: "io_buffer" for a read,
        // "in_buffer" for a write.
        BINARYFILE_RECORD(OVRIN_LOG_TRACE, "TRACE_LOG", in_log, in_nameSpace, in_className, operation,
                          "i%c_buffer=%p in_size=%lld on \"%s\"", in_isForRead ? 'o' : 'n', in_buffer,
                          static_cast<long long>(in_size), name.c_str());
    }
    const std::vector<std::string> where{in_nameSpace, in_className, operation};
    if (!in_buffer)
    {
        if (exceptions)
            OVRIN_THROW(Failure(Msg::Support::BinaryFileRWNullBuffer, where, &in_file.GetName(), 3));
        BINARYFILE_RECORD(OVRIN_LOG_ERROR, "ERROR_LOG", in_log, in_nameSpace, in_className, operation,
                          "!in_buffer on \"%s\"", name.c_str());
        return false;
    }
    if (in_size < 0 && exceptions)
    {
        OVRIN_THROW(Failure(Msg::Support::BinaryFileNegSize,
                            {in_nameSpace, in_className, operation, std::to_string(in_size)}, &in_file.GetName(), 3));
    }
    // A negative size reaches this point only in return-values mode. Zero is recorded too but
    // accepted, so the result is true for 0 and false for -1.
    if (in_size <= 0)
    {
        BINARYFILE_RECORD(OVRIN_LOG_ERROR, "ERROR_LOG", in_log, in_nameSpace, in_className, operation,
                          "in_size(%lld) <= 0 on \"%s\"", static_cast<long long>(in_size), name.c_str());
        return 0 == in_size;
    }
    if (!in_file.IsOpen())
    {
        if (exceptions)
            OVRIN_THROW(Failure(Msg::Support::BinaryFileNotOpen, where, &in_file.GetName(), 3));
        BINARYFILE_RECORD(OVRIN_LOG_ERROR, "ERROR_LOG", in_log, in_nameSpace, in_className, operation,
                          "File \"%s\" is not open!", name.c_str());
        return false;
    }
    return true;
}

// Returns the number of bytes read, 0 at the end of the file, or -1 when the checks fail. With 10
// bytes left and a span of 16, the first call returns 10 and the next returns 0. In return-values
// mode a read error gives the count obtained before it, not -1, and leaves a record.
ovrin_int64 BinaryFile::Read(ByteSpan io_span)
{
    // A span larger than the signed range turns negative here and is then refused by the size
    // check.
    const ovrin_int64 size = static_cast<ovrin_int64>(io_span.size);
    if (!DoRWParamChecks(*this, m_log, io_span.data, size, true, m_suppressRoutineLogging, NS, CLASS))
        return -1;
    if (0 == size)
        return 0;
    const std::size_t got = fread(io_span.data, 1, io_span.size, m_file);
    if (got < io_span.size)
    {
        if (ferror(m_file))
        {
            // Saved before clearerr and the string work, which may change errno. Clearing the
            // flags lets a later call try the stream again instead of being stopped by the old
            // state.
            const int error = errno;
            clearerr(m_file);
            const std::string text = ovrin_strerror(error);
            if (ERRORMODE_EXCEPTIONS == m_errorMode)
                OVRIN_THROW(
                    Failure(Msg::Support::BinaryFileRWError, {"Read", std::to_string(size), text}, &m_fileName, 2));
            ERROR_RECORD(m_log, "Read", "fread(%zu) returned %zu on \"%s\": %s", io_span.size, got,
                         Utf8(m_fileName.GetAsUTF8()), text.c_str());
        }
        else
        {
            // By the rules of fread a short count without an error can only be the end of the
            // file.
            OVRIN_ASSERT(feof(m_file));
            clearerr(m_file);
            if (!m_suppressRoutineLogging)
                OVRIN_TRACE(4, "EOF on \"%s\"", Utf8(m_fileName.GetAsUTF8()));
        }
    }
    if (!m_suppressRoutineLogging)
        OVRIN_TRACE(3, "ret=%zu on \"%s\"", got, Utf8(m_fileName.GetAsUTF8()));
    return static_cast<ovrin_int64>(got);
}

// Mirrors Read for output. The returned count is what the stream accepted, which may still sit in
// its buffer, so an error of the device can appear as late as Flush.
ovrin_int64 BinaryFile::Write(ConstByteSpan in_span)
{
    const ovrin_int64 size = static_cast<ovrin_int64>(in_span.size);
    if (!DoRWParamChecks(*this, m_log, in_span.data, size, false, m_suppressRoutineLogging, NS, CLASS))
        return -1;
    if (0 == size)
        return 0;
    const std::size_t put = fwrite(in_span.data, 1, in_span.size, m_file);
    if (put < in_span.size)
    {
        OVRIN_ASSERT(ferror(m_file));
        const int error = errno;
        clearerr(m_file);
        const std::string text = ovrin_strerror(error);
        if (ERRORMODE_EXCEPTIONS == m_errorMode)
            OVRIN_THROW(
                Failure(Msg::Support::BinaryFileRWError, {"Write", std::to_string(size), text}, &m_fileName, 2));
        ERROR_RECORD(m_log, "Write", "fwrite(%zu) returned %zu on \"%s\": %s", in_span.size, put,
                     Utf8(m_fileName.GetAsUTF8()), text.c_str());
    }
    if (!m_suppressRoutineLogging)
        OVRIN_TRACE(3, "ret=%zu on \"%s\"", put, Utf8(m_fileName.GetAsUTF8()));
    return static_cast<ovrin_int64>(put);
}

/// Reports "not open" for an operation: the exception or the error record.
#define REPORT_NOT_OPEN(operation, failureValue)                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (ERRORMODE_EXCEPTIONS == m_errorMode)                                                                       \
            OVRIN_THROW(Failure(Msg::Support::BinaryFileNotOpen, {NS, CLASS, operation}, &m_fileName, 3));             \
        ERROR_RECORD(m_log, operation, "File \"%s\" is not open!", Utf8(m_fileName.GetAsUTF8()));                      \
        return failureValue;                                                                                           \
    } while (0)

// Moves the stream, with m_file already checked by the caller. It returns true or false in
// return-values mode and throws in exceptions mode; in_caller names the public operation in the
// message. Pending output is written as part of the seek, so a failure may stem from that write.
bool BinaryFile::DoFSeekO(ovrin_int64 in_position, int in_origin, const char* in_caller)
{
    if (0 == fseeko(m_file, static_cast<off_t>(in_position), in_origin))
        return true;
    const int error = errno;
    clearerr(m_file);
    const char* origin = OriginName(in_origin);
    const std::string text = ovrin_strerror(error);
    if (ERRORMODE_EXCEPTIONS == m_errorMode)
    {
        OVRIN_THROW(Failure(Msg::Support::BinaryFileSeekError, {in_caller, std::to_string(in_position), origin, text},
                            &m_fileName, 1));
    }
    ERROR_RECORD(m_log, in_caller, "fseeko(%lld, %s) on \"%s\" failed: %s", static_cast<long long>(in_position), origin,
                 Utf8(m_fileName.GetAsUTF8()), text.c_str());
    return false;
}

// Returns the new position from the start of the file, or -1. From position 100, Seek(30,
// DIRECTION_BACKWARD) becomes an offset of -30 from the current position and returns 70.
// DIRECTION_FROM_END takes the offset with its sign as given, so -10 means ten bytes before the
// end.
ovrin_int64 BinaryFile::Seek(ovrin_int64 in_offset, SeekDirection in_direction)
{
    // The macro leaves the method by a throw or a return, so everything below may use m_file.
    if (!m_file)
        REPORT_NOT_OPEN("Seek", -1);
    int origin;
    ovrin_int64 offset = in_offset;
    switch (in_direction)
    {
    case DIRECTION_FORWARD:
        origin = SEEK_CUR;
        break;
    case DIRECTION_BACKWARD:
        origin = SEEK_CUR;
        // The range is not symmetric: the negation of the smallest value does not fit into 64
        // bits, and signed overflow is undefined in C++. Hence the test before the minus sign.
        if (OVRIN_INT64_MIN == in_offset)
        {
            if (ERRORMODE_EXCEPTIONS == m_errorMode)
            {
                OVRIN_THROW(Failure(Msg::Support::BinaryFileSeekCannotNegateINT64MIN,
                                    {"Ovrin::Support::BinaryFile", std::to_string(OVRIN_INT64_MIN)}));
            }
            ERROR_RECORD(m_log, "Seek",
                         "BinaryFile::Seek( %lld, DIRECTION_BACKWARD) (called on file \"%s\") is not supported, as the "
                         "negation of %lld is not a valid ovrin_int64",
                         static_cast<long long>(in_offset), Utf8(m_fileName.GetAsUTF8()),
                         static_cast<long long>(in_offset));
            return -1;
        }
        offset = -in_offset;
        break;
    case DIRECTION_FROM_START:
        origin = SEEK_SET;
        break;
    case DIRECTION_FROM_END:
        origin = SEEK_END;
        break;
    default:
        OVRIN_THROW_INVALID_ENUM(in_direction);
    }
    if (!DoFSeekO(offset, origin, "Seek"))
        return -1;
    return GetPosition();
}

// The position is the stream's, so it includes bytes written but not yet flushed. Seek and Extend
// rely on it for their results.
ovrin_int64 BinaryFile::GetPosition()
{
    if (!m_file)
        REPORT_NOT_OPEN("GetPosition", -1);
    const off_t position = ftello(m_file);
    if (position >= 0)
        return position;
    const std::string text = ovrin_strerror(errno);
    clearerr(m_file);
    if (ERRORMODE_EXCEPTIONS == m_errorMode)
        OVRIN_THROW(Failure(Msg::Support::BinaryFileGetPosError, {text}, &m_fileName, 0));
    ERROR_RECORD(m_log, "GetPosition", "ftello() failed on \"%s\": %s", Utf8(m_fileName.GetAsUTF8()), text.c_str());
    return -1;
}

// Has no failure value and throws in both error modes. fstat sees only what has reached the file,
// so bytes still in the stream's buffer are not counted until Flush.
ovrin_int64 BinaryFile::GetSize()
{
    struct stat info;
    if (!m_file || 0 != fstat(GetDescriptor(), &info))
    {
        const std::string text = ovrin_strerror(m_file ? errno : EBADF);
        OVRIN_THROW(Failure(Msg::Support::BinaryFileGetSizeError, {text}, &m_fileName, 0));
    }
    return info.st_size;
}

// Sets the file's length below the stream, so callers flush first; otherwise buffered bytes could
// be written after the cut. The error mode is a parameter so that TruncateAtCurrent can get false
// back and raise its own exception. A failing GetDescriptor throws whatever the mode.
bool BinaryFile::DoTruncate(ovrin_int64 in_size, const char* in_caller, ErrorMode in_mode)
{
    if (0 == ftruncate(GetDescriptor(), static_cast<off_t>(in_size)))
        return true;
    const std::string text = ovrin_strerror(errno);
    if (ERRORMODE_EXCEPTIONS == in_mode)
        OVRIN_THROW(Failure(Msg::Support::BinaryFileFTruncateError, {std::to_string(in_size), in_caller, text},
                            &m_fileName, 0));
    ERROR_RECORD(m_log, in_caller, "ftruncate(%lld) (called by %s) failed on \"%s\": %s",
                 static_cast<long long>(in_size), in_caller, Utf8(m_fileName.GetAsUTF8()), text.c_str());
    return false;
}

// in_size is the wanted total size, not an increment. A file of 100 bytes with Extend(250) grows
// to 250, the new bytes reading as zero; Extend(100) changes nothing and returns 100; Extend(60)
// fails, as this method never shrinks. On success the stream stands at the start of the file.
ovrin_int64 BinaryFile::Extend(ovrin_int64 in_size)
{
    if (in_size < 0)
    {
        if (ERRORMODE_EXCEPTIONS == m_errorMode)
            OVRIN_THROW(Failure(Msg::Support::BinaryFileNegSize, {NS, CLASS, "Extend", std::to_string(in_size)},
                                &m_fileName, 3));
        ERROR_RECORD(m_log, "Extend", "in_size = %lld < 0 on \"%s\"", static_cast<long long>(in_size),
                     Utf8(m_fileName.GetAsUTF8()));
        return -1;
    }
    if (!m_file)
        REPORT_NOT_OPEN("Extend", -1);
    // Buffered bytes must be in the file before its end is measured. Flush throws on failure even
    // in return-values mode.
    Flush();
    if (!DoFSeekO(0, SEEK_END, "Extend"))
        return -1;
    const ovrin_int64 current = GetPosition();
    if (current < 0)
        return -1;
    if (current > in_size)
    {
        if (ERRORMODE_EXCEPTIONS == m_errorMode)
        {
            OVRIN_THROW(Failure(Msg::Support::BinaryFileExtendTooSmall,
                                {"Ovrin::Support::BinaryFile", std::to_string(in_size), std::to_string(current)},
                                &m_fileName, 2));
        }
        ERROR_RECORD(m_log, "Extend", "in_size(%lld) < size(%lld) for file \"%s\"", static_cast<long long>(in_size),
                     static_cast<long long>(current), Utf8(m_fileName.GetAsUTF8()));
        return -1;
    }
    // Done before the size comparison, so the position is the same whether or not the file has to
    // grow.
    if (!DoFSeekO(0, SEEK_SET, "Extend"))
        return -1;
    if (current == in_size)
        return in_size;
    return DoTruncate(in_size, "Extend", m_errorMode) ? in_size : -1;
}

// Drops everything after the current position: at 40 in a file of 100 bytes, 40 remain. The file
// must be open. Failure always comes as an exception, and the result is otherwise true.
bool BinaryFile::TruncateAtCurrent()
{
    OVRIN_ASSERT(IsOpen());
    Flush();
    bool truncated;
    {
        // The enabler covers GetPosition, whose result is used as the new size unchecked, while
        // DoTruncate is told to return false. The block ends before the general exception below is
        // thrown.
        ExceptionEnabler exceptions(*this);
        truncated = DoTruncate(GetPosition(), "TruncateAtCurrent", ERRORMODE_RETURN_VALUES);
    }
    if (!truncated)
        OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::Support::CannotClearFile));
    return true;
}

void BinaryFile::Clear()
{
    // The seek has to come first, as the truncation cuts at the current position. Together they
    // leave an empty file with the stream at 0.
    ExceptionEnabler exceptions(*this);
    Seek(0, DIRECTION_FROM_START);
    TruncateAtCurrent();
}

// Hands the stream's buffered output to the system; it does not force it to the disk. A closed
// file or a failed write throws in both error modes, on which Extend and TruncateAtCurrent depend.
// A file not opened for writing has no output pending and is left alone.
void BinaryFile::Flush()
{
    if (!m_file)
        OVRIN_THROW(Failure(Msg::Support::BinaryFileNotOpen, {NS, CLASS, "Flush"}, &m_fileName, 3));
    if (!m_isOpenedForWrite)
    {
        OVRIN_TRACE(2, "%s", "No need to flush read-only file...");
        return;
    }
    if (0 == fflush(m_file))
        return;
    const int error = errno;
    clearerr(m_file);
    const std::string text = ovrin_strerror(error);
    ERROR_RECORD(m_log, "Flush", "fflush failed on \"%s\": %s", Utf8(m_fileName.GetAsUTF8()), text.c_str());
    OVRIN_THROW(Failure(Msg::Support::IOErrorWContext, {"fflush", text}, &m_fileName, 0));
}

// Opens the same name again in another mode on the same stream object. An invalid mode is rejected
// before anything changes. When freopen itself fails the file ends up closed, so false does not
// mean that the old mode still applies.
bool BinaryFile::ReOpen(FileOpenMode in_mode)
{
    const Internal::FileOpenFlags mode = Internal::GetFileOpenFlags(in_mode);
    if (!m_file)
        REPORT_NOT_OPEN("ReOpen", false);
    // A swap file's name was already removed when it was opened, so reopening by name could not
    // reach its contents.
    if (m_shouldDeleteOnClose)
    {
        if (ERRORMODE_EXCEPTIONS == m_errorMode)
            OVRIN_THROW(Failure(Msg::Support::BinaryFileReOpenSwapFile, {}, &m_fileName, 0));
        ERROR_RECORD(m_log, "ReOpen", "m_shouldDeleteOnClose on \"%s\"", Utf8(m_fileName.GetAsUTF8()));
        return false;
    }
    char modeString[4];
    FileUtils::GetModeString(in_mode, modeString);
    const std::string name = PlatformName(m_fileName);
    FILE* const old = m_file;
    FILE* const stream = freopen(name.c_str(), modeString, m_file);
    if (!stream)
    {
        const int error = errno;
        m_file = nullptr; // freopen closed the old stream: the file is closed from now on
        const std::string text = ovrin_strerror(error);
        if (ERRORMODE_EXCEPTIONS == m_errorMode)
            OVRIN_THROW(Failure(Msg::Support::FreopenFailed, {modeString, text}, &m_fileName, 0));
        ERROR_RECORD(m_log, "ReOpen", "freopen(\"%s\", \"%s\") failed: %s", name.c_str(), modeString, text.c_str());
        return false;
    }
    // freopen returns the stream it was given, so m_file stays valid without being assigned.
    OVRIN_ASSERT(stream == old);
    // The descriptor behind the stream is a new one, opened from a mode string without the
    // close-on-exec flag, so the flag is set again.
    fcntl(GetDescriptor(), F_SETFD, FD_CLOEXEC);
    // Updated only after success, since Flush decides by it whether there is output to write.
    m_isOpenedForWrite = mode.forWrite;
    return true;
}

void BinaryFile::SetErrorMode(ErrorMode in_mode)
{
    // Guards against a number cast to the enumeration; other methods test only for
    // ERRORMODE_EXCEPTIONS and would treat it as return-values mode.
    if (ERRORMODE_RETURN_VALUES != in_mode && ERRORMODE_EXCEPTIONS != in_mode)
    {
        OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG)));
    }
    m_errorMode = in_mode;
}

// May be called any number of times: a null m_file makes it do nothing. The destructor calls it,
// so a failing record is swallowed here, as an exception leaving a destructor would end the
// process.
void BinaryFile::Close()
{
    if (!m_file)
        return;
    try
    {
        OVRIN_LOG_DEBUG(ILogger::GetGlobalLogger(), NS, CLASS, "Close", "Closing file \"%s\"",
                        Utf8(m_fileName.GetAsUTF8()));
    }
    catch (...)
    {
        SwallowRecordFailure(nullptr, "DEBUG_LOG");
    }
    fclose(m_file);
    m_file = nullptr;
}

// The name is removed while the file is still open, which POSIX allows: the contents last until
// the descriptor is closed. A swap file is skipped because its name went at the open, and a file
// found there now would be another one.
void BinaryFile::Delete()
{
    if (!m_shouldDeleteOnClose)
        DeleteName(m_fileName, m_log);
    Close();
}

// Reports a failed unlock in the way the context permits. An exception thrown out of a destructor
// would terminate the process without this message, so in that case it aborts with the name and
// the reason; elsewhere it throws.
void BinaryFile::Unlock(int in_fd, bool in_inDestructor, const ovrin_wstring& in_filename)
{
    try
    {
        UnlockEntireFile(in_fd, false);
    }
    catch (...)
    {
        const std::string message = ErrorException::GetCurrentExceptionMessage().GetAsUTF8();
        if (in_inDestructor)
        {
            OVRIN_ABORT("Ovrin::Support::BinaryFile::UnlockEntireFile() on \"%s\" failed in the context of a destructor: %s",
                        Utf8(in_filename.GetAsUTF8()), message.c_str());
        }
        OVRIN_THROW(Failure(Msg::Support::IOErrorWContext, {"Ovrin::UnlockEntireFile", message}, &in_filename, 0));
    }
}

void BinaryFile::Unlock(bool in_inDestructor)
{
    // Needs an open file, since GetDescriptor throws on a closed one.
    Unlock(GetDescriptor(), in_inDestructor, m_fileName);
}
} // namespace Support
} // namespace Ovrin
