// ODBCConnectionSettingsRequest: changes of the settings through the request, and the user-input keys.
#include "ODBC/ConnectionSettings/ODBCConnectionSettingsRequest.h"

#include "Support/Variant.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

ODBCConnectionSettingsRequest::ODBCConnectionSettingsRequest(VariantMap& io_settings,
                                                             VariantMap& io_odbcSectionSettings,
                                                             UserInputKeys in_userInputKeys)
    : m_settings(io_settings), m_odbcSectionSettings(io_odbcSectionSettings),
      m_userInputKeys(std::move(in_userInputKeys))
{
}

ODBCConnectionSettingsRequest::~ODBCConnectionSettingsRequest() = default;

void ODBCConnectionSettingsRequest::AddOrUpdateConnectionSetting(const ovrin_wstring& in_key, const Variant& in_value)
{
    const VariantMap::iterator it = m_settings.find(in_key);
    if (m_settings.end() != it && !(it->second != in_value))
        return;
    const bool added = m_userInputKeys.insert(in_key).second;
    try
    {
        if (m_settings.end() == it)
            m_settings.emplace(in_key, in_value);
        else
            it->second = in_value;
    }
    catch (...)
    {
        if (added)
            m_userInputKeys.erase(in_key);
        throw;
    }
}

bool ODBCConnectionSettingsRequest::IsUserInputSetting(const ovrin_wstring& in_key) const
{
    return m_userInputKeys.end() != m_userInputKeys.find(in_key);
}

void ODBCConnectionSettingsRequest::RemoveConnectionSetting(const ovrin_wstring& in_key)
{
    m_settings.erase(in_key);
    m_userInputKeys.erase(in_key);
}
} // namespace ODBC
} // namespace Ovrin
