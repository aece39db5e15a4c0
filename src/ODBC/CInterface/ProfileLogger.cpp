// Entry and exit records of the exports.
#include "ODBC/CInterface/ProfileLogger.h"

#include "ODBC/Driver/Driver.h"
#include "Support/ErrorException.h"
#include "Support/LogAndOrTr4ce.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Writes the two records of a ProfileLogger scope under one shared class name and lets no
// exception out: a failed entrance is first reported to the same log, and a failure of that
// report, or of the exit record, ends in OVRIN_ERROR_TRACE.
constexpr const char* PROFILE_CLASS = "CInterface";
} // namespace

void ProfileLogger::WriteEntrance() noexcept
{
    try
    {
        OVRIN_LOG_AT(m_log, LOG_TRACE, Impl::LAT_FUNCTION_ENTRANCE, "", PROFILE_CLASS, m_functionName, "%s", "");
    }
    catch (...)
    {
        try
        {
            ErrorException::LogCurrentException(m_log, __FILE__, "", PROFILE_CLASS, m_functionName, __LINE__);
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
    }
}

void ProfileLogger::WriteExit() noexcept
{
    try
    {
        OVRIN_LOG_TRACE(m_log, "", PROFILE_CLASS, m_functionName, "%s", "----- exit -----");
    }
    catch (...)
    {
        // WriteExit is called from the destructor; an exception leaving this noexcept function
        // would end the process through std::terminate.
        OVRIN_ERROR_TRACE();
    }
}
} // namespace ODBC
} // namespace Ovrin
