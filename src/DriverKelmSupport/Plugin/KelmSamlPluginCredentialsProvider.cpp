// KelmSamlPluginCredentialsProvider: from a SAML assertion to temporary cloud credentials: the attributes, the role
// table, the groups filter, the page search and the anonymous AssumeRoleWithSAML.
#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "DriverKelmSupport/Plugin/KelmVrelClientSettings.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/SafeRegex.h"
#include "kiv-endpoints/EndpointSettings.h"
#include "kiv-sdk-core/auth/AnonymousKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/http/SecretMask.h"
#include "kiv-sdk-core/utils/base64/Base64.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-vrel/VrelClient.h"
#include "kiv-vrel/model/AssumeRoleWithSAMLRequest.h"

#include <algorithm>
#include <regex>

namespace Ovrin
{
namespace DriverKelmSupport
{
using Kiv::Utils::Xml::XmlNode;
using Support::ovrin_wstring;

namespace
{
constexpr char SAML_LOG_CLASS[] = "KelmSamlPluginCredentialsProvider";

// The SAML attributes read, each "https://" + its host + its path; the hosts are the product's fixed web hosts.
struct SamlAttribute
{
    const char* host;
    const char* path;
};
constexpr char SAML_ATTR_KEYNAME[] = "Name"; // the XML attribute of an Attribute element that holds its name
constexpr SamlAttribute SAML_ATTR_ROLE{Kiv::EndpointData::kCloudWebHost, "/SAML/Attributes/Role"};
constexpr SamlAttribute SAML_ATTR_DBUSER{Kiv::EndpointData::kWarehouseWebHost, "/SAML/Attributes/DbUser"};
constexpr SamlAttribute SAML_ATTR_DBUSER_ALT{Kiv::EndpointData::kCloudWebHost, "/SAML/Attributes/RoleSessionName"};
constexpr SamlAttribute SAML_ATTR_DBGROUPS{Kiv::EndpointData::kWarehouseWebHost, "/SAML/Attributes/DbGroups"};
constexpr SamlAttribute SAML_ATTR_FORCELOWERCASE{Kiv::EndpointData::kWarehouseWebHost,
                                                 "/SAML/Attributes/ForceLowercase"};
constexpr SamlAttribute SAML_ATTR_AUTOCREATE{Kiv::EndpointData::kWarehouseWebHost, "/SAML/Attributes/AutoCreate"};

constexpr char SAML_PRINCIPAL_MARK[] = ":saml-provider/"; // the token of a role pair that names the principal
constexpr char DEFAULT_IDP_PORT[] = "443";

constexpr char NO_IDP_HOST[] = "Authentication failed, please verify that IDP_HOST is provided.";
constexpr char NO_ASSERTION[] = "Failed to retrieve SAML assertion. Please verify the connection settings.";
constexpr char NO_ROLE[] = "No role found in the SAML assertion.";
constexpr char NO_PREFERRED_ROLE[] = "Preferred role not found in the SAML assertion.";
constexpr char ASSERTION_NOT_FOUND[] = "SAML assertion not found.";
constexpr char INVALID_GROUPS_FILTER[] = "The dbgroups_filter setting is not a valid regular expression: ";

std::string AttributeName(const SamlAttribute& in_attribute)
{
    return std::string("https://") + in_attribute.host + in_attribute.path;
}

/// The page's bytes as UTF-16 units of the same values, for the expression library; vertical tab, form feed and
/// byte 0x85 move to private-use units, so that "." stops only at LF and CR as it does in ECMAScript over bytes.
ovrin_wstring PageUnits(const std::string& in_page)
{
    std::u16string units(in_page.size(), u'\0');
    for (std::size_t i = 0; i < in_page.size(); ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(in_page[i]);
        units[i] = static_cast<char16_t>(0x0B == byte || 0x0C == byte || 0x85 == byte ? 0xE000 + byte : byte);
    }
    return ovrin_wstring(units.data(), static_cast<int>(units.size() * sizeof(char16_t)), Support::ENC_UTF_16LE);
}
} // namespace

KelmSamlPluginCredentialsProvider::KelmSamlPluginCredentialsProvider(
    Support::ILogger* in_log, const KelmConfiguration& in_config,
    const std::map<std::string, std::string>& in_arguments)
    : KelmPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "KelmSamlPluginCredentialsProvider");
}

KelmSamlPluginCredentialsProvider::~KelmSamlPluginCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "~KelmSamlPluginCredentialsProvider");
}

Kiv::Auth::KIVCredentials KelmSamlPluginCredentialsProvider::GetKIVCredentials()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "GetKIVCredentials");
    if (CanUseCachedKivCredentials())
        return m_cachedCredentials.GetKIVCredentials();
    ValidateArgumentsMap();
    const Kiv::Auth::KIVCredentials credentials = GetKIVCredentialsWithSaml(GetSamlAssertion());
    SaveSettings(credentials);
    return credentials;
}

