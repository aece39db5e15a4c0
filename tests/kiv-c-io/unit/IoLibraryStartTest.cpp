// The I/O library's start and stop: a flag, not a count, over the common and crypto libraries' own starts.
#include "kiv-c-cal/cal.h"
#include "kiv-c-common/error.h"
#include "kiv-c-io/io.h"

#include <gtest/gtest.h>

namespace io_library_start_test
{
TEST(KivIoLibrary, StartingTwiceRegistersOnceAndTheFirstStopTearsDown)
{
    kiv_io_library_clean_up(); // never started: nothing happens
    EXPECT_STREQ(kiv_error_str(KIV_IO_DNS_QUERY_FAILED), "Unknown Error Code");

    kiv_io_library_init(kiv_default_allocator());
    kiv_io_library_init(kiv_default_allocator());
    EXPECT_STREQ(kiv_error_str(KIV_IO_DNS_QUERY_FAILED), "A query to dns failed to resolve.");
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_IO_DNS), "dns");
    EXPECT_STRNE(kiv_error_str(KIV_ERROR_OOM), "Unknown Error Code") << "the common library started with it";
    EXPECT_STRNE(kiv_error_str(KIV_ERROR_ENUM_BEGIN_RANGE(7)), "Unknown Error Code") << "and the crypto library";

    kiv_io_library_clean_up(); // one stop after two starts
    const int codes[] = {1024, KIV_IO_DNS_QUERY_FAILED, 1179, KIV_ERROR_OOM, KIV_ERROR_ENUM_BEGIN_RANGE(7)};
    for (int code : codes)
        EXPECT_STREQ(kiv_error_str(code), "Unknown Error Code") << code;
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_IO_DNS), "Unknown");

    kiv_io_library_init(kiv_default_allocator()); // a start after the stop registers again
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_IO_EVENT_LOOP), "event-loop");
    kiv_io_library_clean_up();
}
} // namespace io_library_start_test
