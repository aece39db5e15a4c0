// The per-call floating-point guard of the exports.
#include "ODBC/CInterface/FPExceptionDisabler.h"

#include "ODBC/CInterface/DriverLifeState.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <cerrno>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OVRIN_FP_REGISTER_HOLD 1
#else
#define OVRIN_FP_REGISTER_HOLD 0
#endif

namespace Ovrin
{
namespace ODBC
{
namespace
{
#if OVRIN_FP_REGISTER_HOLD
constexpr unsigned int SSE_FLAGS = 0x3f;   // the six exception flags of the SSE control and status register
constexpr unsigned int SSE_MASKS = 0x1f80; // its six exception masks
constexpr unsigned short X87_FLAGS = 0x3f; // the six exception flags of the x87 status word
constexpr unsigned short X87_MASKS = 0x3f; // the six exception masks of the x87 control word

unsigned int ReadSse()
{
    unsigned int value;
    __asm__ volatile("stmxcsr %0" : "=m"(value));
    return value;
}

void WriteSse(unsigned int in_value)
{
    __asm__ volatile("ldmxcsr %0" : : "m"(in_value));
}

unsigned short ReadX87Status()
{
    unsigned short value;
    __asm__ volatile("fnstsw %0" : "=am"(value));
    return value;
}

unsigned short ReadX87Control()
{
    unsigned short value;
    __asm__ volatile("fnstcw %0" : "=m"(value));
    return value;
}

void WriteX87Control(unsigned short in_value)
{
    __asm__ volatile("fldcw %0" : : "m"(in_value));
}

void ClearX87Flags()
{
    __asm__ volatile("fnclex");
}
#endif
} // namespace

std::atomic<bool> FPExceptionDisabler::s_behaviourLogged{false};

FPExceptionDisabler::FPExceptionDisabler()
    : m_enabled(CInterfaceState::g_enableFPExceptionDisabler.load(std::memory_order_relaxed)), m_held(false),
      m_registersHeld(false), m_cleanAtEntry(false), m_savedSse(0), m_savedX87(0)
{
    std::memset(&m_savedEnvironment, 0, sizeof(m_savedEnvironment));
    if (!m_enabled)
        return;
#if OVRIN_FP_REGISTER_HOLD
    // What fetestexcept(FE_ALL_EXCEPT) answers: the flags of both units. With none raised and every exception
    // masked in both units there is nothing to hold; a caller's enabled trap is held all the same, or the driver's
    // own inexact or overflow would stop the process.
    const unsigned short x87Status = ReadX87Status();
    const unsigned int sse = ReadSse();
    const unsigned short x87Control = ReadX87Control();
    if (0 == ((x87Status | sse) & FE_ALL_EXCEPT) && SSE_MASKS == (sse & SSE_MASKS) &&
        X87_MASKS == (x87Control & X87_MASKS))
    {
        m_cleanAtEntry = true;
        m_savedSse = sse;
        return;
    }
    if (0 == (x87Status & X87_FLAGS))
    {
        // Only the SSE unit holds raised flags (double arithmetic raises them there), or none is raised. The hold
        // changes no more than the SSE register (flags cleared, every exception masked) and the x87 masks, so those
        // are all it saves; the x87 flags are clear already.
        errno = 0;
        m_savedSse = sse;
        m_savedX87 = x87Control;
        WriteSse((sse | SSE_MASKS) & ~SSE_FLAGS);
        if (X87_MASKS != (m_savedX87 & X87_MASKS))
            WriteX87Control(static_cast<unsigned short>(m_savedX87 | X87_MASKS));
        m_held = true;
        m_registersHeld = true;
        NoteHold();
        return;
    }
#else
    if (0 == std::fetestexcept(FE_ALL_EXCEPT) && 0 == fegetexcept())
    {
        m_cleanAtEntry = true;
        return;
    }
#endif
    errno = 0;
    if (0 == std::feholdexcept(&m_savedEnvironment))
        m_held = true;
    else
        OVRIN_TRACE(1, "%s: feholdexcept failed: %s", "DisableFPExceptions", std::strerror(errno));
    NoteHold();
}

FPExceptionDisabler::~FPExceptionDisabler()
{
    if (m_cleanAtEntry)
    {
        // The caller had nothing raised: whatever is raised now is the driver's own and goes.
#if OVRIN_FP_REGISTER_HOLD
        if (ReadSse() != m_savedSse)
            WriteSse(m_savedSse);
        if (0 != (ReadX87Status() & X87_FLAGS))
            ClearX87Flags();
#else
        if (0 != std::fetestexcept(FE_ALL_EXCEPT))
            std::feclearexcept(FE_ALL_EXCEPT);
#endif
        return;
    }
    if (!m_enabled || !m_held)
        return;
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
