// The per-call floating-point guard of the exports: the holds and restores of an entry that was not clean.
#include "ODBC/CInterface/FPExceptionDisabler.h"

#include "Support/qel-tools/ovrin_trace.h"

#include <cerrno>
#include <cstring>

namespace Ovrin
{
namespace ODBC
{
std::atomic<bool> FPExceptionDisabler::s_behaviourLogged{false};

#if OVRIN_FP_REGISTER_HOLD
void FPExceptionDisabler::Hold(unsigned short in_x87Status, unsigned int in_sse, unsigned short in_x87Control)
{
    if (0 == (in_x87Status & X87_FLAGS))
    {
        // Only the SSE unit holds raised flags (double arithmetic raises them there), or none is raised. The hold
        // changes no more than the SSE register (flags cleared, every exception masked) and the x87 masks, so those
        // are all it saves; the x87 flags are clear already.
        errno = 0;
        m_savedSse = in_sse;
        m_savedX87 = in_x87Control;
        WriteSse((in_sse | SSE_MASKS) & ~SSE_FLAGS);
        if (X87_MASKS != (m_savedX87 & X87_MASKS))
            WriteX87Control(static_cast<unsigned short>(m_savedX87 | X87_MASKS));
        m_held = true;
        m_registersHeld = true;
        NoteHold();
        return;
    }
#else
void FPExceptionDisabler::ClearDriverFlags()
{
    if (0 != std::fetestexcept(FE_ALL_EXCEPT))
        std::feclearexcept(FE_ALL_EXCEPT);
}

void FPExceptionDisabler::Hold()
{
    if (0 == std::fetestexcept(FE_ALL_EXCEPT) && 0 == fegetexcept())
    {
        m_cleanAtEntry = true;
        return;
    }
#endif
    std::memset(&m_savedEnvironment, 0, sizeof(m_savedEnvironment));
    errno = 0;
    if (0 == std::feholdexcept(&m_savedEnvironment))
        m_held = true;
    else
        OVRIN_TRACE(1, "%s: feholdexcept failed: %s", "DisableFPExceptions", std::strerror(errno));
    NoteHold();
}

void FPExceptionDisabler::Restore()
{
#if OVRIN_FP_REGISTER_HOLD
    if (m_registersHeld)
    {
        // The driver's own flags are dropped (the x87 ones before the caller's masks return), then the caller's
        // x87 control word and SSE register come back as they were.
        errno = 0;
        if (0 != (ReadX87Status() & X87_FLAGS))
            ClearX87Flags();
        if (ReadX87Control() != m_savedX87)
            WriteX87Control(m_savedX87);
        errno = 0;
        WriteSse(m_savedSse);
        return;
    }
#endif
    errno = 0;
    if (0 != std::feclearexcept(FE_ALL_EXCEPT))
        OVRIN_TRACE(1, "%s: feclearexcept(FE_ALL_EXCEPT) failed: %s", "RestoreFPExceptions", std::strerror(errno));
    errno = 0;
    if (0 != std::feupdateenv(&m_savedEnvironment))
        OVRIN_TRACE(1, "%s: feupdateenv() failed: %s", "RestoreFPExceptions", std::strerror(errno));
}

void FPExceptionDisabler::NoteHold()
{
    if (!s_behaviourLogged.load(std::memory_order_relaxed) && !s_behaviourLogged.exchange(true))
        OVRIN_TRACE(1, "%s", "FPExceptionDisabler enabled.");
}
} // namespace ODBC
} // namespace Ovrin
