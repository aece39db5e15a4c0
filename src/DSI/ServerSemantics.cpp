// ServerSemantics: the default hooks; IDriver's default makers of both semantics objects.
#include "DSI/ServerSemantics.h"

#include "DSI/IDriver.h"
#include "DSI/ODBCSemantics.h"
#include "Support/AttributeData.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Supplies the neutral answers a server driver gets if it overrides nothing, and the IDriver
// factory methods that hand out these defaults. Most hooks return a constant or an empty value;
// the version hook instead asks the driver, through the pointer CreateServerSemantics passed in.
ServerSemantics::~ServerSemantics() = default;

const TDWGuid& ServerSemantics::GetDSIIType()
{
    // Created on the first call and never deleted, so the returned reference stays valid even
    // during process exit.
    static const TDWGuid* s_type = new TDWGuid();
    return *s_type;
}

ovrin_wstring ServerSemantics::GetDSIIVersion()
{
    // Uses m_driver on each call, so the driver must outlive this object, which does not own it.
    return *m_driver->GetProperty(DSI_DRIVER_DRIVER_VER)->GetWStringValue();
}

const ovrin_wstring& ServerSemantics::GetDSIIConfig()
{
    return ovrin_wstring::Empty();
}

const ovrin_wstring& ServerSemantics::GetServerSettingPrefix()
{
    return ovrin_wstring::Empty();
}

std::vector<ovrin_wstring>::const_iterator
ServerSemantics::NegotiateDSIIVersionOnConnection(IConnection&, const std::vector<ovrin_wstring>& in_offered, bool,
                                                  ovrin_wstring&)
{
    // The iterator belongs to the caller's vector and must be compared with that vector's end().
    return in_offered.end();
}

TypeDescriptor ServerSemantics::CreateTypeDescriptor(const SqlTypeMetadata& in_type)
{
    return TypeDescriptor::GetDescriptorForStandardType(in_type);
}

bool ServerSemantics::ProvideRemoteIPDuringConnect(IConnection&)
{
    return true;
}

void ServerSemantics::SetJDBCVersion(IEnvironment&, int) {}

ovrin_wstring ServerSemantics::ShouldAcceptConnection(ConnRejectionContext, IConnection&, SupportedFeatures)
{
    return ovrin_wstring();
}

AutoPtr<ODBCSemantics> IDriver::CreateODBCSemantics()
{
    return AutoPtr<ODBCSemantics>(new ODBCSemantics());
}

AutoPtr<ServerSemantics> IDriver::CreateServerSemantics()
{
    return AutoPtr<ServerSemantics>(new ServerSemantics(this));
}
} // namespace DSI
} // namespace Ovrin
