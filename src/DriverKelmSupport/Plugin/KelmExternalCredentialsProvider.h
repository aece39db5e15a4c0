// KelmExternalCredentialsProvider: the plug-in made for a name the plug-in factory does not know.
#pragma once

#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// Signs nobody in on this platform and starts no program: its assertion is empty, so a credentials request that the
/// cache cannot serve fails with the SAML base's empty-assertion error and sends nothing.
class KelmExternalCredentialsProvider : public KelmSamlPluginCredentialsProvider
{
public:
    /// The SAML base's construction, then the base's argument map.
    KelmExternalCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                    const std::map<std::string, std::string>& in_arguments);
    ~KelmExternalCredentialsProvider() override;

    /// Checks nothing (no "idp_host" is required).
    void ValidateArgumentsMap() override;

    /// The plug-in base's entries, nothing added.
    void InitArgumentsMap() override;

    /// An empty assertion.
    std::string GetSamlAssertion() override;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
