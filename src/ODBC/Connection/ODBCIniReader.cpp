// ODBCIniReader: loading the installer library, reading key lists and values with growing buffers, and keeping each
// section's key list while the files it came from stay as they were.
#include "ODBC/Connection/ODBCIniReader.h"

#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/LocalizableString.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/SharedLibrary.h"
#include "Support/PlatformAbstraction/ThreadSafeLazy.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
typedef int (*GetPrivateProfileStringFn)(const char*, const char*, const char*, char*, int, const char*);
typedef void (*ClearIniCacheFn)();

/// The first buffer size of key lists and values.
constexpr int INITIAL_BUFFER_SIZE = 4096;
/// A key list this close to the buffer's end may have lost whole keys (a library may shorten an over-long list
/// but keep it well formed).
constexpr int KEY_LIST_MARGIN = 1000;
/// iODBC's installer libraries, tried when no driver manager was detected.
const char* const UNDETECTED_MANAGER_LIBRARIES[] = {"libiodbcinst.so.2", "libiodbcinst.so"};
/// The most sections whose key lists are kept; beyond it the oldest list goes.
constexpr std::size_t MAX_KEY_LISTS = 32;

/// One section's key list as a library gave it (every key ended by a NUL), with the state of the files it could have
/// come from at the time it was asked for.
struct KeyList
{
    GetPrivateProfileStringFn library; // the library's function that gave it
    int source;                        // the ODBCIniReader::Source
    std::string section;               // as passed to the library
    std::string files;                 // FileStates() before the list was read
    std::vector<char> bytes;           // the keys, each ended by a NUL
};

/// The key lists read in the process, oldest first, at most MAX_KEY_LISTS. They outlive a library that stays loaded
/// with its own cache, and go with the cache of one that frees it.
class KeyListCache
{
public:
    /// The list of the section kept from an earlier read while the files are as they were then; false when there is
    /// none (a list kept under other file states is dropped).
    bool Find(const KeyList& in_wanted, std::vector<char>& out_bytes)
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto it = std::find_if(m_lists.begin(), m_lists.end(),
                                     [&](const KeyList& in_list) { return SameSection(in_list, in_wanted); });
        if (m_lists.end() == it)
            return false;
        if (it->files != in_wanted.files)
        {
            m_lists.erase(it);
            return false;
        }
        out_bytes = it->bytes;
        return true;
    }

    /// Keeps the list in place of one of the same section (the oldest list goes when there are too many).
    void Keep(KeyList in_list)
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_lists.erase(std::remove_if(m_lists.begin(), m_lists.end(),
                                     [&](const KeyList& in_kept) { return SameSection(in_kept, in_list); }),
                      m_lists.end());
        if (m_lists.size() >= MAX_KEY_LISTS)
            m_lists.erase(m_lists.begin());
        m_lists.push_back(std::move(in_list));
    }

    /// Forgets the lists the library's function gave.
    void Forget(GetPrivateProfileStringFn in_library)
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_lists.erase(std::remove_if(m_lists.begin(), m_lists.end(),
                                     [&](const KeyList& in_kept) { return in_kept.library == in_library; }),
                      m_lists.end());
    }

private:
    static bool SameSection(const KeyList& in_left, const KeyList& in_right)
    {
        return in_left.library == in_right.library && in_left.source == in_right.source &&
               in_left.section == in_right.section;
    }

    std::mutex m_lock;
    std::vector<KeyList> m_lists;
};

KeyListCache& TheKeyLists()
{
    static KeyListCache s_lists;
    return s_lists;
}

/// The loaded installer library and its two functions.
struct ODBCInstLib
{
    AutoPtr<SharedLibrary> library;
    GetPrivateProfileStringFn getPrivateProfileString = nullptr;
    ClearIniCacheFn clearIniCache = nullptr; // null when the library has none

    /// Clears the library's cache and forgets the key lists read through it, then unloads it.
    ~ODBCInstLib()
    {
        if (!clearIniCache)
            return;
        clearIniCache();
        TheKeyLists().Forget(getPrivateProfileString);
    }
};

/// Accepts a candidate that exports SQLGetPrivateProfileString.
class ODBCInstLibPredicate : public SharedLibrary::Predicate
{
public:
    bool IsAcceptable(const SharedLibrary& in_library) const override
    {
        m_address = nullptr;
        m_address = in_library.GetSymbol("SQLGetPrivateProfileString", false);
        return nullptr != m_address;
    }
    void* GetAddress() const { return m_address; }

private:
    mutable void* m_address = nullptr;
};

