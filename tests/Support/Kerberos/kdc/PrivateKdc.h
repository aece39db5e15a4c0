// PrivateKdc: a Kerberos KDC of its own realm on loopback, in a temporary directory, for the exchange tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace OvrinTest
{
/// Start() creates the realm's database with a random master password, a service principal in a keytab and a
/// user principal with a ticket in a credential cache, starts the KDC on a free loopback port and points the
/// Kerberos environment variables into the directory. The destructor stops the KDC by its process id, waits for
/// it and removes the directory.
class PrivateKdc
{
public:
    PrivateKdc() = default;
    ~PrivateKdc();

    PrivateKdc(const PrivateKdc&) = delete;
    PrivateKdc& operator=(const PrivateKdc&) = delete;

    /// False with a reason when any step fails.
    bool Start(std::string& out_error);

    /// Points the credential cache at a file that holds no ticket.
    void UseEmptyCredentialCache();

    const std::string realm = "OVRIN.TEST";
    const std::string servicePrincipal = "zelvane/localhost@OVRIN.TEST";
    const std::string userPrincipal = "tester@OVRIN.TEST";
    std::string directory;

private:
    /// Runs a program with its arguments, output appended to the directory's commands.log; true on exit code 0.
    bool Run(const std::vector<std::string>& in_arguments);

    void WriteFile(const std::string& in_name, const std::string& in_text);

    /// The text with @REALM@, @ADDRESS@ and @DIR@ replaced.
    std::string Expand(std::string in_text, const std::string& in_address) const;

    pid_t m_kdcPid = -1;
};
} // namespace OvrinTest
