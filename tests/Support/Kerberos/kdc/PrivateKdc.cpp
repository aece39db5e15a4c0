// PrivateKdc: realm set-up with kdb5_util and kadmin.local, krb5kdc in the foreground as a child, a first ticket
// with kinit from the user's keytab.
#include "PrivateKdc.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

namespace OvrinTest
{
namespace
{
/// A loopback port that is free at the moment (UDP and TCP).
int FreeLoopbackPort()
{
    // The kernel picks a port that is free for UDP, but TCP may already use the same number, so
    // the search is repeated a few times.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        const int udp = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The address starts with port 0, which lets the kernel choose. getsockname then writes
        // the chosen port back into the same structure, and the TCP bind below tries exactly that
        // one.
        if (udp < 0 || bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof(address)) ||
            getsockname(udp, reinterpret_cast<sockaddr*>(&address), &length))
        {
            if (udp >= 0)
                close(udp);
            continue;
        }
        const int tcp = socket(AF_INET, SOCK_STREAM, 0);
        const bool tcpFree = tcp >= 0 && 0 == bind(tcp, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        if (tcp >= 0)
            close(tcp);
        close(udp);
        if (tcpFree)
            return ntohs(address.sin_port);
    }
    return -1;
}

// Writes two digits for each byte, so 24 bytes give 48 characters. The zero padding keeps the
// length fixed: 10 becomes "0a".
std::string RandomHex(size_t in_bytes)
{
    std::random_device device;
    std::ostringstream text;
    for (size_t i = 0; i < in_bytes; ++i)
    {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned>(device() & 0xFF));
        text << digits;
    }
    return text.str();
}
} // namespace

