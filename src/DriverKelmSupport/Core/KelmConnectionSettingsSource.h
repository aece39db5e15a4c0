// KelmConnectionSettingsSource: what the driver's connection asks of a login that yields database settings (a plug-in
// or a named profile): the database user, groups and flags of the login, and the one rule that copies them.
#pragma once

namespace Ovrin
{
namespace DriverKelmSupport
{
class KelmCredentials;

class KelmConnectionSettingsSource
{
public:
    virtual ~KelmConnectionSettingsSource();

    /// Logs in unless the source's cached credentials can be used, then writes the login's database settings into
    /// out_credentials by CopyDatabaseSettings. A login's error passes before anything is written.
    virtual void GetConnectionSettings(KelmCredentials& out_credentials) = 0;

protected:
    /// Through out_to's setters, in this order: a non-empty database user, non-empty groups, each flag that is true;
    /// whatever out_to held otherwise stays.
    static void CopyDatabaseSettings(const KelmCredentials& in_from, KelmCredentials& out_to);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
