// KelmBrowserLauncher: posix_spawnp of $BROWSER or xdg-open with an argument vector, and a reaper thread.
#include "DriverKelmSupport/Plugin/KelmBrowserLauncher.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmMessageKeys.h"
#include "DriverKelmSupport/Core/KelmUtils.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>
#include <thread>

extern char** environ;

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char LAUNCHER_LOG_CLASS[] = "KelmBrowserLauncher";
constexpr char BROWSER_VARIABLE[] = "BROWSER";
constexpr char DEFAULT_LAUNCHER[] = "xdg-open"; // looked up in PATH
constexpr char URL_PLACEHOLDER[] = "%s";
constexpr char COULD_NOT_OPEN[] = "Couldn't open a URI or some error occurred.";

[[noreturn]] void FailToOpen()
{
    KelmUtils::ThrowConnectionExceptionWithInfo(Support::ovrin_wstring(COULD_NOT_OPEN),
                                                Msg::DriverKelmSupport::KelmConnectionError);
}

/// Spawn attributes: a new session (no terminal signals of the application reach it) and an empty signal mask.
class SpawnAttributes
{
public:
    SpawnAttributes()
    {
        sigset_t none;
        sigemptyset(&none);
        m_ready = 0 == posix_spawnattr_init(&m_attributes) && 0 == posix_spawnattr_setsigmask(&m_attributes, &none) &&
                  0 == posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* Get() const { return m_ready ? &m_attributes : nullptr; }

private:
    posix_spawnattr_t m_attributes;
    bool m_ready = false;
};
} // namespace

std::vector<std::string> KelmBrowserLauncher::LauncherArguments(const char* in_browser, const std::string& in_url)
{
    std::vector<std::string> arguments;
    if (nullptr != in_browser)
    {
        const std::string browser(in_browser);
        std::istringstream words(browser.substr(0, browser.find(':')));
        for (std::string word; words >> word;)
            arguments.push_back(word);
    }
    if (arguments.empty())
        arguments.push_back(DEFAULT_LAUNCHER);
    bool placed = false;
    for (std::string& argument : arguments)
    {
        for (std::size_t at = argument.find(URL_PLACEHOLDER); std::string::npos != at;
             at = argument.find(URL_PLACEHOLDER, at + in_url.size()))
        {
            argument.replace(at, std::strlen(URL_PLACEHOLDER), in_url);
            placed = true;
        }
    }
    if (!placed)
        arguments.push_back(in_url);
    return arguments;
}

void KelmBrowserLauncher::Open(Support::ILogger* in_log, const std::string& in_url)
{
    if (std::any_of(in_url.begin(), in_url.end(),
                    [](char c)
                    { return static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E; }))
        FailToOpen();
    std::vector<std::string> arguments = LauncherArguments(std::getenv(BROWSER_VARIABLE), in_url);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const SpawnAttributes attributes;
    if (nullptr == attributes.Get())
        FailToOpen();
    pid_t child = -1;
    const int result = posix_spawnp(&child, argv[0], nullptr, attributes.Get(), argv.data(), environ);
    if (0 != result)
    {
        OVRIN_LOG_DEBUG(in_log, KELM_LOG_NAMESPACE, LAUNCHER_LOG_CLASS, "Open", "Cannot start %s: %s", argv[0],
                        std::strerror(result));
        FailToOpen();
    }
    OVRIN_LOG_DEBUG(in_log, KELM_LOG_NAMESPACE, LAUNCHER_LOG_CLASS, "Open", "Started %s as process %d", argv[0],
                    static_cast<int>(child));
    // A launcher may keep the browser in the foreground: it is collected whenever it ends, never waited for here.
    try
    {
        std::thread(
            [child]
            {
                while (-1 == waitpid(child, nullptr, 0) && EINTR == errno)
                {
                }
            })
            .detach();
    }
    catch (const std::system_error& e)
    {
        // The browser is open; only its exit status stays uncollected until the application ends.
        OVRIN_LOG_DEBUG(in_log, KELM_LOG_NAMESPACE, LAUNCHER_LOG_CLASS, "Open", "No reaper thread: %s", e.what());
    }
}
} // namespace DriverKelmSupport
} // namespace Ovrin
