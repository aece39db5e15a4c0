// The identity layer's product probe: the layer linked into a library of its own, which the tests copy into a folder
// and load in a fresh process through the product probes' runner. Each argument is one question, answered on one
// "name=value" line:
//   disable-external-plugin   the switch of the product file "probe.did" beside the library (0 or 1)
//   default-ca-file           the default CA file
//   get=<url>                 a GET without a configured CA file: "status=<code>" or "error=<the error's text>"
//   plugin=<name>             the plug-in the factory makes for the plug-in name (none set when empty):
//                             "plugin=external", "plugin=<its type>" or "error=<the error's text>"
#include "DriverKelmSupport/Core/KelmConfiguration.h"
#include "DriverKelmSupport/Core/KelmFactory.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Http/KelmCurlHttpClient.h"
#include "DriverKelmSupport/Plugin/KelmExternalCredentialsProvider.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/ErrorException.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>

using namespace Ovrin;
using namespace Ovrin::DriverKelmSupport;
using Support::ovrin_wstring;

namespace
{
void Print(const char* in_name, const std::string& in_value)
{
    std::printf("%s=%s\n", in_name, in_value.c_str());
}

void Get(const std::string& in_url)
{
    try
    {
        HttpClientConfig config;
        config.m_timeout = 10000;
        KelmCurlHttpClient client(config);
        const HttpResponse response = client.MakeHttpRequest(in_url, Kiv::Http::HttpMethod::HTTP_GET, {}, "");
        Print("status", std::to_string(response.m_responseCode));
    }
    catch (const Support::ErrorException& e)
    {
        Print("error", e.GetMessageParams().empty() ? std::string() : e.GetMessageParams()[0].GetAsUTF8());
    }
}

void Plugin(const std::string& in_name)
{
    try
    {
        KelmConfiguration config(KelmCredentials("", "", ""));
        if (!in_name.empty())
            config.SetPluginName(in_name);
        const auto plugin = KelmFactory::CreatePluginCredentialsProvider(nullptr, config);
        const KelmPluginCredentialsProvider& made = *plugin;
        Print("plugin", nullptr != dynamic_cast<const KelmExternalCredentialsProvider*>(&made)
                            ? std::string("external")
                            : std::string(typeid(made).name()));
    }
    catch (const Support::ErrorException& e)
    {
        Print("error", e.GetMessageParams().empty() ? std::string() : e.GetMessageParams()[0].GetAsUTF8());
    }
}
} // namespace

extern "C" __attribute__((visibility("default"))) int ovrin_product_probe(int argc, char** argv)
{
    DriverSupport::DSProductHelper::SetProductInfo(ovrin_wstring(L"probe.did"), ovrin_wstring(L"Probe"),
                                                   ovrin_wstring(L"1.0"), "Probe", nullptr, nullptr,
                                                   ovrin_wstring(L"Probe"));
    for (int i = 0; i < argc; ++i)
    {
        if (0 == std::strcmp(argv[i], "disable-external-plugin"))
            Print("disable_external_plugin", KelmUtils::GetDisableExternalPlugin() ? "1" : "0");
        else if (0 == std::strcmp(argv[i], "default-ca-file"))
            Print("default_ca_file", KelmUtils::GetDefaultCaFile().GetAsUTF8());
        else if (0 == std::strncmp(argv[i], "get=", 4))
            Get(argv[i] + 4);
        else if (0 == std::strncmp(argv[i], "plugin=", 7))
            Plugin(argv[i] + 7);
    }
    return 0;
}
