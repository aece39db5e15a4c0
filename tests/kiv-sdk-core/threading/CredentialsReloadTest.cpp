// The providers' refresh pattern under contention: many readers find the provider stale together, one of them
// reloads, and every reader gets the reloaded credentials.
#include "kiv-sdk-core/auth/ProfileConfigFileKIVCredentialsProvider.h"

#include "kiv-sdk-core/PrivateHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Counts its reloads.
class CountingProfileProvider : public Kiv::Auth::ProfileConfigFileKIVCredentialsProvider
{
public:
    using ProfileConfigFileKIVCredentialsProvider::ProfileConfigFileKIVCredentialsProvider;
    // Atomic because Reload runs on whichever reader thread finds the provider stale; a plain
    // counter could lose the very second reload the test looks for.
    std::atomic<int> reloads{0};

protected:
    // Counts and then does the real reload, as the readers need the credentials from the file.
    void Reload() override
    {
        ++reloads;
        ProfileConfigFileKIVCredentialsProvider::Reload();
    }
};

TEST(KivCredentialsRefresh, ManyReadersOneReload)
{
    CloudTest::PrivateHome home;
    home.Write(".kiv/credentials", "[default]\nkiv_access_key_id = AK\nkiv_secret_access_key = SK\n");
    CountingProfileProvider provider("default", 600000);
    std::atomic<bool> go{false};
    std::atomic<int> matching{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 8; ++i)
        readers.emplace_back(
            [&]
            {
                // Holds the early threads back until all eight exist, so that they meet the stale
                // provider together.
                while (!go.load())
                    std::this_thread::yield();
                for (int call = 0; call < 50; ++call)
                    if (provider.GetKIVCredentials() == Kiv::Auth::KIVCredentials("AK", "SK", ""))
                        ++matching;
            });
    go = true;
    for (std::thread& reader : readers)
        reader.join();
    // Had each reader reloaded for itself, this would be up to 8. The 400 matches show that no
    // reader got empty credentials while another was reloading.
    EXPECT_EQ(provider.reloads.load(), 1);
    EXPECT_EQ(matching.load(), 8 * 50);
}
} // namespace
