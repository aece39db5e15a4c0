// ODBCConnectionSettingsRequest: the view of one connect attempt's settings that the DSI connection is handed.
#pragma once

#include "DSI/ConnectionSettingsRequest.h"
#include "Support/VariantMap.h"
#include "Support/ovrin_wstring.h"

#include <set>

namespace Ovrin
{
namespace ODBC
{
/// The keys the user gave, compared case-insensitively.
typedef std::set<Support::ovrin_wstring, Support::ovrin_wstring::CaseInsensitiveComparator> UserInputKeys;

/// Refers to the two maps of the settings that made it and must not outlive them; changes made through it are
/// changes of those maps.
class ODBCConnectionSettingsRequest : public DSI::ConnectionSettingsRequest
{
public:
    ODBCConnectionSettingsRequest(Support::VariantMap& io_settings, Support::VariantMap& io_odbcSectionSettings,
                                  UserInputKeys in_userInputKeys);
    ~ODBCConnectionSettingsRequest() override;

    /// A value equal to the stored one changes nothing; otherwise the key becomes user input and the value is
    /// stored (the stored key keeps its spelling).
    void AddOrUpdateConnectionSetting(const Support::ovrin_wstring& in_key, const Support::Variant& in_value) override;
    const Support::VariantMap& GetSettings() const override { return m_settings; }
    const Support::VariantMap& GetOdbcSectionSettings() const override { return m_odbcSectionSettings; }
    bool HasOdbcSettings() const override { return true; }
    bool IsUserInputSetting(const Support::ovrin_wstring& in_key) const override;
    /// Removes the key from the settings and the user-input keys; an absent key is no error.
    void RemoveConnectionSetting(const Support::ovrin_wstring& in_key) override;
    bool AreSettingsModifiable() const override { return true; }

    /// The user-input keys, those the request was made with and those added through it.
    const UserInputKeys& GetUserInputKeys() const { return m_userInputKeys; }

private:
    Support::VariantMap& m_settings;
    Support::VariantMap& m_odbcSectionSettings;
    UserInputKeys m_userInputKeys;
};
} // namespace ODBC
} // namespace Ovrin
