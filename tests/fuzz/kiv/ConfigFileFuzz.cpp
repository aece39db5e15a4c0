// Fuzz target: any text through the shared config file parser, in the config-file and the credentials-file syntax.
// Parsing never fails as a whole; every profile it keeps is named after its key, carries the access key id its pairs
// give, and is linked only to the session its pairs name.
#include "kiv-sdk-core/config/ConfigFileProfileFSM.h"

#include <stdint.h>
#include <stdlib.h>

#include <sstream>
#include <string>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    for (bool useProfilePrefix : {true, false})
    {
        std::istringstream stream(text);
        Kiv::Config::ConfigFileProfileFSM parser(useProfilePrefix);
        parser.ParseStream(stream);
        for (const auto& [name, profile] : parser.GetProfiles())
        {
            check(!name.empty());
            check(profile.GetName() == name);
            const auto& pairs = profile.GetAllKeyValPairs();
            auto accessKey = pairs.find(Kiv::Config::ACCESS_KEY_ID_KEY);
            if (accessKey != pairs.end())
                check(profile.GetCredentials().GetKIVAccessKeyId() == accessKey->second);
            if (profile.IsSsoSessionSet())
                check(useProfilePrefix && profile.GetSsoSession().GetName() == profile.GetValue("sso_session"));
            for (char c : name)
                check(c != ' ' && c != '\t' && c != '[' && c != ']' && c != '#' && c != ';' && c != '=');
        }
    }
    return 0;
}
