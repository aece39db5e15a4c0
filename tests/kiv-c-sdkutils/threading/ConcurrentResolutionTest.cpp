// One rule engine resolving for several threads at once, each with its own request context: a resolution keeps its
// state to itself and only reads the engine, the rule set and the partitions.
#include "kiv-c-sdkutils/SdkutilsTestSupport.h"

#include <thread>

namespace
{
class ConcurrentResolution : public SdkutilsTest
{
};

TEST_F(ConcurrentResolution, ThreadsShareOneEngine)
{
    const std::string text = readTestFile("kiv-c-sdkutils/rulesets/test-ruleset.json");
    kiv_endpoints_ruleset* ruleset = kiv_endpoints_ruleset_new_from_string(alloc(), cursorOf(text));
    kiv_partitions_config* partitions = kiv_partitions_config_new_from_string(alloc(), cursorOf(kTestPartitions));
    ASSERT_NE(ruleset, nullptr);
    ASSERT_NE(partitions, nullptr);
    kiv_endpoints_rule_engine* engine = kiv_endpoints_rule_engine_new(alloc(), ruleset, partitions);
    // The engine goes on resolving after these two releases, so it relies on its own hold on the
    // rule set and the partitions, not on the test's references.
    kiv_endpoints_ruleset_release(ruleset);
    kiv_partitions_config_release(partitions);

    const std::vector<std::vector<Param>> work = {
        {str("Region", "kv-east-1")},
        {str("Region", "se-north-1"), flag("UseFIPS", true)},
        {str("Region", "kv-east-1"), list("Tags", {"a", "b"})},
        {str("Region", "kv-east-1"), str("ResourceName", "qox:kiv:svc:kv-east-1:123456789012:cluster:main")},
    };
    std::vector<kiv_endpoints_request_context*> contexts;
    // Filled by one thread before any other starts, so each worker compares against an undisturbed
    // result for its own context.
    std::vector<std::string> expected;
    for (const std::vector<Param>& params : work)
    {
        contexts.push_back(contextOf(params));
        kiv_endpoints_resolved_endpoint* resolved = nullptr;
        ASSERT_EQ(kiv_endpoints_rule_engine_resolve(engine, contexts.back(), &resolved), KIV_OP_SUCCESS);
        expected.push_back(describeResolved(resolved));
        kiv_endpoints_resolved_endpoint_release(resolved);
    }

    constexpr int kRounds = 200;
    // One counter per thread, sized before the threads start: no two threads write the same
    // element and the vector never reallocates under them, so no lock is needed.
    std::vector<int> mismatches(work.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < work.size(); ++t)
    {
        // t is captured by value because the loop changes it while earlier threads still run;
        // everything else is shared by reference and has to outlive the joins.
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    kiv_endpoints_resolved_endpoint* resolved = nullptr;
                    // A failed resolve short-circuits, so a result is described only after
                    // success, and a round counts at most one mismatch.
                    if (kiv_endpoints_rule_engine_resolve(engine, contexts[t], &resolved) != KIV_OP_SUCCESS ||
                        describeResolved(resolved) != expected[t])
                        ++mismatches[t];
                    kiv_endpoints_resolved_endpoint_release(resolved);
                }
            });
    }
    // The counters are read, and the contexts and the engine released, only after these joins,
    // when no worker can still touch them.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < work.size(); ++t)
        EXPECT_EQ(mismatches[t], 0) << expected[t];

    for (kiv_endpoints_request_context* context : contexts)
        kiv_endpoints_request_context_release(context);
    kiv_endpoints_rule_engine_release(engine);
}
} // namespace
