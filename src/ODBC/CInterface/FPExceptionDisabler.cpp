// The per-call floating-point guard of the exports.
#include "ODBC/CInterface/FPExceptionDisabler.h"

#include "ODBC/CInterface/DriverLifeState.h"
#include "Support/qel-tools/ovrin_trace.h"

#include <cerrno>
#include <cstring>

namespace Ovrin
{
namespace ODBC
{
std::atomic<bool> FPExceptionDisabler::s_behaviourLogged{false};

FPExceptionDisabler::FPExceptionDisabler()
    : m_enabled(CInterfaceState::g_enableFPExceptionDisabler.load(std::memory_order_relaxed)), m_held(false)
{
    std::memset(&m_savedEnvironment, 0, sizeof(m_savedEnvironment));
    if (!m_enabled || 0 == std::fetestexcept(FE_ALL_EXCEPT))
        return;
    errno = 0;
    if (0 == std::feholdexcept(&m_savedEnvironment))
        m_held = true;
    else
        OVRIN_TRACE(1, "%s: feholdexcept failed: %s", "DisableFPExceptions", std::strerror(errno));
    if (!s_behaviourLogged.exchange(true))
        OVRIN_TRACE(1, "%s", "FPExceptionDisabler enabled.");
}

FPExceptionDisabler::~FPExceptionDisabler()
{
    if (!m_enabled || !m_held)
        return;
    errno = 0;
    if (0 != std::feclearexcept(FE_ALL_EXCEPT))
        OVRIN_TRACE(1, "%s: feclearexcept(FE_ALL_EXCEPT) failed: %s", "RestoreFPExceptions", std::strerror(errno));
    errno = 0;
    if (0 != std::feupdateenv(&m_savedEnvironment))
        OVRIN_TRACE(1, "%s: feupdateenv() failed: %s", "RestoreFPExceptions", std::strerror(errno));
}
} // namespace ODBC
} // namespace Ovrin
