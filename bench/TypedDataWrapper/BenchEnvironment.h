// What the typed data model's benchmarks share: the platform, the type utilities and the factories, set up once per
// process.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/IWarningListener.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <string>
#include <vector>

namespace OvrinBench
{
/// The process-wide objects the typed data model consults.
struct Environment
{
    // The factories below are members and so are constructed before this body runs. A factory
    // whose constructor needed the platform or the type utilities would not find them set up yet.
    Environment()
    {
        using namespace Ovrin::Support;
        Platform::InitializePlatform(false, Platform::ODBC);
        // Both utilities are installed as process-wide instances and not as members, so a second
        // Environment would install them again. Use GetEnvironment instead of creating one
        // directly.
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(
            AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
    }

    // Members are constructed in the order written here and destroyed in reverse, which matters if
    // one factory comes to depend on another.
    Ovrin::Support::SqlTypeMetadataFactory sqlFactory{Ovrin::Support::ENC_UTF_8, Ovrin::Support::ENC_UTF_16LE};
    Ovrin::Support::SqlCTypeMetadataFactory cFactory;
    Ovrin::Support::SqlDataFactory dataFactory;
    Ovrin::Support::SqlConverterFactory converterFactory;
};

/// Receives nothing: single-value converters return their results.
struct NoWarningListener : Ovrin::Support::IWarningListener
{
    // These aliases keep the signatures below short, as the struct lives outside the
    // Ovrin::Support namespace.
    typedef Ovrin::Support::DiagState DiagState;
    typedef Ovrin::Support::ErrorException ErrorException;
    typedef Ovrin::Support::SQLState SQLState;
    typedef Ovrin::Support::ovrin_wstring ovrin_wstring;

    // Hands out a reference to the member, so it is valid only as long as the listener. SetLocale
    // ignores its argument, so the locale stays "en-US" whatever a caller sets.
    const std::string& GetLocale() const override { return m_locale; }
    void SetLocale(const std::string&) override {}
    // All the posting overloads discard their message, so a benchmark sees no sign of a warning
    // posted here. The override on each makes the build fail if the interface's signature changes.
    void PostError(DiagState, int, const ovrin_wstring&, const std::vector<ovrin_wstring>&, long, int) override {}
    void PostError(DiagState, int, const ovrin_wstring&, long, int) override {}
    void PostError(const SQLState&, int, const ovrin_wstring&, const std::vector<ovrin_wstring>&, long, int) override {}
    void PostError(const SQLState&, int, const ovrin_wstring&, long, int) override {}
    void PostError(const ErrorException&) override {}
    void PostPreformattedError(DiagState, int, const ovrin_wstring&, long, int) override {}
    void PostPreformattedError(const SQLState&, int, const ovrin_wstring&, long, int) override {}
    void PostPreformattedWarning(DiagState, int, const ovrin_wstring&, long, int) override {}
    void PostPreformattedWarning(const SQLState&, int, const ovrin_wstring&, long, int) override {}
    void PostWarning(DiagState, int, const ovrin_wstring&, long, int) override {}
    void PostWarning(const SQLState&, int, const ovrin_wstring&, long, int) override {}
    void PostWarning(DiagState, int, const ovrin_wstring&, const std::vector<ovrin_wstring>&, long, int) override {}
    void PostWarning(const SQLState&, int, const ovrin_wstring&, const std::vector<ovrin_wstring>&, long, int) override
    {
    }
    void PostWarning(const ErrorException&, DiagState) override {}
    void PostWarning(const ErrorException&, const SQLState&) override {}
    std::string m_locale = "en-US";
};

// The static in an inline function is one object for the whole program, however many sources
// include this header. It is built on the first call, so make that call before the timed loop or
// the set-up is counted in the first iteration.
inline Environment& GetEnvironment()
{
    static Environment s_environment;
    return s_environment;
}
} // namespace OvrinBench
