// FPExceptionDisabler: keeps the caller's floating-point environment from the driver's work for one export call.
#pragma once

#include <atomic>
#include <cfenv>

namespace Ovrin
{
namespace ODBC
{
/// When a floating-point exception flag is already raised at entry (or a trap is enabled), the environment is saved,
/// the flags cleared and the unit put in non-stop mode, and the destructor gives back exactly the caller's flags and
/// modes. With no flag raised and every trap masked at entry the environment is left alone during the call, and the
/// destructor only clears what the driver's own arithmetic raised (an inexact conversion, say), so the caller finds
/// the clean state it had. Failures of the C runtime only trace.
/// On x86-64, when only the SSE unit holds raised flags, the same is done by saving and writing the SSE control and
/// status register and the x87 control word, which costs a tenth of saving and loading the whole environment.
class FPExceptionDisabler
{
public:
    FPExceptionDisabler();
    ~FPExceptionDisabler();

    FPExceptionDisabler(const FPExceptionDisabler&) = delete;
    FPExceptionDisabler& operator=(const FPExceptionDisabler&) = delete;

private:
    /// The one-time trace line of the first hold in the process.
    static void NoteHold();

    std::fenv_t m_savedEnvironment; // zero-filled until saved
    bool m_enabled;                 // the process-wide switch as it was at construction
    bool m_held;                    // the environment was saved and must be restored
    bool m_registersHeld;           // held through the registers below, not through m_savedEnvironment
    bool m_cleanAtEntry;            // no flag raised and every trap masked at entry: clear the driver's flags
    unsigned int m_savedSse;        // x86-64: the SSE control and status register at entry
    unsigned short m_savedX87;      // x86-64: the x87 control word at entry

    static std::atomic<bool> s_behaviourLogged; // the one-time trace line was written
};
} // namespace ODBC
} // namespace Ovrin
