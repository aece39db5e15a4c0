// VUDNotices: the notice callback of the protocol library.
#include "PostgreSQLODBC/API/VUDNotices.h"

#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/IWarningListener.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
/// The level of the connection log's line of each notice.
constexpr Support::LogLevel NOTICE_LOG_LEVEL = Support::LOG_INFO;
} // namespace

void PostNotice(void* in_sink, const char* in_message)
{
    auto* sink = static_cast<VUDNoticeSink*>(in_sink);
    if (sink == nullptr || in_message == nullptr)
        return;
    ++sink->received;
    try
    {
        std::size_t length = std::strlen(in_message);
        while (length > 0 && ('\n' == in_message[length - 1] || '\r' == in_message[length - 1]))
            --length;
        const std::string text(in_message, length);
        Support::ILogger* log = sink->log;
        const bool isLogged = log != nullptr && log->IsLogging(NOTICE_LOG_LEVEL, VUD_LOG_NAMESPACE);
        const std::uint64_t lostBefore = isLogged ? log->GetLostLineCount() : 0;
        OVRIN_LOG_INFO(log, VUD_LOG_NAMESPACE, "VUDNotices", "PostNotice", "Notice: %s", text.c_str());
        if (sink->listener != nullptr)
        {
            // Written when the log admitted the line and lost none meanwhile (a line of another thread that the
            // log lost meanwhile counts this one as lost too).
            const Support::NoticeLogging logging{NOTICE_LOG_LEVEL,
                                                 log != nullptr ? log->GetLogLevel() : Support::LOG_OFF,
                                                 isLogged && log->GetLostLineCount() == lostBefore, log};
            sink->listener->PostNotice(Support::ovrin_wstring::CreateFromUTF8(text), logging);
        }
    }
    catch (...)
    {
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
