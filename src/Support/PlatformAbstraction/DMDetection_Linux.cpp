// Driver-manager detection through the dynamic loader: the running program's symbols, the libraries of the frames
// on the call stack, and the classification of the driver manager's current call.
#include "Support/PlatformAbstraction/DMCharacteristics.h"

#include "Support/PlatformAbstraction/SharedLibrary.h"
#include "Support/abort_helper.h"
#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <strings.h>

namespace Ovrin
{
namespace Support
{
namespace DMDetection
{
// RTLD_LOCAL keeps the symbols of a library opened for inspection out of the global scope, so
// looking at it does not change how other libraries resolve theirs.
constexpr int LAZY_LOCAL = RTLD_LAZY | RTLD_LOCAL;

/// The frames of the current call stack, innermost first.
class CallStack
{
public:
    // The frames are fetched in the body on purpose: m_frames is declared before m_count, so in
    // the initializer list m_count(0) would run after the call and wipe the count.
    CallStack() : m_count(0) { m_frames = GetStacktrace(m_buffer.get(), m_count); }

    size_t Count() const { return m_count; }
    // There is no range check; the index must be below Count().
    void* At(size_t in_index) const { return m_frames[in_index]; }

private:
    StackBuf<126 * sizeof(void*)> m_buffer;
    void** m_frames;
    size_t m_count;
};

bool SameLibrary(const char* in_left, const char* in_right)
{
    // A null on either side counts as different, so the first frame of a walk, which has no
    // predecessor, is always examined.
    return in_left && in_right && (in_left == in_right || 0 == std::strcmp(in_left, in_right));
}

/// The suffix of a driver-manager library at the position: "so", "dylib" or "a", at the end or before a dot.
bool IsLibrarySuffixAt(const char* in_text)
{
    static const char* const s_suffixes[] = {"so", "dylib", "a"};
    for (const char* suffix : s_suffixes)
    {
        const size_t length = std::strlen(suffix);
        // The character after the suffix is read only once the whole suffix has matched, so the
        // read stays within the text. "so.2" passes; "song" does not.
        if (0 == strncasecmp(in_text, suffix, length) && ('\0' == in_text[length] || '.' == in_text[length]))
            return true;
    }
    return false;
}

bool StartsWith(const char* in_text, const char* in_prefix)
{
    return 0 == std::strncmp(in_text, in_prefix, std::strlen(in_prefix));
}
} // namespace DMDetection

std::optional<DMCharacteristics::DMInfo> DMCharacteristics::GetDMInfo(void* in_handle)
{
    OVRIN_ABORT_ASSERT(in_handle);
    // The tests run in a fixed order and the first symbol found decides, so moving a block changes
    // the result for a library that has symbols from several of them.
    if (void* symbol = ::dlsym(in_handle, "iodbc_version"))
    {
        // The symbol is a variable holding a char pointer, so dlsym returns the address of that
        // pointer and one dereference gives the text.
        DMInfo info{DM_IODBC, *static_cast<const char* const*>(symbol)};
        OVRIN_ABORT_ASSERT(info.version);
        OVRIN_TRACE(2, "DM: %s Ver:%s; iodbc_version is present.", IODBC_NAME.c_str(), info.version);
        return info;
    }
    if (::dlsym(in_handle, "uodbc_get_stats"))
    {
        // The second symbol only picks the version text; the family is already settled.
        const DMInfo info{DM_UNIXODBC,
                          ::dlsym(in_handle, "ODBCGetTryWaitValue") ? UNIXODBC_VERSION_NEW : UNIXODBC_VERSION_OLD};
        OVRIN_TRACE(2, "DM: %s Ver:%s; uodbc_get_stats is present.", UNIXODBC_NAME.c_str(), info.version);
        return info;
    }
    if (::dlsym(in_handle, "DMCallbackGetInfo"))
    {
        OVRIN_TRACE(2, "DM: %s; DMCallbackGetInfo is present.", OVRINDM_NAME.c_str());
        return DMInfo{DM_OVRINDM, VERSION_UNKNOWN};
    }
    if (void* symbol = ::dlsym(in_handle, "getFileVersionString"))
    {
        typedef const char* (*VersionFunction)();
        // Unlike the other tests, this one runs code of the library under inspection.
        DMInfo info{DM_DATADIRECT, reinterpret_cast<VersionFunction>(symbol)()};
        // The trace below formats the version with %s, so a null must be replaced first.
        if (!info.version)
        {
            OVRIN_TRACE(1, "getFileVersionString() returned NULL");
            info.version = VERSION_UNKNOWN;
        }
        OVRIN_TRACE(2, "DM: %s Ver:%s; getFileVersionString is present.", DDDM_NAME.c_str(), info.version);
        return info;
    }
    // A library that also has iodbc_version has returned above with its real version; here only
    // the family is known.
    if (::dlsym(in_handle, "odbcapi_symtab"))
    {
        OVRIN_TRACE(2, "DM: %s; odbcapi_symtab is present.", IODBC_NAME.c_str());
        return DMInfo{DM_IODBC, VERSION_UNKNOWN};
    }
    OVRIN_TRACE(3, "No relevant symbols found.");
    return std::nullopt;
}

std::optional<DMCharacteristics::DMInfo> DMCharacteristics::CheckLibrary(const char* in_libName, int in_flags)
{
    OVRIN_ABORT_ASSERT(in_libName);
    void* handle = SharedLibrary::dlopen(in_libName, in_flags, nullptr);
    OVRIN_TRACE(3, "Checking library: %s, handle: %p", in_libName, handle);
    // A library that cannot be opened counts as no match, so the stack walk goes on to the next
    // frame.
    if (!handle)
        return std::nullopt;
    const std::optional<DMInfo> result = GetDMInfo(handle);
    ::dlclose(handle);
    return result;
}

// True means only that the walk ends; whether anything was found is told by dmInfo, which stays
// empty when the library name is null.
bool DMCharacteristics::CheckAddress(unsigned long in_address, int in_flags, CheckAddressContext* in_usrarg)
{
    using namespace DMDetection;
    OVRIN_ABORT_ASSERT(in_usrarg);
    if (in_usrarg->dmInfo)
    {
        OVRIN_TRACE(1, "in_usrarg->dmInfo already set?");
        return true;
    }
    Dl_info info;
    // dladdr returns 0 on failure, unlike dlclose. An address outside every loaded library is
    // skipped and previousLibName stays as it was.
    if (!::dladdr(reinterpret_cast<void*>(in_address), &info))
    {
        OVRIN_TRACE(4, "dladdr(%p) returned 0", reinterpret_cast<void*>(in_address));
        return false;
    }
    const char* libName = info.dli_fname;
    if (!libName)
    {
        OVRIN_TRACE(1, "libname returned via dladdr is NULL?");
        return true;
    }
    // Neighbouring frames often lie in one library, which is then opened once. Only the directly
    // preceding library is remembered, so in the order A, B, A the library A is checked twice.
    if (SameLibrary(libName, in_usrarg->previousLibName))
        return false;
    // The loader may name the executable itself with an empty text: that is no driver-manager library.
    if (libName[0] && MatchDMLib(libName))
    {
        OVRIN_TRACE(2, "Detected possible driver manager: %s", libName);
        if (const std::optional<DMInfo> result = CheckLibrary(libName, in_flags))
        {
            in_usrarg->dmInfo = result;
            return true;
        }
    }
    else
    {
        OVRIN_TRACE(2, "%s not a DM library", libName);
    }
    // Reached also when the name matched but no known symbol was found, so the next frame of that
    // library does not open it again.
    in_usrarg->previousLibName = libName;
    return false;
}

std::optional<DMCharacteristics::DMInfo> DMCharacteristics::DetectDriverManager()
{
    using namespace DMDetection;
    // A driver manager linked into the program (or loaded with global symbols) answers from the program's scope.
    if (void* program = SharedLibrary::dlopen(nullptr, LAZY_LOCAL, nullptr))
    {
        const std::optional<DMInfo> result = GetDMInfo(program);
        ::dlclose(program);
        if (result)
            return result;
    }
    // Otherwise the driver manager is one of the libraries on the way to this call (one loaded with local symbols,
    // as language bindings do, is found only this way).
    CheckAddressContext context;
    // The frames run from the innermost outwards, so with several driver managers on the stack the
    // one nearest to this call wins.
    const CallStack stack;
    for (size_t i = 0; i < stack.Count(); ++i)
    {
        if (CheckAddress(reinterpret_cast<unsigned long>(stack.At(i)), LAZY_LOCAL, &context))
            break;
    }
    return context.dmInfo;
}

// The path must not be null; CheckAddress and the diagnostic walk test it first.
bool DMCharacteristics::MatchDMLib(const char* in_path)
{
    using namespace DMDetection;
    OVRIN_TRACE(2, "%s", in_path);
    const size_t length = std::strlen(in_path);
    // The shortest possible match is "odbc.a", six characters.
    if (length < 6)
        return false;
    // Each start is tried because the part before "odbc." varies. In "libodbc.so.2" it is found at
    // 3 and leaves "so.2", a match; in "libodbcinst.so.2" the text at 3 is "odbci", so nothing
    // matches.
    for (size_t start = 0; start + 5 <= length; ++start)
    {
        if (0 != strncasecmp(in_path + start, "odbc.", 5))
            continue;
        const char* rest = in_path + start + 5;
        for (;;)
        {
            const char* digits = rest;
            while ('0' <= *digits && *digits <= '9')
                ++digits;
            // A group is skipped only when digits and a dot are both there.
            // "libiodbc.2.1.18.dylib" loses "2.", "1." and "18." and leaves "dylib"; "libodbc.2"
            // stops at "2", which is no suffix.
            if (digits == rest || '.' != *digits)
                break;
            rest = digits + 1;
        }
        if (IsLibrarySuffixAt(rest))
            return true;
    }
    return false;
}

int DMCharacteristics::DoNeedsDiagMessageTruncWorkaround(const char* in_functionName)
{
    using namespace DMDetection;
    if (!StartsWith(in_functionName, "SQL"))
        return 2;
    // Prefixes are compared, so the wide variants count as well: "SQLGetDiagRecW" gives 1, while
    // "SQLDriverConnect" gives 0.
    if (StartsWith(in_functionName, "SQLGetDiagField") || StartsWith(in_functionName, "SQLGetDiagRec") ||
        StartsWith(in_functionName, "SQLError"))
        return 1;
    return 0;
}

bool DMCharacteristics::DMCallNeedsDiagMessageTruncWorkaround()
{
    using namespace DMDetection;
    const CallStack stack;
    const char* previousLibName = nullptr;
    // Carries the verdict on the current library from frame to frame, so the name is matched only
    // when the library changes.
    bool insideDriverManager = false;
    for (size_t i = 0; i < stack.Count(); ++i)
    {
        Dl_info info;
        if (!::dladdr(stack.At(i), &info))
            continue;
        const char* libName = info.dli_fname;
        bool considered;
        if (SameLibrary(libName, previousLibName))
        {
            considered = insideDriverManager;
        }
        else
        {
            considered = libName && libName[0] && MatchDMLib(libName);
            if (!considered)
                insideDriverManager = false;
        }
        // This must come before the skip below. For the frames libodbc, application, libodbc, the
        // third would otherwise be compared with the first, taken for the same library and passed
        // over, as the flag was cleared in between.
        previousLibName = libName;
        if (!considered)
            continue;
        OVRIN_TRACE(4, "symbol = %s", info.dli_sname ? info.dli_sname : "<unresolved>");
        insideDriverManager = true;
        // A frame without a symbol name, or with a name outside "SQL" (2), decides nothing, and
        // the walk goes on outwards to the function that the application called.
        if (info.dli_sname)
        {
            const int classification = DoNeedsDiagMessageTruncWorkaround(info.dli_sname);
            if (0 == classification)
                return true;
            if (1 == classification)
                return false;
        }
    }
    OVRIN_TRACE(2, "Couldn't decide after checking %zu stackframes, defaulting to true", stack.Count());
    return true;
}

int DMCharacteristics::ExportsSQLDriverLoad()
{
    using namespace DMDetection;
    Dl_info info;
    struct link_map* map = nullptr;
    // An address inside this function leads the loader to the library that contains it, whatever
    // its file is called.
    void* address = reinterpret_cast<void*>(&DMCharacteristics::ExportsSQLDriverLoad);
    // With RTLD_DL_LINKMAP, dladdr1 also stores the library's link map in map, whose l_name is the
    // path to open again.
    if (!::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map || !map->l_name)
    {
        OVRIN_TRACE(1, "This shouldn't happen");
        return -1;
    }
    // An empty name is the executable itself, which the loader opens only as the running program.
    void* handle = SharedLibrary::dlopen(map->l_name[0] ? map->l_name : nullptr, LAZY_LOCAL, nullptr);
    if (!handle)
        return -1;
    const int exported = ::dlsym(handle, "SQLDriverLoad") ? 1 : 0;
    ::dlclose(handle);
    return exported;
}
} // namespace Support
} // namespace Ovrin
