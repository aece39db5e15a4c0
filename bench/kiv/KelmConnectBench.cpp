// What the instance-metadata service costs a cloud-identity login outside the cloud: one static-keys login (the
// client's start of the cloud SDK, its configurations, GetClusterCredentials from the warehouse fake over plain HTTP,
// the SDK's stop) with the metadata endpoint pointed at a loopback fake that never answers: with Region and no region
// in the environment, with Region and KIV_DEFAULT_REGION set, and with nothing that names a region (no Region, a
// short server name, no region in the environment). Prints milliseconds per login and the metadata requests made.
// Run: tests/cloud/run-offline build/bench/bench/bench_kelm_connect (after scripts/build.sh bench).
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Kelm/VUDKelmClient.h"

#include "cloud/LoopbackFake.h"
#include "kiv-sdk-core/Kiv.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr char kKeyId[] = "AKIDBENCHKELM";
constexpr char kSecret[] = "bench-kelm-secret";
constexpr int kLogins = 3;

/// kLogins logins; the milliseconds of one on average.
double Logins(const Ovrin::PostgreSQLODBC::VUDSettings& in_settings)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLogins; ++i)
    {
        Ovrin::PostgreSQLODBC::VUDKelmClient client(in_settings, nullptr);
        client.Connect();
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kLogins;
}
} // namespace

int main()
{
    CloudTest::LoopbackFake warehouse{"zelvane", CloudTest::LoopbackFake::Options{.lifetimeSeconds = 600}};
    warehouse.Control(std::string("{\"command\":\"keys\",\"keys\":{\"") + kKeyId + "\":\"" + kSecret + "\"}}");
    // Every metadata request is held far longer than the SDK's metadata client waits.
    CloudTest::LoopbackFake metadata{"transport", CloudTest::LoopbackFake::Options{.lifetimeSeconds = 600}};
    for (const char* path : {"/latest/api/token", "/latest/meta-data/placement/availability-zone"})
        metadata.Script(path, "[{\"status\": 200, \"delay\": 60, \"repeat\": 1000}]");
    setenv("KIV_HOSTIX_METADATA_SERVICE_ENDPOINT", metadata.Url().c_str(), 1);
    unsetenv("KIV_HOSTIX_METADATA_DISABLED");

    Ovrin::PostgreSQLODBC::VUDSettings settings;
    settings.m_kelmAuthentication = true;
    settings.m_sslMode = "verify-full";
    settings.m_accessKeyId = kKeyId;
    settings.m_secretAccessKey = kSecret;
    settings.m_endpointUrl = Ovrin::Support::ovrin_wstring::CreateFromUTF8(warehouse.Url());
    settings.m_region = "kv-central-1";
    settings.m_clusterId = "zelvane-test";
    settings.m_server = "cluster.example";
    settings.m_database = "dev";
    settings.m_dbUser = "bench";
    settings.m_duration = 900;

    struct Mode
    {
        const char* name;
        const char* region;    // KIV_DEFAULT_REGION, or none
        const char* regionKey; // the Region key, or none
    };
    for (const Mode& mode : {Mode{"Region, none in the environment", nullptr, "kv-central-1"},
                             Mode{"Region, KIV_DEFAULT_REGION set", "kv-central-1", "kv-central-1"},
                             Mode{"nothing names a region", nullptr, nullptr}})
    {
        settings.m_region = mode.regionKey ? mode.regionKey : "";
        if (mode.region)
            setenv("KIV_DEFAULT_REGION", mode.region, 1);
        else
            unsetenv("KIV_DEFAULT_REGION");
        metadata.Reset();
        for (const char* path : {"/latest/api/token", "/latest/meta-data/placement/availability-zone"})
            metadata.Script(path, "[{\"status\": 200, \"delay\": 60, \"repeat\": 1000}]");
        const double milliseconds = Logins(settings);
        // The fake's log is read through the SDK's JSON reader, which needs the SDK running.
        Kiv::SDKOptions options;
        Kiv::InitAPI(options);
        const std::size_t requests = metadata.Requests().size();
        Kiv::ShutdownAPI(options);
        std::printf("%-32s %9.1f ms per login, %zu metadata requests in %d logins\n", mode.name, milliseconds, requests,
                    kLogins);
    }
    return 0;
}
