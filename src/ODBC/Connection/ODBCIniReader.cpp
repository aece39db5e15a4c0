// ODBCIniReader: loading the installer library and reading key lists and values with growing buffers.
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

#include <algorithm>
#include <climits>
#include <cstring>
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

/// The loaded installer library and its two functions.
struct ODBCInstLib
{
    AutoPtr<SharedLibrary> library;
    GetPrivateProfileStringFn getPrivateProfileString = nullptr;
    ClearIniCacheFn clearIniCache = nullptr; // null when the library has none

    /// Clears the library's cache, then unloads it.
    ~ODBCInstLib()
    {
        if (clearIniCache)
            clearIniCache();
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
    const ODBCInstLib* library = TheLibrary().GetInstance();
    const EncodingType encoding = ovrin_wstring::s_appCharEncoding;
    const std::string section = in_section.GetAsAnsiString(encoding);

    GuardedBuffer keys;
    const int keysResult = CallGrowing(*library, section.c_str(), nullptr, keys, fileName, in_log);
    if (keysResult < 0)
    {
        throw ODBCInternalException(
            MakeDiagnostic(Msg::ODBC::SQLGetPrivateProfileStringGetKeysFailed, in_section, std::string(fileName)));
    }
    GuardedBuffer value;
    const int keysEnd = std::min(Bounded(keysResult, keys) + 1, keys.Size());
    for (int position = 0; position < keysEnd && keys.Data()[position];)
    {
        const char* start = keys.Data() + position;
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
