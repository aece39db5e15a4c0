// FPExceptionDisabler: keeps the caller's floating-point environment from the driver's work for one export call.
#pragma once

#include <atomic>
#include <cfenv>

namespace Ovrin
{
namespace ODBC
{
/// Acts only when a floating-point exception flag is already raised at entry: then the environment is saved, the
/// flags cleared and the unit put in non-stop mode, and the destructor gives back exactly the caller's flags and
/// modes. With no flag raised at entry the environment is left alone. Failures of the C runtime only trace.
class FPExceptionDisabler
{
public:
    FPExceptionDisabler();
    ~FPExceptionDisabler();

    FPExceptionDisabler(const FPExceptionDisabler&) = delete;
    FPExceptionDisabler& operator=(const FPExceptionDisabler&) = delete;

private:
    std::fenv_t m_savedEnvironment; // zero-filled until saved
    bool m_enabled;                 // the process-wide switch as it was at construction
    bool m_held;                    // the environment was saved and must be restored

    static std::atomic<bool> s_behaviourLogged; // the one-time trace line was written
};
} // namespace ODBC
} // namespace Ovrin