class ODBCInstLibSingleton : public ThreadSafeLazy<ODBCInstLib, ODBCInstLibSingleton>
{
protected:
    ODBCInstLib* DoCreateInstance() const override
    {
        try
        {
            std::vector<ovrin_wstring> candidates{ovrin_wstring()};
            std::vector<std::string> libraries = OvrinSettingReader::GetODBCInstLibs();
            if (libraries.empty())
                libraries.assign(std::begin(UNDETECTED_MANAGER_LIBRARIES), std::end(UNDETECTED_MANAGER_LIBRARIES));
            for (const std::string& library : libraries)
                candidates.push_back(ovrin_wstring::CreateFromUTF8(library));
            ODBCInstLibPredicate predicate;
            AutoPtr<ODBCInstLib> result(new ODBCInstLib());
            result->library.Reset(new SharedLibrary(candidates, predicate, nullptr));
            result->getPrivateProfileString = reinterpret_cast<GetPrivateProfileStringFn>(predicate.GetAddress());
            OVRIN_ASSERT_MSG(result->getPrivateProfileString, "GetPrivateProfileStringFn");
            result->clearIniCache =
                reinterpret_cast<ClearIniCacheFn>(result->library->GetSymbol("__clear_ini_cache", false));
            // Without the entry that frees its cache, unloading the library would lose the cache's memory, at every
            // end of the driver (unixODBC frees the last environment at each disconnect): it stays in the process,
            // and the next load finds it with its cache.
            if (!result->clearIniCache)
                (void)result->library->KeepLoaded();
            return result.Detach();
        }
        catch (...)
        {
            throw ODBCInternalException(
                MakeDiagnostic(Msg::ODBC::NoSQLGetPrivateProfileString,
                               LocalizableString(ErrorException::GetCurrentExceptionLocalizableDiagnostic())));
        }
    }
};

ODBCInstLibSingleton& TheLibrary()
{
    (void)TheKeyLists(); // made first, so that it outlives the library's instance at exit
    static ODBCInstLibSingleton s_library;
    return s_library;
}

/// A buffer of size bytes and a zero guard byte after them, which the installer library is never told of.
class GuardedBuffer
{
public:
    GuardedBuffer() : m_bytes(INITIAL_BUFFER_SIZE + 1, 0) {}
    int Size() const { return static_cast<int>(m_bytes.size() - 1); }
    char* Data() { return m_bytes.data(); }
    void Resize(int in_size) { m_bytes.assign(static_cast<std::size_t>(in_size) + 1, 0); }
    void Clear() { std::fill(m_bytes.begin(), m_bytes.end(), 0); }
    void RestoreGuard() { m_bytes.back() = 0; }

private:
    std::vector<char> m_bytes;
};

/// Calls SQLGetPrivateProfileString until its result fits; -1 once a buffer of 2^31 - 1 bytes is still too small.
int CallGrowing(const ODBCInstLib& in_library, const char* in_section, const char* in_entry, GuardedBuffer& io_buffer,
                const char* in_fileName, ILogger* in_log)
{
    for (;;)
    {
        io_buffer.Clear();
        const int size = io_buffer.Size();
        const int result =
            in_library.getPrivateProfileString(in_section, in_entry, "", io_buffer.Data(), size, in_fileName);
        io_buffer.RestoreGuard();
        const bool maybeCut =
            in_entry ? result >= size - 1 : static_cast<long long>(result) + 1 + KEY_LIST_MARGIN >= size;
        if (result < 0 || !maybeCut)
            return result;
        if (size >= INT_MAX)
        {
            OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                                OVRIN_LOG_ERROR(in_log, Internal::LOG_NAMESPACE, "ODBCIniReader", "GetKeyValuePairs",
                                                "%s", "SQLGetPrivateProfileString result too large."));
            return -1;
        }
        io_buffer.Resize(size >= (1 << 30) ? INT_MAX : 2 * size);
    }
}

/// The bytes of the result that lie inside the buffer.
int Bounded(int in_result, GuardedBuffer& in_buffer)
{
    return std::min(in_result, in_buffer.Size());
}

