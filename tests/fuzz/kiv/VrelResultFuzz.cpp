// Fuzz target: any text as the token service's XML answer, read into the three role-assumption results and the
// caller-identity result. Reading never fails: whatever parses is read, the rest is left at its defaults, and a
// credentials field is only ever set from an element of that name.
#include "kiv-vrel/VrelServiceClientModel.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}

template <typename Result> Result Read(const Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument>& payload)
{
    Result result;
    result = payload;
    return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Kiv::NorviaWebServiceResult<Kiv::Utils::Xml::XmlDocument> payload(
        Kiv::Utils::Xml::XmlDocument::CreateFromXmlString(text), {});
    auto role = Read<Kiv::Vrel::Model::AssumeRoleResult>(payload);
    const auto& credentials = role.GetCredentials();
    check(credentials.AccessKeyIdHasBeenSet() || credentials.GetAccessKeyId().empty());
    check(credentials.ExpirationHasBeenSet() || credentials.GetExpiration().WasParseSuccessful());
    if (text.find("Credentials") == std::string::npos)
        check(!credentials.AccessKeyIdHasBeenSet() && !credentials.SessionTokenHasBeenSet());
    (void)Read<Kiv::Vrel::Model::AssumeRoleWithSAMLResult>(payload);
    (void)Read<Kiv::Vrel::Model::AssumeRoleWithWebIdentityResult>(payload);
    (void)Read<Kiv::Vrel::Model::GetCallerIdentityResult>(payload);
    return 0;
}