void KelmSamlPluginCredentialsProvider::ValidateArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "ValidateArgumentsMap");
    if (m_argsMap.end() == m_argsMap.find(ARG_IDP_PORT))
        m_argsMap[ARG_IDP_PORT] = DEFAULT_IDP_PORT;
    // A port goes into the provider's URL: a number, never a text that would change the address.
    KelmUtils::ParseNumberSetting(ARG_IDP_PORT, m_argsMap[ARG_IDP_PORT], 65535);
    if (m_argsMap.end() == m_argsMap.find(ARG_IDP_HOST))
        KelmUtils::ThrowConnectionError(NO_IDP_HOST);
    ValidateHost(m_argsMap[ARG_IDP_HOST]);
}

Kiv::Auth::KIVCredentials KelmSamlPluginCredentialsProvider::GetKIVCredentialsWithSaml(const std::string& in_assertion)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "GetKIVCredentialsWithSaml");
    if (in_assertion.empty())
        KelmUtils::ThrowConnectionError(NO_ASSERTION);
    // The assertion is a credential: never logged.
    const Kiv::Utils::ByteBuffer decoded = Kiv::Utils::Base64::Base64().Decode(in_assertion);
    const std::string text(reinterpret_cast<const char*>(decoded.GetUnderlyingData()), decoded.GetLength());
    const Kiv::Utils::Xml::XmlDocument document = Kiv::Utils::Xml::XmlDocument::CreateFromXmlString(text);
    if (!document.WasParseSuccessful())
        KelmUtils::ThrowConnectionError(document.GetErrorMessage());
    const XmlNode root = document.GetRootElement();

    std::vector<std::string> roleValues;
    GetSamlXmlAttributeValues(root, SAML_ATTR_KEYNAME, AttributeName(SAML_ATTR_ROLE), roleValues);
    std::map<std::string, std::string> roles; // role to principal, in byte order of the role
    for (const std::string& value : roleValues)
    {
        const std::vector<std::string> pair =
            KelmUtils::TokenizeSetting(ovrin_wstring::CreateFromUTF8(value), ovrin_wstring(L","));
        if (2 != pair.size())
            continue;
        const bool principalFirst = std::string::npos != pair[0].find(SAML_PRINCIPAL_MARK);
        roles[principalFirst ? pair[1] : pair[0]] = principalFirst ? pair[0] : pair[1];
    }
    if (roles.empty())
        KelmUtils::ThrowConnectionError(NO_ROLE);

    std::string role = roles.begin()->first;
    std::string principal = roles.begin()->second;
    if (const auto preferred = m_argsMap.find(ARG_PREFERRED_ROLE); m_argsMap.end() != preferred)
    {
        const auto found = roles.find(preferred->second);
        if (roles.end() == found || found->second.empty())
            KelmUtils::ThrowConnectionError(NO_PREFERRED_ROLE);
        role = found->first;
        principal = found->second;
    }
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, SAML_LOG_CLASS, "GetKIVCredentialsWithSaml",
                    "Using RoleQox: %s, PrincipalQox: %s", role.c_str(), principal.c_str());
    ExtractArgsFromSamlAssertion(root);
    return AssumeRoleWithSamlRequest(in_assertion, role, principal);
}

void KelmSamlPluginCredentialsProvider::ExtractArgsFromSamlAssertion(const XmlNode& in_root)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "ExtractArgsFromSamlAssertion");
    auto valuesOf = [&](const SamlAttribute& in_attribute)
    {
        std::vector<std::string> values;
        GetSamlXmlAttributeValues(in_root, SAML_ATTR_KEYNAME, AttributeName(in_attribute), values);
        return values;
    };
    if (m_argsMap.end() == m_argsMap.find(ARG_DBUSER))
    {
        std::vector<std::string> users = valuesOf(SAML_ATTR_DBUSER);
        if (users.empty())
            users = valuesOf(SAML_ATTR_DBUSER_ALT);
        if (!users.empty())
            m_argsMap[ARG_DBUSER] = users.front();
    }
    if (m_argsMap.end() == m_argsMap.find(ARG_DBGROUPS))
    {
        std::vector<std::string> groups = valuesOf(SAML_ATTR_DBGROUPS);
        FilterDbGroups(groups, m_dbGroupsFilter);
        std::string joined;
        for (const std::string& group : groups)
            joined += (joined.empty() ? "" : ",") + group;
        if (!groups.empty())
            m_argsMap[ARG_DBGROUPS] = joined;
    }
    for (const auto& [attribute, key] :
         {std::pair{SAML_ATTR_FORCELOWERCASE, ARG_FORCELOWERCASE}, std::pair{SAML_ATTR_AUTOCREATE, ARG_AUTOCREATE}})
    {
        const std::vector<std::string> values = valuesOf(attribute);
        if (!values.empty() && KelmUtils::ConvertStringToBool(values.front()))
            m_argsMap[key] = "1";
    }
}

