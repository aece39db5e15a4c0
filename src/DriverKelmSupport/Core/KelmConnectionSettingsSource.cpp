// KelmConnectionSettingsSource: the copy of a login's database settings into the driver's record.
#include "DriverKelmSupport/Core/KelmConnectionSettingsSource.h"

#include "DriverKelmSupport/Core/KelmCredentials.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
KelmConnectionSettingsSource::~KelmConnectionSettingsSource() = default;

void KelmConnectionSettingsSource::CopyDatabaseSettings(const KelmCredentials& in_from, KelmCredentials& out_to)
{
    const std::string dbUser = in_from.GetDbUser();
    const std::string dbGroups = in_from.GetDbGroups();
    if (!dbUser.empty())
        out_to.SetDbUser(dbUser);
    if (!dbGroups.empty())
        out_to.SetDbGroups(dbGroups);
    if (in_from.GetForceLowercase())
        out_to.SetForceLowercase(true);
    if (in_from.GetAutoCreate())
        out_to.SetAutoCreate(true);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
