// VUDConnectKeywords: the protocol library's connect keywords and values for one settings record.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
struct VUDSettings;

/// The client encoding of every session, asked for at the start-up (where a reset of the session, DISCARD ALL or
/// RESET ALL, finds it again) and after it: the driver exchanges text in UTF-8 only.
inline constexpr const char VUD_CLIENT_ENCODING[] = "UTF8";

/// What the keywords take from outside the settings record.
struct VUDConnectEnvironment
{
    std::string driverVersion;   // the driver's version text
    std::string osVersion;       // GetOsVersion()
    std::string defaultRootCert; // the driver's folder followed by "root.crt"
};

/// One keyword and its value, in the order they are sent.
using VUDConnectKeyword = std::pair<std::string, std::string>;

/// All static.
class VUDConnectKeywords
{
public:
    /// The keywords in table order, each only when its row's condition holds. Does not check for empty values.
    static std::vector<VUDConnectKeyword> Build(const VUDSettings& in_settings,
                                                const VUDConnectEnvironment& in_environment);

    /// uname's system name, release and machine joined by single spaces; "Unknown" when uname fails.
    static std::string GetOsVersion();
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
