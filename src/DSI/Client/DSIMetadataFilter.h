// DSIMetadataFilter: a catalog argument turned into a test of one column's value: the filtered result has the
// metadata source write the current row's cell for the filter's tag into the filter's buffer, then asks the filter.
#pragma once

#include "DSI/Client/DSIOutputMetadataColumnTag.h"
#include "Support/AutoPtr.h"

#include <functional>
#include <string>

namespace Ovrin
{
namespace Support
{
class ILogger;
class SqlData;
} // namespace Support

namespace DSI
{
class DSIMetadataRestrictionGenerator;

/// A filter belongs to one catalog result and is used by one thread at a time; it never reports a mismatch as an
/// error.
class DSIMetadataFilter
{
public:
    explicit DSIMetadataFilter(DSIOutputMetadataColumnTag in_tag) : m_tag(in_tag) {}
    virtual ~DSIMetadataFilter();

    /// An independent copy on the same connection; this class throws InvalidOperationException.
    virtual Support::AutoPtr<DSIMetadataFilter> Clone() const;

    /// Whether the current row passes, judged from the value just written into GetSqlData().
    virtual bool Filter() const = 0;

    /// The cell buffer (still the filter's).
    virtual Support::SqlData* GetSqlData() const = 0;

    /// One trace-level line with the filter's value; failures are swallowed. A null logger raises the assertion
    /// exception "in_log".
    virtual void LogFilter(Support::ILogger* in_log) const = 0;

    /// Calls the generator's Visit for the filter's own class; a null generator raises the assertion exception.
    virtual void Accept(DSIMetadataRestrictionGenerator* in_metadataRestrictionGenerator) const = 0;

    DSIOutputMetadataColumnTag GetTag() const { return m_tag; }

protected:
    /// Writes "<text>" at trace level under the class name and the function "LogFilter" when the logger or the
    /// low-level trace admits it (the text is made only then). A failure goes to the log as the current exception,
    /// and when that fails too to the trace.
    static void LogLine(Support::ILogger* in_log, const char* in_className,
                        const std::function<std::string()>& in_text);

private:
    DSIOutputMetadataColumnTag m_tag;
};
} // namespace DSI
} // namespace Ovrin
