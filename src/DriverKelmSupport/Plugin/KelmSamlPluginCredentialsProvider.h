// KelmSamlPluginCredentialsProvider: the base of every plug-in whose identity provider answers with a SAML assertion:
// it reads the assertion's role and database attributes and exchanges it for temporary cloud credentials.
#pragma once

#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"

#include <map>
#include <string>
#include <vector>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// A derived plug-in only produces the assertion (GetSamlAssertion); everything after it happens here.
class KelmSamlPluginCredentialsProvider : public KelmPluginCredentialsProvider
{
public:
    /// The plug-in base's construction, nothing more.
    KelmSamlPluginCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                      const std::map<std::string, std::string>& in_arguments);
    ~KelmSamlPluginCredentialsProvider() override;

    /// The cached credentials while they can be used; otherwise validates the arguments, signs in
    /// (GetSamlAssertion), exchanges the assertion and caches the result with the assertion's database settings.
    Kiv::Auth::KIVCredentials GetKIVCredentials() override;

    /// Sets "idp_port" to "443" when absent; raises "Authentication failed, please verify that IDP_HOST is
    /// provided." without "idp_host", and the host error of ValidateHost for a bad one.
    void ValidateArgumentsMap() override;

    /// Decodes the Base64 assertion and parses it (the parser's error text is raised for other text), chooses the
    /// role (the preferred one, matched exactly, else the smallest in byte order), moves the database attributes into
    /// the argument map and exchanges the assertion as received. Raises "Failed to retrieve SAML assertion. Please
    /// verify the connection settings." for an empty assertion, "No role found in the SAML assertion." and
    /// "Preferred role not found in the SAML assertion.".
    virtual Kiv::Auth::KIVCredentials GetKIVCredentialsWithSaml(const std::string& in_assertion);

    /// One unsigned AssumeRoleWithSAML through a new token-service client: the result's keys and session token,
    /// never its expiration. A refusal raises "<exception name>: <message> (HTTP response code: <code>)".
    virtual Kiv::Auth::KIVCredentials AssumeRoleWithSamlRequest(const std::string& in_assertion,
                                                                const std::string& in_roleQox,
                                                                const std::string& in_principalQox);

    /// The derived plug-in's sign-in; here an empty assertion.
    virtual std::string GetSamlAssertion();

    /// Appends the values of every SAML Attribute (any prefix) whose in_attributeName is in_attributeValue.
    virtual void GetSamlXmlAttributeValues(const Kiv::Utils::Xml::XmlNode& in_node, const std::string& in_attributeName,
                                           const std::string& in_attributeValue, std::vector<std::string>& io_values);

    /// Fills "dbuser" (DbUser, else RoleSessionName) and "dbgroups" (filtered, joined by ",") only when absent, and
    /// sets "forcelowercase" and "autocreate" to "1" when their first value reads true.
    void ExtractArgsFromSamlAssertion(const Kiv::Utils::Xml::XmlNode& in_root);

    /// Removes the groups the ECMAScript expression matches whole; an empty filter or list changes nothing. A filter
    /// that is not an expression raises the connection error naming "dbgroups_filter".
    void FilterDbGroups(std::vector<std::string>& io_groups, const std::string& in_filter);

    /// Capture group 1 of the pattern's first match in the page ("" when the group took no part). The pattern runs
    /// on the expression library with a bounded stack and time, over the page's bytes ("." stops at LF and CR only);
    /// no match, or a search given up, logs the page shortened and masked and raises "SAML assertion not found.".
    std::string ExtractSamlAssertion(const std::string& in_page, const std::string& in_pattern);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
