// DSIMetadataFilter: the base's Clone and the swallowing log line.
#include "DSI/Client/DSIMetadataFilter.h"

#include "DSI/Internal/SafeLog.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <vector>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Gives filter classes a Clone that throws unless they override it, and a logging helper whose
// failures, a null logger aside, do not reach the caller.
DSIMetadataFilter::~DSIMetadataFilter() = default;

AutoPtr<DSIMetadataFilter> DSIMetadataFilter::Clone() const
{
    OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR),
                                          std::vector<ovrin_wstring>{ovrin_wstring(L"DSIMetadataFilter::Clone")}));
}

void DSIMetadataFilter::LogLine(ILogger* in_log, const char* in_className, const std::function<std::string()>& in_text)
{
    OVRIN_ASSERT(in_log);
    try
    {
        // The text is made inside the try block, so an exception from in_text is caught like one
        // from the logger.
        OVRIN_LOG_TRACE(in_log, Internal::LOG_NAMESPACE, in_className, "LogFilter", "%s", in_text().c_str());
    }
    catch (...)
    {
        // Logging the failure can fail as well, for example when the logger itself is the cause;
        // the trace is then the last resort.
        try
        {
            ErrorException::LogCurrentException(in_log, __FILE__, Internal::LOG_NAMESPACE, in_className, "LogFilter",
                                                __LINE__);
        }
        catch (...)
        {
            OVRIN_TRACE(1, "Exception thrown during %s", "TRACE_LOG");
        }
    }
}
} // namespace DSI
} // namespace Ovrin
