// The HTTP library's start and stop: its tables, the name tables built once per start, the libraries below it.
#include "kiv-c-common/error.h"
#include "kiv-c-common/unit/TestAllocator.h"
#include "kiv-c-http/http.h"
#include "kiv-c-io/io.h"

#include <gtest/gtest.h>

namespace http_library_start_test
{
TEST(KivHttpLibrary, StartingTwiceBuildsTheNameTablesOnce)
{
    TestAllocator allocator;
    kiv_http_library_init(allocator.get());
    size_t afterFirst = allocator.acquired.size();
    EXPECT_GT(afterFirst, 0u) << "the name tables are built with the start's allocator";
    EXPECT_EQ(kiv_http_str_to_method(kiv_byte_cursor_from_c_str("GET")), KIV_HTTP_METHOD_GET);
    kiv_http_library_init(allocator.get());
    EXPECT_EQ(allocator.acquired.size(), afterFirst) << "the second start builds nothing";
    EXPECT_STRNE(kiv_error_str(KIV_ERROR_HTTP_HEADER_NOT_FOUND), "Unknown Error Code");
    EXPECT_STRNE(kiv_error_str(KIV_IO_DNS_QUERY_FAILED), "Unknown Error Code") << "the I/O library started with it";
    EXPECT_STRNE(kiv_error_str(KIV_ERROR_ENUM_BEGIN_RANGE(3)), "Unknown Error Code") << "and compression";

    kiv_http_library_clean_up();
    EXPECT_EQ(allocator.outstanding, 0u) << "the stop frees the name tables";
    EXPECT_EQ(kiv_http_str_to_method(kiv_byte_cursor_from_c_str("GET")), KIV_HTTP_METHOD_UNKNOWN);
    const int codes[] = {KIV_ERROR_HTTP_HEADER_NOT_FOUND, KIV_IO_DNS_QUERY_FAILED, KIV_ERROR_ENUM_BEGIN_RANGE(3),
                         KIV_ERROR_OOM};
    for (int code : codes)
        EXPECT_STREQ(kiv_error_str(code), "Unknown Error Code") << code;
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_HTTP_GENERAL), "Unknown");
    kiv_http_library_clean_up(); // stopped already: nothing happens
}
} // namespace http_library_start_test
