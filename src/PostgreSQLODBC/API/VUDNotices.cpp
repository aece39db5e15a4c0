// VUDNotices: the notice callback of the protocol library.
#include "PostgreSQLODBC/API/VUDNotices.h"

#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/IWarningListener.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/ovrin_wstring.h"

#include <cstring>

namespace Ovrin
{
namespace PostgreSQLODBC
{
void PostNotice(void* in_sink, const char* in_message)
{
    const auto* sink = static_cast<const VUDNoticeSink*>(in_sink);
    if (sink == nullptr || in_message == nullptr)
        return;
    try
    {
        std::size_t length = std::strlen(in_message);
        while (length > 0 && ('\n' == in_message[length - 1] || '\r' == in_message[length - 1]))
            --length;
        const std::string text(in_message, length);
        OVRIN_LOG_INFO(sink->log, VUD_LOG_NAMESPACE, "VUDNotices", "PostNotice", "Notice: %s", text.c_str());
        if (sink->listener != nullptr)
            sink->listener->PostPreformattedWarning(Support::DIAG_GENERAL_WARNING, 0,
                                                    Support::ovrin_wstring::CreateFromUTF8(text), -1, -1);
    }
    catch (...)
    {
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