/// The home folder of the process's account (the driver managers' user files may follow it rather than HOME); empty
/// when it has none. Read once per process.
const std::string& AccountHome()
{
    static const std::string home = []
    {
        std::vector<char> buffer(16384);
        struct passwd entry;
        struct passwd* found = nullptr;
        if (0 == getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) && found && found->pw_dir)
            return std::string(found->pw_dir);
        return std::string();
    }();
    return home;
}

/// Appends the path, and the identity, size and times of the file there (in_status; null: there is none), to
/// out_states.
void AppendFileState(const std::string& in_path, const struct stat* in_status, std::string& out_states)
{
    out_states += in_path;
    out_states += '\0';
    if (!in_status)
    {
        out_states += '-';
        return;
    }
    const long long fields[] = {static_cast<long long>(in_status->st_dev),
                                static_cast<long long>(in_status->st_ino),
                                static_cast<long long>(in_status->st_size),
                                in_status->st_mtim.tv_sec,
                                in_status->st_mtim.tv_nsec,
                                in_status->st_ctim.tv_sec,
                                in_status->st_ctim.tv_nsec};
    out_states.append(reinterpret_cast<const char*>(fields), sizeof(fields));
}

/// The environment variable's value, or "".
std::string Environment(const char* in_name)
{
    const char* value = std::getenv(in_name);
    return value ? std::string(value) : std::string();
}

/// Where the two driver-manager families look for a source's files.
struct SourceFiles
{
    const char* fileVariable;       // names the user's file (unixODBC, iODBC) or the driver file (iODBC)
    const char* systemFileVariable; // names the system's file (iODBC)
    const char* userName;           // the user's file in the home folder
    const char* systemNameVariable; // names the system file within the system folder (unixODBC), or null
    const char* systemName;         // the system file's name otherwise
};
constexpr SourceFiles SOURCE_FILES[] = {
    {"ODBCINI", "SYSODBCINI", "/.odbc.ini", nullptr, "odbc.ini"},                       // DATA_SOURCES
    {"ODBCINSTINI", "SYSODBCINSTINI", "/.odbcinst.ini", "ODBCINSTINI", "odbcinst.ini"}, // DRIVERS
};
static_assert(ODBCIniReader::DATA_SOURCES == 0 && ODBCIniReader::DRIVERS == 1, "SOURCE_FILES is indexed by Source");

/// Every file a driver manager's installer library may read the source from: the files its environment variables
/// name and the usual places of the user's and the system's files, of either family ("" for a place without a name).
std::vector<std::string> SourcePaths(ODBCIniReader::Source in_source)
{
    const SourceFiles& files = SOURCE_FILES[in_source];
    std::string systemName = files.systemNameVariable ? Environment(files.systemNameVariable) : std::string();
    if (systemName.empty())
        systemName = files.systemName;
    const std::string home = Environment("HOME");
    const std::string systemFolder = Environment("ODBCSYSINI");
    return {Environment(files.fileVariable),
            Environment(files.systemFileVariable),
            home.empty() ? home : home + files.userName,
            AccountHome().empty() ? AccountHome() : AccountHome() + files.userName,
            systemFolder.empty() ? systemFolder : systemFolder + "/" + systemName,
            "/etc/" + systemName};
}

/// Whether the file at the name is the null device (/dev/null under this name or another), which reads as empty.
bool IsNullDevice(const struct stat& in_status)
{
    struct stat null;
    return S_ISCHR(in_status.st_mode) && 0 == stat("/dev/null", &null) && S_ISCHR(null.st_mode) &&
           in_status.st_rdev == null.st_rdev;
}

/// The state of every file of SourcePaths, each looked at once without opening it: another state means that a
/// section's key list may have changed. out_notToRead: the first file that is there but is neither a regular file nor
/// a folder (a FIFO, a device such as /dev/zero, a socket), or "". An installer library reads what the name gives:
/// such a file would be read without end or waited on, so the library is not asked while one is there; the null
/// device (a user's file pointed at /dev/null) reads as an empty file and is let through.
std::string FileStates(ODBCIniReader::Source in_source, std::string& out_notToRead)
{
    std::string states;
    out_notToRead.clear();
    for (const std::string& path : SourcePaths(in_source))
    {
        struct stat status;
        const bool there = !path.empty() && 0 == stat(path.c_str(), &status);
        AppendFileState(path, there ? &status : nullptr, states);
        if (there && out_notToRead.empty() && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode) &&
            !IsNullDevice(status))
            out_notToRead = path;
    }
    return states;
}

