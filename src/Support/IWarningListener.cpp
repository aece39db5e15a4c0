// Key function of IWarningListener, and its one operation with a body.
#include "Support/IWarningListener.h"

namespace Ovrin
{
namespace Support
{
IWarningListener::~IWarningListener() = default;

void IWarningListener::PostNotice(const ovrin_wstring& in_text, const NoticeLogging&)
{
    PostPreformattedWarning(DIAG_GENERAL_WARNING, 0, in_text, -1, -1);
}
} // namespace Support
} // namespace Ovrin
