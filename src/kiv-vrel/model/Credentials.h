// Temporary credentials: access key id, secret access key, session token and expiration.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

#include <string>
#include <tuple>

namespace Kiv
{
namespace Vrel
{
namespace Model
{
class Credentials
{
public:
    Credentials() = default;
    /// Fills the fields from the element's children; a null node changes nothing.
    Credentials& operator=(const Utils::Xml::XmlNode& node)
    {
        Utils::Xml::XmlRecord::ReadRecord(node, *this);
        return *this;
    }

    const std::string& GetAccessKeyId() const { return m_AccessKeyId.Get(); }
    bool AccessKeyIdHasBeenSet() const { return m_AccessKeyId.IsSet(); }
    const std::string& GetSecretAccessKey() const { return m_SecretAccessKey.Get(); }
    bool SecretAccessKeyHasBeenSet() const { return m_SecretAccessKey.IsSet(); }
    const std::string& GetSessionToken() const { return m_SessionToken.Get(); }
    bool SessionTokenHasBeenSet() const { return m_SessionToken.IsSet(); }
    const Utils::DateTime& GetExpiration() const { return m_Expiration.Get(); }
    bool ExpirationHasBeenSet() const { return m_Expiration.IsSet(); }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("AccessKeyId", &Credentials::m_AccessKeyId),
                               Utils::Xml::Element("SecretAccessKey", &Credentials::m_SecretAccessKey),
                               Utils::Xml::Element("SessionToken", &Credentials::m_SessionToken),
                               Utils::Xml::Element("Expiration", &Credentials::m_Expiration));
    }

private:
    Utils::FlaggedValue<std::string> m_AccessKeyId;
    Utils::FlaggedValue<std::string> m_SecretAccessKey;
    Utils::FlaggedValue<std::string> m_SessionToken;
    Utils::FlaggedValue<Utils::DateTime> m_Expiration;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
