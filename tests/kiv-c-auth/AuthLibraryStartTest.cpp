// The signing library's start and stop: once per flag, with the sdk-utilities, crypto and HTTP libraries below it.
#include "kiv-c-auth/auth.h"
#include "kiv-c-common/error.h"

#include <gtest/gtest.h>

namespace auth_library_start_test
{
TEST(KivAuthLibrary, StartsOnceWithItsLibrariesAndTheFirstStopTearsDown)
{
    EXPECT_EQ(kiv_auth_library_allocator(), nullptr);
    kiv_auth_library_init(nullptr); // the default allocator
    kiv_auth_library_init(kiv_default_allocator());
    EXPECT_EQ(kiv_auth_library_allocator(), kiv_default_allocator());
    const int codes[] = {KIV_AUTH_SIGNING_NO_CREDENTIALS, 15360, 7168, 2048, 1024};
    for (int code : codes)
        EXPECT_STRNE(kiv_error_str(code), "Unknown Error Code") << code;
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_AUTH_SIGNING), "AuthSigning");

    kiv_auth_library_clean_up();
    for (int code : codes)
        EXPECT_STREQ(kiv_error_str(code), "Unknown Error Code") << code;
    EXPECT_EQ(kiv_auth_library_allocator(), nullptr);
    kiv_auth_library_clean_up();
}
} // namespace auth_library_start_test
