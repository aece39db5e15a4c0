// ProfileLogger: the entry and exit records of one export call in the driver's log.
#pragma once

#include "ODBC/Driver/Driver.h"
#include "Support/ILogger.h"
#include "Support/qel-tools/ovrin_trace.h"

namespace Ovrin
{
namespace ODBC
{
/// Writes a function-entrance record at construction and "----- exit -----" at destruction, only when the log is
/// at TRACE level or the low-level trace at level 4 or more; a failure while writing is logged and dropped. The exit
/// record is only tried where the entrance could be written: with the log below TRACE and the trace off at entry, the
/// scope costs the logger's level and one load at entry and a flag's test at exit.
class ProfileLogger
{
public:
    /// The name must outlive the object (normally a literal).
    explicit ProfileLogger(const char* in_functionName)
        : m_functionName(in_functionName), m_log(DriverLog()), m_mayWrite(MayWrite(m_log))
    {
        if (m_mayWrite)
            WriteEntrance();
    }

    ~ProfileLogger()
    {
        if (m_mayWrite)
            WriteExit();
    }

    ProfileLogger(const ProfileLogger&) = delete;
    ProfileLogger& operator=(const ProfileLogger&) = delete;

private:
    static Support::ILogger* DriverLog()
    {
        const Driver* driver = Driver::GetDriverIfSet();
        return driver ? driver->GetDSILog() : nullptr;
    }

    /// False when neither record can be written; true leaves the exact test to the writers.
    static bool MayWrite(const Support::ILogger* in_log)
    {
        return (in_log && in_log->GetLogLevel() >= Support::LOG_TRACE) ||
               0 != ovrin_trace_mode.load(std::memory_order_relaxed);
    }

    void WriteEntrance() noexcept;
    void WriteExit() noexcept;

    const char* m_functionName;
    Support::ILogger* m_log; // the driver's log; may be null
    const bool m_mayWrite;   // a record could be written at entry
};
} // namespace ODBC
} // namespace Ovrin
