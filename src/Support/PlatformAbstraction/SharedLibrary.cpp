// SharedLibrary: loading with lazy binding, candidate lists with a predicate, symbol look-ups and their messages.
#include "Support/PlatformAbstraction/SharedLibrary.h"

#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/ovrin_throw.h"

#include <dlfcn.h>

namespace Ovrin
{
namespace Support
{
namespace SharedLibraryText
{
// Opens shared libraries with dlopen and turns loader failures into exceptions, log entries or a
// null result. Both constructors load through TryLoadSharedLibrary, which takes the path from the
// member; a null path stands for the running program. GetSymbol then works on the stored handle
// until the destructor closes it. The loader keeps only its latest error text, so LoaderError has
// to run right after the failing call and before any logging.
const ovrin_wstring g_doubleQuote(L"\"");
const ovrin_wstring g_twoDoubleQuotes(L"\"\"");
const ovrin_wstring g_listSeparator(L", ");
const ovrin_wstring g_nullPath(L"<NULL>");

const char* const LOG_NAMESPACE = "Ovrin::Support";
const char* const LOG_CLASS = "SharedLibrary";

/// The loader's last error text ("" when it has none).
ovrin_wstring LoaderError()
{
    // Reading the text also clears it, so a second call for the same failure would give "".
    const char* error = ::dlerror();
    return ovrin_wstring(error ? error : "");
}

/// The exception of a failed load of the path (the running program for NULL).
SupportException CreateLoadException(const ovrin_wstring& in_path)
{
    // Fetched first, before the message parts are put together, because a later loader call could
    // replace it.
    const ovrin_wstring error = LoaderError();
    if (in_path.IsNull())
        return SupportException(SupportError(SI_ERR_PROCESS_HANDLE_ERROR),
                                std::vector<ovrin_wstring>{ovrin_wstring(L"dlopen"), error});
    return SupportException(SupportError(SI_ERR_LIB_LOAD_ERR),
                            std::vector<ovrin_wstring>{SharedLibrary::Escape(in_path), error});
}

/// Runs one logging step; an exception from it is logged as the current exception and never reaches the load.
template <typename Callable> void ProtectedLog(ILogger* in_logger, const char* in_step, Callable&& in_log) noexcept
{
    // The function is noexcept, so an exception leaving it would end the process. Logging the
    // first exception may itself throw, hence the inner try, whose last resort is the trace.
    try
    {
        in_log();
    }
    catch (...)
    {
        try
        {
            ErrorException::LogCurrentException(in_logger, __FILE__, LOG_NAMESPACE, LOG_CLASS, in_step, __LINE__);
        }
        catch (...)
        {
            OVRIN_TRACE(1, "Exception thrown during %s", in_step);
        }
    }
}
} // namespace SharedLibraryText

SharedLibrary::Predicate::~Predicate() = default;

ovrin_wstring SharedLibrary::Escape(const ovrin_wstring& in_path)
{
    using namespace SharedLibraryText;
    // A null path gives <NULL> without quotes, which keeps it apart from a file of that name,
    // shown as "<NULL>".
    if (in_path.IsNull())
    {
        OVRIN_TRACE(3, "%s", "<NULL>");
        return g_nullPath;
    }
    OVRIN_TRACE(3, "%s", in_path.GetAsUTF8().c_str());
    ovrin_wstring escaped(in_path);
    // Inner quotes are doubled before the outer ones are added; the other order would double those
    // as well. The path a"b becomes a""b and then "a""b".
    escaped.Replace(g_doubleQuote, g_twoDoubleQuotes);
    escaped = g_doubleQuote + escaped + g_doubleQuote;
    OVRIN_TRACE(3, "%s", escaped.GetAsUTF8().c_str());
    return escaped;
}

void* SharedLibrary::TryLoadSharedLibrary() const
{
    if (m_sharedLibraryPath.IsNull())
        return ::dlopen(nullptr, RTLD_LAZY);
    // Lazy binding resolves functions at their first call, so a library can load here although a
    // function it needs is missing.
    return ::dlopen(m_sharedLibraryPath.GetAsAnsiString(ovrin_wstring::s_appCharEncoding).c_str(), RTLD_LAZY);
}

SharedLibrary::SharedLibrary(const ovrin_wstring& in_sharedLibraryPath, ILogger* in_logger)
    : m_logger(in_logger), m_sharedLibraryPath(in_sharedLibraryPath), m_handle(nullptr)
{
    using namespace SharedLibraryText;
    m_handle = TryLoadSharedLibrary();
    if (!m_handle)
        OVRIN_THROW(CreateLoadException(in_sharedLibraryPath));
    // The destructor does not run when a constructor throws, so an exception from this log step
    // would leave the handle open; ProtectedLog holds it back.
    ProtectedLog(m_logger, "DEBUG_LOG",
                 [this]()
                 {
                     OVRIN_LOG_DEBUG(m_logger, LOG_NAMESPACE, LOG_CLASS, "SharedLibrary", "%s has been loaded",
                                     Escape(m_sharedLibraryPath).GetAsUTF8().c_str());
                 });
}

SharedLibrary::SharedLibrary(const std::vector<ovrin_wstring>& in_sharedLibraryPaths, const Predicate& in_predicate,
                             ILogger* in_logger)
    : m_logger(in_logger), m_sharedLibraryPath(), m_handle(nullptr)
{
    using namespace SharedLibraryText;
    OVRIN_ASSERT(!in_sharedLibraryPaths.empty());
    std::vector<ovrin_wstring> tried;
    for (const ovrin_wstring& candidate : in_sharedLibraryPaths)
    {
        const ovrin_wstring escaped = Escape(candidate);
        // Set before the load because TryLoadSharedLibrary reads the member, and the predicate may
        // use this object's path as well.
        m_sharedLibraryPath = candidate;
        m_handle = TryLoadSharedLibrary();
        if (!m_handle)
        {
            // Copied before the log step runs, so that logging cannot disturb the loader's text.
            const std::string error = LoaderError().GetAsUTF8();
            ProtectedLog(m_logger, "WARNING_LOG",
                         [&]()
                         {
                             OVRIN_LOG_WARNING(m_logger, LOG_NAMESPACE, LOG_CLASS, "SharedLibrary",
                                               "Failed to load %s: %s", escaped.GetAsUTF8().c_str(), error.c_str());
                         });
        }
        else
        {
            bool accepted = false;
            try
            {
                // The predicate receives this object before its constructor has finished, with
                // path and handle already set, so it can look up symbols. If it throws, no
                // destructor will run, so the handler closes the handle itself.
                accepted = in_predicate.IsAcceptable(*this);
            }
            catch (...)
            {
                ::dlclose(m_handle);
                m_handle = nullptr;
                throw;
            }
            if (accepted)
            {
                ProtectedLog(m_logger, "DEBUG_LOG",
                             [&]()
                             {
                                 OVRIN_LOG_DEBUG(m_logger, LOG_NAMESPACE, LOG_CLASS, "SharedLibrary",
                                                 "%s accepted by passed-in predicate.", escaped.GetAsUTF8().c_str());
                             });
                // The first accepted candidate wins, and the ones after it are never opened.
                return;
            }
            ::dlclose(m_handle);
            m_handle = nullptr;
            ProtectedLog(m_logger, "WARNING_LOG",
                         [&]()
                         {
                             OVRIN_LOG_WARNING(m_logger, LOG_NAMESPACE, LOG_CLASS, "SharedLibrary",
                                               "%s rejected by passed-in predicate.", escaped.GetAsUTF8().c_str());
                         });
        }
        // Reached by candidates that failed to load and by rejected ones, so the final exception
        // names both kinds in list order, as in "a.so", "b.so".
        tried.push_back(escaped);
    }
    m_sharedLibraryPath.Clear();
    OVRIN_THROW(SupportException(SupportError(SI_ERR_LIBS_LOAD), std::vector<ovrin_wstring>{ovrin_wstring::Join(
                                                                     tried.begin(), tried.end(), g_listSeparator)}));
}

SharedLibrary::~SharedLibrary()
{
    // Gives back one reference only: the library stays loaded while another handle holds it or
    // once KeepLoaded has marked it.
    if (m_handle)
        ::dlclose(m_handle);
}

bool SharedLibrary::KeepLoaded() const
{
    using namespace SharedLibraryText;
    // The running program is not unloaded while the process lives, so there is nothing to mark.
    if (m_sharedLibraryPath.IsNull())
        return true;
    // The library is loaded already (this handle holds it): the second open only marks it never to be unloaded.
    void* const pin = ::dlopen(m_sharedLibraryPath.GetAsAnsiString(ovrin_wstring::s_appCharEncoding).c_str(),
                               RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    // RTLD_NOLOAD makes dlopen return null instead of loading the library anew. The failure is
    // logged and reported as false, and m_handle stays usable.
    if (!pin)
    {
        const std::string error = LoaderError().GetAsUTF8();
        ProtectedLog(m_logger, "WARNING_LOG",
                     [&]()
                     {
                         OVRIN_LOG_WARNING(m_logger, LOG_NAMESPACE, LOG_CLASS, "KeepLoaded", "%s stays unloadable: %s",
                                           Escape(m_sharedLibraryPath).GetAsUTF8().c_str(), error.c_str());
                     });
        return false;
    }
    ::dlclose(pin);
    // The close above returned just the extra reference; the never-unload mark outlasts it, and
    // this object's own handle is untouched.
    return true;
}

void* SharedLibrary::GetSymbol(const char* in_symbol, bool in_throwIfMissing) const
{
    using namespace SharedLibraryText;
    ::dlerror(); // forget an earlier error, so that the text below is this look-up's
    void* address = ::dlsym(m_handle, in_symbol);
    // A symbol whose address is null counts as missing. Without in_throwIfMissing the caller gets
    // that null and must test it.
    if (address || !in_throwIfMissing)
        return address;
    const ovrin_wstring error = LoaderError();
    if (m_sharedLibraryPath.IsNull())
        OVRIN_THROW(SupportException(SupportError(SI_ERR_LOAD_FCT_MAIN_PROC),
                                     std::vector<ovrin_wstring>{ovrin_wstring(in_symbol), error}));
    OVRIN_THROW(
        SupportException(SupportError(SI_ERR_LIB_FCT_LOAD),
                         std::vector<ovrin_wstring>{Escape(m_sharedLibraryPath), ovrin_wstring(in_symbol), error}));
}

void* SharedLibrary::GetSymbolFromProcess(const char* in_symbol, bool in_throwIfMissing, ILogger* in_logger)
{
    // The null path opens the running program. A failure to open it throws even when
    // in_throwIfMissing is false, since that flag covers only the look-up. The local handle closes
    // on return, which does not unload the program.
    SharedLibrary process(ovrin_wstring(), in_logger);
    return process.GetSymbol(in_symbol, in_throwIfMissing);
}

void* SharedLibrary::dlopen(const char* in_fileName, int in_flags, ILogger* in_logger)
{
    using namespace SharedLibraryText;
    // The leading :: is needed: inside this class a plain dlopen would name this method, not the
    // loader's function. On success the caller owns the handle and has to close it.
    void* handle = ::dlopen(in_fileName, in_flags);
    if (handle)
        return handle;
    // Built at once because it reads the loader's error text. It is only traced and logged, not
    // thrown: unlike the constructors, this method reports failure by returning null.
    const ErrorException failure = CreateLoadException(in_fileName ? ovrin_wstring(in_fileName) : ovrin_wstring());
    if (ovrin_trace_mode.load(std::memory_order_relaxed))
    {
        static const std::string s_noContext;
        const std::string& context = in_logger ? in_logger->GetLoggerContext() : s_noContext;
        Impl::TraceError(context.c_str(), __func__, __FILE__, __LINE__, failure);
    }
    ProtectedLog(in_logger, "ERROR_LOG",
                 [&]()
                 {
                     if (Impl::WillLogOrTr4ce(in_logger, LOG_ERROR))
                         Impl::LogAndOrTr4ce(in_logger, Impl::LAT_ERROR, true, __FILE__, LOG_NAMESPACE, LOG_CLASS,
                                             "dlopen", __LINE__, failure);
                 });
    return nullptr;
}
} // namespace Support
} // namespace Ovrin
