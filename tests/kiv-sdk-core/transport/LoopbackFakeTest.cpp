// The C++ side of the loopback fakes: a fake starts inside the test's namespace, takes control commands, logs, and
// refuses what it does not know.
#include "cloud/LoopbackFake.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
TEST(KivLoopbackFake, StartsAnswersControlAndStops)
{
    CloudTest::LoopbackFake metadata("metadata");
    EXPECT_GT(metadata.Port(), 0);
    EXPECT_EQ(metadata.Url("/x"), "http://127.0.0.1:" + std::to_string(metadata.Port()) + "/x");
    EXPECT_TRUE(metadata.Requests().empty());
    metadata.Scenario("token-403");
    EXPECT_THROW(metadata.Scenario("no-such-scenario"), std::runtime_error);
    metadata.Script("/latest/api/token", "[{\"status\":500}]", "PUT");
    metadata.Reset();
    EXPECT_EQ(metadata.Connections(), 5); // one per control command, this one included

    CloudTest::LoopbackFake secure("transport", {.tls = true});
    EXPECT_EQ(secure.Url().rfind("https://127.0.0.1:", 0), 0u);
}

TEST(KivLoopbackFake, AnUnknownRoleIsAFailureToStart)
{
    EXPECT_THROW(CloudTest::LoopbackFake("no-such-role"), std::runtime_error);
}
} // namespace