void KelmSamlPluginCredentialsProvider::FilterDbGroups(std::vector<std::string>& io_groups,
                                                       const std::string& in_filter)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "FilterDbGroups");
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, SAML_LOG_CLASS, "FilterDbGroups", "dbgroups_filter: %s",
                    in_filter.c_str());
    if (in_filter.empty() || io_groups.empty())
        return;
    try
    {
        // One group name at a time: short subjects for the standard library's matcher.
        const std::regex filter(in_filter, std::regex::ECMAScript);
        const auto excluded = [&](const std::string& in_group)
        {
            if (!std::regex_match(in_group, filter))
                return false;
            OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, SAML_LOG_CLASS, "FilterDbGroups", "Exclude group %s",
                            in_group.c_str());
            return true;
        };
        io_groups.erase(std::remove_if(io_groups.begin(), io_groups.end(), excluded), io_groups.end());
    }
    catch (const std::regex_error& e)
    {
        KelmUtils::ThrowConnectionError(INVALID_GROUPS_FILTER + std::string(e.what()));
    }
}

std::string KelmSamlPluginCredentialsProvider::ExtractSamlAssertion(const std::string& in_page,
                                                                    const std::string& in_pattern)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "ExtractSamlAssertion");
    try
    {
        Support::SafeRegex pattern(in_pattern.c_str(), 0);
        const ovrin_wstring units = PageUnits(in_page); // outlives the search
        pattern.SetText(units);
        if (pattern.Find(0))
        {
            const int start = pattern.GetGroupStart(1);
            const std::string capture = -1 == start
                                            ? std::string()
                                            : in_page.substr(static_cast<std::size_t>(start),
                                                             static_cast<std::size_t>(pattern.GetGroupEnd(1) - start));
            pattern.ClearText();
            return capture;
        }
        pattern.ClearText();
    }
    catch (const Support::ErrorException& e)
    {
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, SAML_LOG_CLASS, "ExtractSamlAssertion", "Search given up: %s",
                        e.ToString().GetAsUTF8().c_str());
    }
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, SAML_LOG_CLASS, "ExtractSamlAssertion",
                    "SAML assertion pattern not found in: %s",
                    Kiv::Http::MaskPage(in_page, KELM_LOGGED_PAGE_BYTES).c_str());
    KelmUtils::ThrowConnectionError(ASSERTION_NOT_FOUND);
}

Kiv::Auth::KIVCredentials KelmSamlPluginCredentialsProvider::AssumeRoleWithSamlRequest(
    const std::string& in_assertion, const std::string& in_roleQox, const std::string& in_principalQox)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "AssumeRoleWithSamlRequest");
    const Kiv::Client::ClientConfiguration configuration =
        KelmVrelClientSettings::Make(m_log, m_config, KelmVrelClientSettings::Scope::WITH_TLS);
    // Anonymous: the exchange goes out without a cloud signature.
    const Kiv::Vrel::VrelClient client(std::make_shared<Kiv::Auth::AnonymousKIVCredentialsProvider>(), configuration);
    Kiv::Vrel::Model::AssumeRoleWithSAMLRequest request;
    request.SetSAMLAssertion(in_assertion);
    request.SetRoleQox(in_roleQox);
    request.SetPrincipalQox(in_principalQox);
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, SAML_LOG_CLASS, "AssumeRoleWithSamlRequest",
                    "Calling client.AssumeRoleWithSAML with the specified SAMLAssertion, RoleQox and PrincipalQox");
    const auto outcome = client.AssumeRoleWithSAML(request);
    if (!outcome.IsSuccess())
        KelmUtils::ThrowConnectionError(KelmVrelClientSettings::FailureText(outcome.GetError()));
    const auto& result = outcome.GetResult().GetCredentials();
    return Kiv::Auth::KIVCredentials(result.GetAccessKeyId(), result.GetSecretAccessKey(), result.GetSessionToken());
}

std::string KelmSamlPluginCredentialsProvider::GetSamlAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "GetSamlAssertion");
    return std::string();
}

void KelmSamlPluginCredentialsProvider::GetSamlXmlAttributeValues(const XmlNode& in_node,
                                                                  const std::string& in_attributeName,
                                                                  const std::string& in_attributeValue,
                                                                  std::vector<std::string>& io_values)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, SAML_LOG_CLASS, "GetSamlXmlAttributeValues");
    GetXmlAttributeValues(in_node, "Attribute", in_attributeName, in_attributeValue, io_values, true);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
