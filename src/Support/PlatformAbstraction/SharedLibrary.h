// SharedLibrary: a loaded dynamic library (or the running program) whose symbols can be looked up; every failure
// is an SDK exception naming the library, the symbol and the loader's own error text.
#pragma once

#include "Support/ovrin_wstring.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;

/// Used by one thread at a time; neither copied nor reopened.
class SharedLibrary
{
public:
    /// Decides whether a loaded candidate is the library wanted.
    class Predicate
    {
    public:
        virtual ~Predicate();
        virtual bool IsAcceptable(const SharedLibrary& in_library) const = 0;
    };

    /// Loads the path with lazy binding; the NULL path opens the running program. Failure throws SupportException
    /// "LibLoadErr" (escaped path, loader error) or, for the running program, "ProcessHandleError".
    SharedLibrary(const ovrin_wstring& in_sharedLibraryPath, ILogger* in_logger);

    /// Loads the first candidate that loads and that the predicate accepts. An empty list raises the assertion
    /// exception; no acceptable candidate throws SupportException "LibsLoadErr" with the escaped candidates joined
    /// by ", ". An exception of the predicate passes on (the candidate is closed first).
    SharedLibrary(const std::vector<ovrin_wstring>& in_sharedLibraryPaths, const Predicate& in_predicate,
                  ILogger* in_logger);

    /// Closes the handle (for the running program this only drops a reference).
    ~SharedLibrary();

    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The address of the symbol, or null when it is missing and in_throwIfMissing is false. A missing symbol with
    /// the flag throws SupportException "LibFunctLoadErr" (or "MainProcFunctLoadErr" for the running program).
    void* GetSymbol(const char* in_symbol, bool in_throwIfMissing) const;

    /// Keeps the library in the process until the process ends: closing a handle of it (this one's too) then only
    /// drops a reference, and a later load of the same path finds it as it was, its own data included. Nothing for
    /// the running program. Returns false, logging the loader's error, when the loader refuses.
    bool KeepLoaded() const;

    /// The path that was loaded (NULL for the running program).
    const ovrin_wstring& GetSharedLibraryPath() const { return m_sharedLibraryPath; }

    /// Opens the running program, looks the symbol up as GetSymbol does and closes it again.
    static void* GetSymbolFromProcess(const char* in_symbol, bool in_throwIfMissing, ILogger* in_logger);

    /// The loader's own open with exactly these flags (null name: the running program). Never throws: a failure
    /// is traced and logged at error level, and null is returned.
    static void* dlopen(const char* in_fileName, int in_flags, ILogger* in_logger);

    /// The path for messages: doubled double quotes, enclosed in double quotes; NULL gives "<NULL>".
    static ovrin_wstring Escape(const ovrin_wstring& in_path);

private:
    /// Opens the stored path (or the running program) with lazy binding; null on failure.
    void* TryLoadSharedLibrary() const;

    ILogger* m_logger;
    ovrin_wstring m_sharedLibraryPath;
    void* m_handle;
};
} // namespace Support
} // namespace Ovrin
