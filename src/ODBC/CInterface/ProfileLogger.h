// ProfileLogger: the entry and exit records of one export call in the driver's log.
#pragma once

namespace Ovrin
{
namespace Support
{
class ILogger;
} // namespace Support
namespace ODBC
{
/// Writes a function-entrance record at construction and "----- exit -----" at destruction, only when the log is
/// at TRACE level or the low-level trace at level 4 or more; a failure while writing is logged and dropped.
class ProfileLogger
{
public:
    /// The name must outlive the object (normally a literal).
    explicit ProfileLogger(const char* in_functionName);
    ~ProfileLogger();

    ProfileLogger(const ProfileLogger&) = delete;
    ProfileLogger& operator=(const ProfileLogger&) = delete;

private:
    const char* m_functionName;
    Support::ILogger* m_log; // the driver's log; may be null
};
} // namespace ODBC
} // namespace Ovrin
