// Start-up and clean-up of the common library: registration, idempotence, the wait for managed threads, and cJSON's
// hooks given back to the host process.
#include "../unit/TestAllocator.h"

#include "kiv-c-common/common.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/json.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/thread.h"

#include <cjson/cJSON.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace
{
TEST(RuntimeCommonLibrary, StartsOnceAndTheFirstCleanUpTearsDown)
{
    kiv_common_library_clean_up(); // without a start-up: nothing happens
    EXPECT_STREQ(kiv_error_str(1), "Unknown Error Code");

    kiv_common_library_init(kiv_default_allocator());
    kiv_common_library_init(kiv_default_allocator()); // a second start-up does nothing
    EXPECT_STREQ(kiv_error_str(1), "Out of memory.");
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_COMMON_TASK_SCHEDULER), "task-scheduler");
    kiv_common_library_clean_up(); // no count: the first clean-up stops the library
    EXPECT_STREQ(kiv_error_str(1), "Unknown Error Code");
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_COMMON_TASK_SCHEDULER), "Unknown");

    kiv_common_library_init(kiv_default_allocator()); // start-up after clean-up registers again
    EXPECT_STREQ(kiv_error_str(1), "Out of memory.");
    kiv_common_library_clean_up();
}

struct LateThread
{
    std::atomic<bool> cleanUpStarted{false};
    std::string textSeen;
};

void readErrorTextLate(void* arg)
{
    auto* state = static_cast<LateThread*>(arg);
    while (!state->cleanUpStarted.load())
        usleep(1000);
    usleep(50 * 1000); // well inside the clean-up's wait
    state->textSeen = kiv_error_str(KIV_ERROR_OOM);
}

TEST(RuntimeCommonLibrary, CleanUpWaitsForManagedThreadsBeforeUnregistering)
{
    kiv_common_library_init(kiv_default_allocator());
    LateThread state;
    kiv_thread thread;
    kiv_thread_init(&thread, kiv_default_allocator());
    kiv_thread_options options = *kiv_default_thread_options();
    options.join_strategy = KIV_TJS_MANAGED;
    ASSERT_EQ(kiv_thread_launch(&thread, readErrorTextLate, &state, &options), KIV_OP_SUCCESS);
    state.cleanUpStarted.store(true);
    kiv_common_library_clean_up();
    EXPECT_EQ(state.textSeen, "Out of memory."); // the table was still registered while the thread ran
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_OOM), "Unknown Error Code");
}

TEST(RuntimeCommonLibrary, AfterCleanUpCjsonAllocatesThroughMallocAgain)
{
    TestAllocator allocator;
    kiv_common_library_init(allocator.get());
    kiv_json_value* value = kiv_json_value_new_from_string(allocator.get(), kiv_byte_cursor_from_c_str("{\"a\":1}"));
    ASSERT_NE(value, nullptr);
    kiv_json_value_destroy(value);
    size_t acquired = allocator.acquired.size();
    EXPECT_GT(acquired, 0u);
    kiv_common_library_clean_up();

    cJSON* outside = cJSON_Parse("[\"outside the runtime\"]");
    ASSERT_NE(outside, nullptr);
    cJSON_Delete(outside);
    EXPECT_EQ(allocator.acquired.size(), acquired);
    EXPECT_EQ(allocator.outstanding, 0u);
}
} // namespace
