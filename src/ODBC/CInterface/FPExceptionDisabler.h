// FPExceptionDisabler: keeps the caller's floating-point environment from the driver's work for one export call.
#pragma once

#include "ODBC/CInterface/DriverLifeState.h"

#include <atomic>
#include <cfenv>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OVRIN_FP_REGISTER_HOLD 1
#else
#define OVRIN_FP_REGISTER_HOLD 0
#endif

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
/// status register and the x87 control word, which costs a tenth of saving and loading the whole environment. The
/// clean entry's test and its exit are inline: three register reads at entry, two at exit.
class FPExceptionDisabler
{
public:
    FPExceptionDisabler()
        : m_enabled(CInterfaceState::g_enableFPExceptionDisabler.load(std::memory_order_relaxed)), m_held(false),
          m_registersHeld(false), m_cleanAtEntry(false), m_savedSse(0), m_savedX87(0)
    {
        if (!m_enabled)
            return;
#if OVRIN_FP_REGISTER_HOLD
        // What fetestexcept(FE_ALL_EXCEPT) answers: the flags of both units. With none raised and every exception
        // masked in both units there is nothing to hold; a caller's enabled trap is held all the same, or the
        // driver's own inexact or overflow would stop the process.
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
        Hold(x87Status, sse, x87Control);
#else
        Hold();
#endif
    }

    ~FPExceptionDisabler()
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
            ClearDriverFlags();
#endif
            return;
        }
        if (m_enabled && m_held)
            Restore();
    }

    FPExceptionDisabler(const FPExceptionDisabler&) = delete;
    FPExceptionDisabler& operator=(const FPExceptionDisabler&) = delete;

private:
#if OVRIN_FP_REGISTER_HOLD
    static constexpr unsigned int SSE_FLAGS = 0x3f;   // the six exception flags of the SSE control and status register
    static constexpr unsigned int SSE_MASKS = 0x1f80; // its six exception masks
    static constexpr unsigned short X87_FLAGS = 0x3f; // the six exception flags of the x87 status word
    static constexpr unsigned short X87_MASKS = 0x3f; // the six exception masks of the x87 control word

    static unsigned int ReadSse()
    {
        unsigned int value;
        __asm__ volatile("stmxcsr %0" : "=m"(value));
        return value;
    }
    static void WriteSse(unsigned int in_value) { __asm__ volatile("ldmxcsr %0" : : "m"(in_value)); }
    static unsigned short ReadX87Status()
    {
        unsigned short value;
        __asm__ volatile("fnstsw %0" : "=am"(value));
        return value;
    }
    static unsigned short ReadX87Control()
    {
        unsigned short value;
        __asm__ volatile("fnstcw %0" : "=m"(value));
        return value;
    }
    static void WriteX87Control(unsigned short in_value) { __asm__ volatile("fldcw %0" : : "m"(in_value)); }
    static void ClearX87Flags() { __asm__ volatile("fnclex"); }

    /// Entry with a flag raised or a trap enabled: the registers or the whole environment are saved and the unit put
    /// in non-stop mode.
    void Hold(unsigned short in_x87Status, unsigned int in_sse, unsigned short in_x87Control);
#else
    void Hold();
    static void ClearDriverFlags();
#endif
    /// The exit of a held entry: the driver's flags dropped, the caller's flags and modes given back.
    void Restore();
    /// The one-time trace line of the first hold in the process.
    static void NoteHold();

    std::fenv_t m_savedEnvironment; // written by a hold of the whole environment only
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