PrivateKdc::~PrivateKdc()
{
    // The test for a positive value matters: kill with 0 or -1 would signal a whole group of
    // processes instead of one child.
    if (m_kdcPid > 0)
    {
        kill(m_kdcPid, SIGTERM);
        int status = 0;
        // Waits until the KDC has ended, so it no longer writes to the directory when that is
        // removed, and no zombie is left.
        waitpid(m_kdcPid, &status, 0);
    }
    if (!directory.empty())
    {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
}

std::string PrivateKdc::Expand(std::string in_text, const std::string& in_address) const
{
    const std::pair<const char*, const std::string*> fields[] = {
        {"@REALM@", &realm}, {"@ADDRESS@", &in_address}, {"@DIR@", &directory}};
    for (const auto& field : fields)
    {
        const std::string key = field.first;
        // The search goes on behind the inserted value, so a value that contains its own
        // placeholder cannot cause an endless loop. For example, "@DIR@/stash" with the directory
        // /tmp/x becomes "/tmp/x/stash".
        for (size_t at = in_text.find(key); at != std::string::npos; at = in_text.find(key, at + field.second->size()))
            in_text.replace(at, key.size(), *field.second);
    }
    return in_text;
}

void PrivateKdc::WriteFile(const std::string& in_name, const std::string& in_text)
{
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before a later command reads the file.
    std::ofstream(directory + "/" + in_name) << in_text;
}

// Runs a program by its full path without a shell, so arguments need no quoting, and waits for it.
// Only a normal exit with status 0 counts as success.
bool PrivateKdc::Run(const std::vector<std::string>& in_arguments)
{
    const pid_t pid = fork();
    if (0 == pid)
    {
        // Append mode lets the output of all commands gather in one log instead of each
        // overwriting the last.
        const int log = open((directory + "/commands.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log >= 0)
        {
            dup2(log, 1);
            dup2(log, 2);
        }
        std::vector<char*> argv;
        for (const std::string& argument : in_arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the arguments by this null pointer. The others point into the
        // caller's strings, which live until the program image is replaced.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers
        // inherited from the test process, and 127 makes the parent report failure.
        _exit(127);
    }
    int status = 0;
    // A failed fork gives -1 and ends the check at once; a child killed by a signal fails at
    // WIFEXITED.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && 0 == WEXITSTATUS(status);
}

// Builds the realm in order of dependency: files, environment, database, principals with their
// keytabs, KDC, first ticket. On failure it stores a reason and returns false, leaving the
// clean-up of what already exists to the destructor.
bool PrivateKdc::Start(std::string& out_error)
{
    for (const char* program : {"/usr/sbin/krb5kdc", "/usr/sbin/kdb5_util", "/usr/sbin/kadmin.local", "/usr/bin/kinit"})
    {
        if (access(program, X_OK))
        {
            out_error = std::string(program) + " is missing: install krb5-kdc, krb5-admin-server and krb5-user";
            return false;
        }
    }
    char pattern[] = "/tmp/ovrin-kdc-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
    // holds the real path afterwards.
    if (!mkdtemp(pattern))
    {
        out_error = "mkdtemp failed";
        return false;
    }
    directory = pattern;
    const int port = FreeLoopbackPort();
    if (port < 0)
    {
        out_error = "no free loopback port";
        return false;
    }
    const std::string address = "127.0.0.1:" + std::to_string(port);

    WriteFile("krb5.conf", Expand("[libdefaults]\n"
                                  "  default_realm = @REALM@\n"
                                  "  dns_lookup_kdc = false\n"
                                  "  dns_lookup_realm = false\n"
                                  "  dns_canonicalize_hostname = false\n"
                                  "  rdns = false\n"
                                  "[realms]\n"
                                  "  @REALM@ = {\n"
                                  "    kdc = @ADDRESS@\n"
                                  "  }\n",
                                  address));
    WriteFile("kdc.conf", Expand("[kdcdefaults]\n"
                                 "  kdc_listen = @ADDRESS@\n"
                                 "  kdc_tcp_listen = @ADDRESS@\n"
                                 "[realms]\n"
                                 "  @REALM@ = {\n"
                                 "    database_name = @DIR@/principal\n"
                                 "    key_stash_file = @DIR@/stash\n"
                                 "    acl_file = @DIR@/kadm5.acl\n"
                                 "    max_life = 1h\n"
                                 "  }\n"
                                 "[logging]\n"
                                 "  kdc = FILE:@DIR@/kdc.log\n",
                                 address));
    WriteFile("kadm5.acl", "");

    // These settings apply to the whole process: the commands started below inherit them, and a
    // Kerberos library in this process reads them too. They must therefore be set before either is
    // used.
    setenv("KRB5_CONFIG", (directory + "/krb5.conf").c_str(), 1);
    setenv("KRB5_KDC_PROFILE", (directory + "/kdc.conf").c_str(), 1);
    setenv("KRB5CCNAME", ("FILE:" + directory + "/ccache").c_str(), 1);
    setenv("KRB5_KTNAME", ("FILE:" + directory + "/service.keytab").c_str(), 1);
    // Names a keytab that is not created here, so that credentials cannot be obtained from a
    // default client keytab when the ticket cache is empty.
    setenv("KRB5_CLIENT_KTNAME", ("FILE:" + directory + "/no-client.keytab").c_str(), 1);
    setenv("KRB5RCACHETYPE", "none", 1);

    const std::string userKeytab = directory + "/user.keytab";
    // The order is binding: the database must exist before principals are added, and a principal
    // before its key is exported. The keys are random, so the keytabs are the way to use them.
    const struct
    {
        std::vector<std::string> arguments;
        const char* what;
    } steps[] = {
        {{"/usr/sbin/kdb5_util", "-r", realm, "create", "-s", "-P", RandomHex(24)}, "kdb5_util create"},
        {{"/usr/sbin/kadmin.local", "-r", realm, "-q", "addprinc -randkey " + servicePrincipal}, "service principal"},
        {{"/usr/sbin/kadmin.local", "-r", realm, "-q", "ktadd -k " + directory + "/service.keytab " + servicePrincipal},
         "service keytab"},
        {{"/usr/sbin/kadmin.local", "-r", realm, "-q", "addprinc -randkey " + userPrincipal}, "user principal"},
        {{"/usr/sbin/kadmin.local", "-r", realm, "-q", "ktadd -k " + userKeytab + " " + userPrincipal}, "user keytab"},
    };
    for (const auto& step : steps)
    {
        if (!Run(step.arguments))
        {
            out_error = std::string(step.what) + " failed; see " + directory + "/commands.log";
            return false;
        }
    }

    m_kdcPid = fork();
    if (0 == m_kdcPid)
    {
        const int log = open((directory + "/commands.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log >= 0)
        {
            dup2(log, 1);
            dup2(log, 2);
        }
        // The -n option keeps krb5kdc in the foreground, so m_kdcPid stays the process to watch
        // and to stop.
        execl("/usr/sbin/krb5kdc", "/usr/sbin/krb5kdc", "-n", "-r", realm.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_kdcPid < 0)
    {
        out_error = "fork failed";
        return false;
    }

    // The first ticket, once the KDC answers.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // A successful kinit shows that the KDC answers and also fills the ticket cache. With 100
        // tries and pauses of 100 ms, the pauses add up to about ten seconds before giving up.
        if (Run({"/usr/bin/kinit", "-k", "-t", userKeytab, userPrincipal}))
            return true;
        int status = 0;
        // WNOHANG only asks whether the KDC has ended, so the remaining attempts are not wasted on
        // a dead process.
        if (waitpid(m_kdcPid, &status, WNOHANG) == m_kdcPid)
        {
            // The child has been collected, so its number may be reused. The destructor must not
            // signal it any more.
            m_kdcPid = -1;
            out_error = "krb5kdc ended; see " + directory + "/commands.log";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    out_error = "no ticket from the KDC; see " + directory + "/commands.log";
    return false;
}

void PrivateKdc::UseEmptyCredentialCache()
{
    // Only the variable changes: the first cache file keeps its ticket, but lookups made through
    // the environment from now on go to a cache nothing here has filled.
    setenv("KRB5CCNAME", ("FILE:" + directory + "/empty-ccache").c_str(), 1);
}
} // namespace OvrinTest
