// ConnectionSettingsRequest: the settings of one connect or update request as the ODBC layer hands them to a
// connection.
#pragma once

#include "Support/VariantMap.h"

namespace Ovrin
{
namespace DSI
{
/// Implemented by the ODBC layer; keys compare case-insensitively.
class ConnectionSettingsRequest
{
public:
    virtual ~ConnectionSettingsRequest();

    /// Stores the value under the key, replacing a value stored there.
    virtual void AddOrUpdateConnectionSetting(const Support::ovrin_wstring& in_key,
                                              const Support::Variant& in_value) = 0;

    /// All settings of the request.
    virtual const Support::VariantMap& GetSettings() const = 0;

    /// The settings of the request's ODBC section (DSN entry and driver-manager keys).
    virtual const Support::VariantMap& GetOdbcSectionSettings() const = 0;
    virtual bool HasOdbcSettings() const = 0;

    /// Whether the application gave the setting itself (rather than a DSN entry or a default).
    virtual bool IsUserInputSetting(const Support::ovrin_wstring& in_key) const = 0;
    virtual void RemoveConnectionSetting(const Support::ovrin_wstring& in_key) = 0;
    virtual bool AreSettingsModifiable() const = 0;
};
} // namespace DSI
} // namespace Ovrin
