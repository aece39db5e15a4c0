// KelmBrowserLauncher: hands a URL to the user's browser on Linux.
#pragma once

#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace DriverKelmSupport
{
/// All static. The program is started directly (no shell reads the URL), in a session of its own with no signal
/// blocked, and is not waited for: a detached thread collects it when it ends.
class KelmBrowserLauncher
{
public:
    /// Starts the launcher of LauncherArguments and returns at once. Raises the layer's connection error "Couldn't
    /// open a URI or some error occurred." for a URL holding a byte outside printable ASCII (0x21 to 0x7E) or a
    /// launcher that cannot be started. in_log may be null.
    static void Open(Support::ILogger* in_log, const std::string& in_url);

    /// The argument vector for the URL: the first ":"-separated entry of in_browser ($BROWSER) split at blanks, each
    /// "%s" replaced by the URL, or the URL added as the last argument when no word holds "%s"; "xdg-open" and the
    /// URL when that entry has no word.
    static std::vector<std::string> LauncherArguments(const char* in_browser, const std::string& in_url);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
