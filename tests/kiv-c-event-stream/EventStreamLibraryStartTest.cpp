// The event-stream library's start and stop: both of its lists registered and given back, the I/O library with them.
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-event-stream/event_stream.h"

#include <gtest/gtest.h>

namespace event_stream_library_start_test
{
TEST(KivEventStreamLibrary, TheStopUnregistersBothListsAndStopsTheIoLibrary)
{
    kiv_event_stream_library_init(kiv_default_allocator());
    kiv_event_stream_library_init(kiv_default_allocator());
    EXPECT_STRNE(kiv_error_str(4096), "Unknown Error Code");
    EXPECT_STRNE(kiv_error_str(1058), "Unknown Error Code");
    EXPECT_STRNE(kiv_log_subject_name(KIV_LS_EVENT_STREAM_GENERAL), "Unknown");

    kiv_event_stream_library_clean_up();
    for (int code : {4096, 4107, 1058})
        EXPECT_STREQ(kiv_error_str(code), "Unknown Error Code") << code;
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_EVENT_STREAM_GENERAL), "Unknown");
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_EVENT_STREAM_RPC_CLIENT), "Unknown");
}
} // namespace event_stream_library_start_test
