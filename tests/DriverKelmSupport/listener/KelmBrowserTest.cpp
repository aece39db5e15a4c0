// Opening the browser with a recorder script as the launcher: the argument vector byte for byte, $BROWSER's forms,
// xdg-open from PATH, the refusals, a launcher that keeps running and is collected when it ends, and no descriptor of
// the listener in it. Then the browser sign-in of the plug-in base, with a test launcher posting to the listener.
#include "DriverKelmSupport/Plugin/KelmBrowserLauncher.h"

#include "DriverKelmSupport/Http/WEBServer.h"
#include "DriverKelmSupport/KelmTestCommon.h"
#include "KelmListenerTestSupport.h"
#include "kiv-sdk-core/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kelm_browser_test
{
using KelmListenerTest::Eventually;
using KelmListenerTest::FileText;
using KelmListenerTest::Recorder;
using Ovrin::DriverKelmSupport::KelmBrowserLauncher;
using Ovrin::DriverKelmSupport::WEBServer;

/// One run of the recorder as the launcher: its folder, and what it recorded once it started.
class RecordedLaunch
{
public:
    // The launcher is a child process and inherits this environment, so the variable has to be set
    // before the test opens a URL.
    RecordedLaunch() { environment.Set("KELM_RECORDER_DIR", folder.Path().string()); }
    // The release comes first, even when Wait was not called or failed, because the recorder keeps
    // running until it is released. The process check follows only when Wait learned a pid.
    ~RecordedLaunch()
    {
        Release();
        if (pid > 0)
        {
            // A zombie keeps its entry under /proc until its parent has waited for it, so the
            // entry's disappearance shows both that the launcher ended and that it was collected.
            EXPECT_TRUE(Eventually([&] { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }))
                << "the ended launcher was collected, no zombie stays";
        }
    }

    /// Waits until the recorder has written what it records; false when it never started.
    bool Wait()
    {
        // The pid file is the signal that the recording is there, so Arguments and Sockets are to
        // be read only after this returned true.
        if (!Eventually([&] { return std::filesystem::exists(folder.Path() / "pid"); }))
            return false;
        // Storing the pid also arms the destructor's check; while it is 0 the destructor looks for
        // no process.
        pid = std::stoi(FileText(folder.Path() / "pid"));
        return true;
    }

    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> arguments;
        const std::string text = FileText(folder.Path() / "argv");
        // An argument cannot contain a NUL, so NUL is an unambiguous end mark: "a\0\0b\0" gives
        // "a", "" and "b". Bytes after the last NUL would be dropped.
        for (std::size_t start = 0, end = 0; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(text.substr(start, end - start));
        return arguments;
    }

    // A file that cannot be read gives "" as well, so an empty result means "no sockets" only once
    // Wait has succeeded.
    std::string Sockets() const { return FileText(folder.Path() / "sockets"); }

    // The temporary stream is closed at the end of the statement, so the file is complete when
    // this returns.
    void Release() { std::ofstream(folder.Path() / "release").put('\n'); }

    CloudTest::TemporaryDirectory folder;
    CloudTest::ScopedEnvironment environment;
    int pid = 0;
};

TEST(KelmBrowserLauncher, TheArgumentVectorArrivesByteForByte)
{
    // The quotes, "!", "&" and "#" would change or cut the URL if a shell read it, and the percent
    // sequences would show any decoding or formatting on the way.
    const std::string url = "https://idp.test/sso?a='q'&b=x!y&c=%20&redirect=http%3A%2F%2Flocalhost#frag";
    const std::string recorder = Recorder();
    // In the third row the leading blanks, the tab and the double space produce no empty
    // arguments, and both marks inside one word are replaced. A URL is appended only where the
    // entry has no %s, as in the first and last rows; in the last, everything from the colon on is
    // dropped.
    const struct
    {
        std::string browser;
        std::vector<std::string> arguments;
        const char* pins;
    } cases[] = {
        {recorder, {url}, "the URL appended, never read by a shell"},
        {recorder + " --new-window %s", {"--new-window", url}, "%s replaced"},
        {"  " + recorder + "\t--a  --url=%s,%s ", {"--a", "--url=" + url + "," + url}, "blanks split; each %s"},
        {recorder + " --first:/bin/false --second", {"--first", url}, "only the first \":\" entry"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        // Each row gets a folder of its own, so the pid file of an earlier run cannot satisfy
        // Wait.
        RecordedLaunch launch;
        launch.environment.Set("BROWSER", c.browser);
        KelmBrowserLauncher::Open(nullptr, url);
        ASSERT_TRUE(launch.Wait());
        EXPECT_EQ(c.arguments, launch.Arguments());
    }
}

TEST(KelmBrowserLauncher, WithoutBrowserItIsXdgOpenFromPath)
{
    RecordedLaunch launch;
    // The link gives the recorder the name that is searched for. With its folder as the whole
    // PATH, an xdg-open installed on the machine cannot be found instead.
    std::filesystem::create_symlink(Recorder(), launch.folder.Path() / "xdg-open");
    launch.environment.Unset("BROWSER").Set("PATH", launch.folder.Path().string());
    KelmBrowserLauncher::Open(nullptr, "https://idp.test/x");
    ASSERT_TRUE(launch.Wait());
    EXPECT_EQ(std::vector<std::string>{"https://idp.test/x"}, launch.Arguments());
}

TEST(KelmBrowserLauncher, WhatCannotBeOpenedFails)
{
    CloudTest::TemporaryDirectory empty;
    const std::string couldNot = "Couldn't open a URI or some error occurred.";
    // The rows with /bin/true name a launcher that exists, so their error has to come from the
    // URL. The control byte's literal is split because "\x01b" would be read as the single byte
    // 0x1B.
    const struct
    {
        const char* browser; // null: unset
        std::string url;
        const char* pins;
    } cases[] = {
        {nullptr, "https://idp.test/x", "no BROWSER and no xdg-open on PATH"},
        {"/nonexistent/browser %s", "https://idp.test/x", "a launcher that does not exist"},
        {":", "https://idp.test/x", "an empty first entry falls back to xdg-open, not on PATH"},
        {"/bin/true",
         "https://idp.test/a\x01"
         "b",
         "a control byte"},
        {"/bin/true", "https://idp.test/a b", "a blank"},
        {"/bin/true", "https://idp.test/\xC3\xA9", "a byte above 0x7E"},
    };
    for (const auto& c : cases)
    {
        CloudTest::ScopedEnvironment environment;
        // The empty folder is the whole PATH, which makes the fallback to xdg-open fail on every
        // machine.
        environment.Set("PATH", empty.Path().string());
        if (nullptr == c.browser)
            environment.Unset("BROWSER");
        else
            environment.Set("BROWSER", c.browser);
        EXPECT_EQ(couldNot, KelmTest::ConnectionErrorOf([&] { KelmBrowserLauncher::Open(nullptr, c.url); })) << c.pins;
    }

    // The plug-in's text differs from the launcher's, which shows which of the two checks refused
    // the URL.
    KelmTest::TestPlugin plugin(KelmTest::EmptyConfiguration());
    EXPECT_EQ("LOGIN_URL is not a valid URL starting with https://.",
              KelmTest::ConnectionErrorOf([&] { plugin.LaunchBrowser("https://idp.test/a\x01"); }))
        << "the plug-in checks the URL first";
    EXPECT_EQ("LOGIN_URL is not a valid URL starting with https://.",
              KelmTest::ConnectionErrorOf([&] { plugin.LaunchBrowser("http://idp.test/a"); }));
}

TEST(KelmBrowserLauncher, ReturnsWhileTheLauncherRunsAndCollectsItWhenItEnds)
{
    RecordedLaunch launch;
    launch.environment.Set("BROWSER", Recorder());
    KelmTest::TestPlugin plugin(KelmTest::EmptyConfiguration());
    plugin.LaunchBrowser("https://idp.test/x");
    ASSERT_TRUE(launch.Wait());
    // Signal 0 delivers nothing; it only asks whether the process exists and may be signalled.
    EXPECT_EQ(0, kill(launch.pid, 0)) << "still running: the launcher is not waited for";
    // The stat file begins with the pid and a blank. Reading it here proves that /proc shows this
    // process, without which the destructor's wait for the entry to vanish would prove nothing.
    const std::string stat = FileText("/proc/" + std::to_string(launch.pid) + "/stat");
    EXPECT_EQ(std::to_string(launch.pid) + " ", stat.substr(0, std::to_string(launch.pid).size() + 1));
    // A process whose session id equals its own pid leads that session, so it is detached from the
    // session of the test.
    EXPECT_EQ(launch.pid, getsid(launch.pid)) << "a session of its own";
    // The destructor releases it and waits until it is gone from the process table.
}

TEST(KelmBrowserLauncher, ABrowserStartedWhileTheListenerListensHoldsNoneOfItsSockets)
{
    std::string state = "xyz";
    std::string port = "0";
    // No client connects in this test, so this time-out is what ends the listener and bounds the
    // Join below.
    std::string timeout = "3";
    WEBServer server(nullptr, state, port, timeout);
    // The listening socket must be open before the launcher starts, or there would be nothing it
    // could inherit.
    const int listenPort = KelmListenerTest::Started(server);
    {
        // The recorder is released only at the end of this block, after the port was probed. An
        // inherited listening socket would still be open then and would let the connection
        // succeed.
        RecordedLaunch launch;
        launch.environment.Set("BROWSER", Recorder());
        KelmBrowserLauncher::Open(nullptr, "https://idp.test/x");
        ASSERT_TRUE(launch.Wait());
        EXPECT_EQ("", launch.Sockets()) << "every descriptor is close-on-exec";
        server.Join();
        // With the listener gone, nothing may still listen on its port while the browser runs.
        EXPECT_EQ(-1, KelmListenerTest::Connect(listenPort));
    }
}

/// A plug-in whose launcher is a thread that posts the form the identity provider would make the browser post.
class PostingPlugin : public KelmTest::TestPlugin
{
public:
    PostingPlugin() : TestPlugin(KelmTest::EmptyConfiguration()) {}
    ~PostingPlugin() override
    {
        // Destroying a joinable thread ends the process, and the thread writes to a member, so it
        // has to finish before the members go.
        if (poster.joinable())
            poster.join();
    }

    void LaunchBrowser(const std::string& in_url) override
    {
        urls.push_back(in_url);
        if (failLaunch)
            throw std::runtime_error("no browser");
        // Curl blocks until the reply arrives, so it runs on its own thread and the launch returns
        // at once. The port is copied before the thread starts. An empty body starts no thread,
        // which leaves the listener without a connection.
        if (!body.empty())
            poster = std::thread([this, port = port] { answer = KelmListenerTest::Curl(port, body); });
    }

    std::vector<std::string> urls;
    std::string body;
    bool failLaunch = false;
    // Set by the test's URL callback, which has to run before LaunchBrowser.
    int port = 0;
    std::string answer;
    std::thread poster;
};

TEST(KelmBrowserSignIn, TheListenerRunsWhileTheBrowserPostsAndIsJoinedOnEveryPath)
{
    std::string state = "xyz";
    std::string port = "0";
    std::string timeout = "120";
    {
        WEBServer server(nullptr, state, port, timeout);
        // Declared after the server, so it is destroyed first and its posting thread is joined
        // while the server still exists.
        PostingPlugin plugin;
        plugin.body = "code=abc&state=xyz";
        plugin.SignInThroughBrowser(server,
                                    [&](int in_port)
                                    {
                                        // The port was requested as "0", so the bound one is known
                                        // only once the listener runs; the callback passes it on
                                        // to the posting thread and into the URL.
                                        plugin.port = in_port;
                                        return "https://idp.test/authorize?port=" + std::to_string(in_port);
                                    });
        EXPECT_EQ("abc", server.GetCode()) << "read after the join";
        ASSERT_EQ(1u, plugin.urls.size());
        EXPECT_EQ("https://idp.test/authorize?port=" + std::to_string(plugin.port), plugin.urls[0]);
    }
    {
        // Without a browser nothing ends the listener early, so the sign-in lasts until this
        // time-out before the launcher's exception comes out.
        std::string shortTimeout = "2";
        WEBServer server(nullptr, state, port, shortTimeout);
        PostingPlugin plugin;
        plugin.failLaunch = true;
        EXPECT_THROW(plugin.SignInThroughBrowser(server, [](int) { return std::string("https://idp.test/"); }),
                     std::runtime_error)
            << "raised once the listener has ended; no joinable thread is left behind";
    }
    {
        std::string shortTimeout = "2";
        WEBServer server(nullptr, state, port, shortTimeout);
        // With no body set, the launch succeeds but nobody posts, so the error comes from the
        // listener's time-out and not from the launcher.
        PostingPlugin plugin;
        EXPECT_EQ("Connection timeout. Please verify the connection settings.",
                  KelmTest::ConnectionErrorOf(
                      [&]
                      { plugin.SignInThroughBrowser(server, [](int) { return std::string("https://idp.test/"); }); }))
            << "no browser connected";
    }
}
} // namespace kelm_browser_test
