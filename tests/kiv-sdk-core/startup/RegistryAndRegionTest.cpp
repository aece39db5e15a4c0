// The component registry that shutdown uses to stop live clients, and the signer-region mapping.
#include "kiv-sdk-core/CapturingLogSystem.h"

#include "kiv-sdk-core/Region.h"
#include "kiv-sdk-core/utils/ComponentRegistry.h"

#include "kiv-endpoints/EndpointSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace registry_region_test
{
namespace Registry = Kiv::Utils::ComponentRegistry;

// Checks the component registry on its own, without InitAPI, and the mapping from a region to the
// one used for signing. The registry is process-wide, so the first test sets it up and shuts it
// down again, while the second starts by shutting it down to be sure that none exists. The region
// test shares no state with them and runs through a table of inputs and expected results.
struct FakeClient
{
    std::vector<int64_t> terminations;
    // Keeps each time-out instead of a mere count, so one comparison with {-1} proves both that
    // there was a single call and that it set no limit.
    static void Terminate(void* component, int64_t timeoutMs)
    {
        static_cast<FakeClient*>(component)->terminations.push_back(timeoutMs);
    }
};

TEST(KivComponentRegistry, TerminateAllCallsEveryClientOnceWithNoTimeOutAndEmptiesTheRegistry)
{
    FakeClient first, second, leaving, silent;
    Registry::InitComponentRegistry();
    Registry::RegisterComponent("first", &first, FakeClient::Terminate);
    Registry::RegisterComponent("second", &second, FakeClient::Terminate);
    Registry::RegisterComponent("leaving", &leaving, FakeClient::Terminate);
    // TerminateAllComponents has to pass over this entry; calling its null function would crash
    // the test.
    Registry::RegisterComponent("silent", &silent, nullptr); // an entry without a terminate function
    Registry::DeRegisterComponent(&leaving);
    Registry::TerminateAllComponents();
    EXPECT_EQ(first.terminations, std::vector<int64_t>{-1});
    EXPECT_EQ(second.terminations, std::vector<int64_t>{-1});
    EXPECT_TRUE(leaving.terminations.empty()) << "de-registered before";

    Registry::DeRegisterComponent(&first); // no longer registered: nothing happens
    Registry::TerminateAllComponents();    // the registry is empty now
    EXPECT_EQ(first.terminations.size(), 1u);
    EXPECT_EQ(second.terminations.size(), 1u);
    Registry::ShutdownComponentRegistry();
}

TEST(KivComponentRegistry, DeRegisteringWithoutARegistryOnlyLogs)
{
    CloudTest::ScopedCapturingLog log;
    FakeClient late;
    // Makes the precondition independent of the test order, and shows that shutting down is
    // harmless when there is no registry.
    Registry::ShutdownComponentRegistry();
    Registry::RegisterComponent("late", &late, FakeClient::Terminate); // no registry: not entered
    Registry::DeRegisterComponent(&late);
    EXPECT_EQ(log->LinesContaining("Attempt to de-register a component while registry is not initialized").size(), 1u);
    EXPECT_EQ(log->LinesContaining("outlived InitAPI(){...}ShutdownAPI() scope.").size(), 1u);
    Registry::TerminateAllComponents(); // no registry: nothing
    EXPECT_TRUE(late.terminations.empty());
}

TEST(KivSignerRegion, RegionsAndTheRegionTheyAreSignedFor)
{
    const std::string defaultRegion = Kiv::EndpointData::kDefaultRegion;
    struct Case
    {
        std::string region;
        std::string signer;
        const char* what;
    };
    // Pseudo regions have to be recognised before any prefix is cut: cutting alone would turn
    // "fips-kiv-global" into "kiv-global", not the default region. At most one cut is made, so
    // "fips-north-3-fips" loses its first five characters and keeps its ending.
    const Case cases[] = {
        {"kiv-global", defaultRegion, "the global pseudo region"},
        {"fips-kiv-global", defaultRegion, "its FIPS form, whole"},
        {"blobra-external-1", defaultRegion, "the object store's external pseudo region"},
        {"fips-north-3", "north-3", "a FIPS prefix is dropped"},
        {"north-3-fips", "north-3", "a FIPS suffix is dropped"},
        {"fips-north-3-fips", "north-3-fips", "with both, only the prefix goes"},
        {"fips-", "", "the prefix alone leaves nothing"},
        {"-fips", "", "the suffix alone leaves nothing"},
        {"fips", "fips", "shorter than five characters: unchanged"},
        {"", "", "empty: unchanged"},
        {"kiv-global-2", "kiv-global-2", "only whole texts are pseudo regions"},
        {"north-3", "north-3", "an ordinary region: unchanged"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kiv::Region::ComputeSignerRegion(c.region), c.signer) << c.what;
}
} // namespace registry_region_test
