// ServerSemantics: the hooks of a server driver type, with their defaults, bound to the driver that made them.
#pragma once

#include "DSI/TypeDescriptor.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/TDWGuid.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
}

namespace DSI
{
class IConnection;
class IDriver;
class IEnvironment;

/// Where a server asks whether to accept a connection, in the server's own numbering.
enum ConnRejectionContext : std::int32_t
{
};

/// The features a connecting client supports, as bits the server defines.
enum SupportedFeatures : std::uint32_t
{
};

class ServerSemantics
{
public:
    explicit ServerSemantics(IDriver* in_driver) : m_driver(in_driver) {}
    virtual ~ServerSemantics();

    /// An all-zero GUID.
    virtual const Support::TDWGuid& GetDSIIType();

    /// Driver property 5.
    virtual Support::ovrin_wstring GetDSIIVersion();

    /// One process-wide empty string each.
    virtual const Support::ovrin_wstring& GetDSIIConfig();
    virtual const Support::ovrin_wstring& GetServerSettingPrefix();

    /// Chooses none of the offered versions: returns the end of the list and leaves the output alone.
    virtual std::vector<Support::ovrin_wstring>::const_iterator
    NegotiateDSIIVersionOnConnection(IConnection& in_connection, const std::vector<Support::ovrin_wstring>& in_offered,
                                     bool in_flag, Support::ovrin_wstring& out_version);

    /// The standard descriptor of the type.
    virtual TypeDescriptor CreateTypeDescriptor(const Support::SqlTypeMetadata& in_type);

    /// True.
    virtual bool ProvideRemoteIPDuringConnect(IConnection& in_connection);

    /// Does nothing.
    virtual void SetJDBCVersion(IEnvironment& in_environment, int in_version);

    /// Empty: the connection is accepted. A driver that refuses it returns the reason.
    virtual Support::ovrin_wstring ShouldAcceptConnection(ConnRejectionContext in_context, IConnection& in_connection,
                                                          SupportedFeatures in_features);

private:
    IDriver* m_driver;
};
} // namespace DSI
} // namespace Ovrin