/// The section's key list, each key ended by a NUL: the one kept while the files are unchanged (in_fileStates,
/// FileStates), else read from the library and kept. Asking the library for a key list costs memory it never gives back
/// (unixODBC caches each answer to a null entry name anew), so a process that connects again and again asks only when a
/// file changed. Throws "SQLGetPrivateProfileStringGetKeysFailed" when the call fails.
std::vector<char> KeysOf(const ODBCInstLib& in_library, ODBCIniReader::Source in_source,
                         const ovrin_wstring& in_section, const std::string& in_sectionBytes, const char* in_fileName,
                         const std::string& in_fileStates, ILogger* in_log)
{
    KeyList list{in_library.getPrivateProfileString, in_source, in_sectionBytes, in_fileStates, {}};
    std::vector<char> bytes;
    if (TheKeyLists().Find(list, bytes))
        return bytes;
    GuardedBuffer keys;
    const int keysResult = CallGrowing(in_library, in_sectionBytes.c_str(), nullptr, keys, in_fileName, in_log);
    if (keysResult < 0)
    {
        throw ODBCInternalException(
            MakeDiagnostic(Msg::ODBC::SQLGetPrivateProfileStringGetKeysFailed, in_section, std::string(in_fileName)));
    }
    const int keysEnd = std::min(Bounded(keysResult, keys) + 1, keys.Size());
    bytes.assign(keys.Data(), keys.Data() + keysEnd);
    bytes.push_back(0);
    list.bytes = bytes;
    TheKeyLists().Keep(std::move(list));
    return bytes;
}
} // namespace

void ODBCIniReader::GetKeyValuePairs(Source in_source, const ovrin_wstring& in_section, VariantMap& out_settings,
                                     ILogger* in_log)
{
    const char* fileName = nullptr;
    switch (in_source)
    {
    case DATA_SOURCES:
        fileName = ".odbc.ini";
        break;
    case DRIVERS:
        fileName = ".odbcinst.ini";
        break;
    default:
        OVRIN_THROW_INVALID_ENUM(in_source);
    }
    std::string refused;
    const std::string states = FileStates(in_source, refused);
    if (!refused.empty())
    {
        OVRIN_ODBC_SAFE_LOG("WARNING_LOG",
                            OVRIN_LOG_WARNING(in_log, Internal::LOG_NAMESPACE, "ODBCIniReader", "GetKeyValuePairs",
                                              "Section \"%s\" not read: %s is not a regular file, which the installer "
                                              "library would read without end or wait on",
                                              in_section.GetAsUTF8().c_str(), refused.c_str()));
        return;
    }
    const ODBCInstLib* library = TheLibrary().GetInstance();
    const EncodingType encoding = ovrin_wstring::s_appCharEncoding;
    const std::string section = in_section.GetAsAnsiString(encoding);

    const std::vector<char> keys = KeysOf(*library, in_source, in_section, section, fileName, states, in_log);
    GuardedBuffer value;
    const int keysEnd = static_cast<int>(keys.size());
    for (int position = 0; position < keysEnd && keys[static_cast<std::size_t>(position)];)
    {
        const char* start = keys.data() + position;
        const int length = static_cast<int>(strnlen(start, static_cast<std::size_t>(keysEnd - position)));
        position += length + 1;
        ovrin_wstring key(start, length, encoding);
        key.Trim();
        const std::string entry = key.GetAsAnsiString(encoding);
        const int valueResult = CallGrowing(*library, section.c_str(), entry.c_str(), value, fileName, in_log);
        if (valueResult < 0)
        {
            throw ODBCInternalException(MakeDiagnostic(Msg::ODBC::SQLGetPrivateProfileStringGetValueFailed, key,
                                                       in_section, std::string(fileName)));
        }
        const int valueLength = static_cast<int>(
            strnlen(value.Data(), static_cast<std::size_t>(std::min(Bounded(valueResult, value), value.Size()))));
        const ovrin_wstring text(value.Data(), valueLength, encoding);
        const VariantMap::iterator it = out_settings.find(key);
        if (out_settings.end() == it)
            out_settings.emplace(key, Variant(text));
        else
            it->second = Variant(text);
    }
}

void ODBCIniReader::UnloadODBCInstLib()
{
    TheLibrary().DestroyInstance();
}
} // namespace ODBC
} // namespace Ovrin
