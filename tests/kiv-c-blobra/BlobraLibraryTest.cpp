// The object-storage library's start and stop (with the signing library's), its error and operation tables and the
// platform-information loader.
#include "kiv-c-auth/auth.h"
#include "kiv-c-blobra/blobra.h"
#include "kiv-c-blobra/platform_info.h"
#include "kiv-c-common/common.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/unit/TestAllocator.h"

#include <gtest/gtest.h>

#include <string>

namespace blobra_library_test
{
TEST(KivBlobraLibrary, StartingTwiceStartsTheSigningLibraryOnceAndTheStopForgetsEveryCode)
{
    TestAllocator allocator;
    kiv_blobra_library_init(allocator.get());
    // The number of allocations made so far is the yardstick for the second start: if that one
    // registered or built anything through this allocator, the count would grow.
    size_t afterFirst = allocator.acquired.size();
    EXPECT_EQ(kiv_auth_library_allocator(), allocator.get()) << "the signing library runs with the start's allocator";
    kiv_blobra_library_init(allocator.get());
    EXPECT_EQ(allocator.acquired.size(), afterFirst) << "the second start builds nothing";

    struct Range
    {
        int first, last;
        const char* library;
    };
    // Both ends are inclusive, so 14336 to 14369 covers 34 codes. The other ranges belong to
    // libraries that this one start has to bring up as well. A code added to or removed from a
    // table means changing its range here.
    const Range ranges[] = {{14336, 14369, "object storage"},
                            {6144, 6175, "signing"},
                            {2048, 2094, "HTTP"},
                            {15360, 15372, "sdk utilities"},
                            {1024, 1179, "I/O"}};
    for (const Range& range : ranges)
    {
        for (int code = range.first; code <= range.last; ++code)
            EXPECT_STRNE(kiv_error_str(code), "Unknown Error Code") << range.library << " " << code;
    }
    EXPECT_STREQ(kiv_error_str(14336), "An object-storage library operation failed.");
    // The debug text is put together from the library name, the symbol of the code and the same
    // message that the plain lookup returns.
    EXPECT_STREQ(kiv_error_debug_str(14369),
                 "kiv-c-blobra: KIV_BLOBRA_ERROR_UNNAMED_14369, An object-storage library operation failed.");
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_BLOBRA_GENERAL), "BlobraGeneral");

    // One stop undoes both starts: starts are not counted, so the first stop already takes the
    // tables down for all users.
    kiv_blobra_library_clean_up();
    for (const Range& range : ranges)
    {
        // The same codes must now be unknown. A table left registered after its memory was freed
        // would leave lookups reading released memory.
        for (int code = range.first; code <= range.last; ++code)
            EXPECT_STREQ(kiv_error_str(code), "Unknown Error Code") << range.library << " " << code;
    }
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_BLOBRA_GENERAL), "Unknown");
    EXPECT_EQ(kiv_auth_library_allocator(), nullptr);
    // This can be checked only after the stop, when whatever the two starts took from the
    // allocator must have been given back.
    EXPECT_EQ(allocator.outstanding, 0u) << "tables, loader and signing tables are freed";
    kiv_blobra_library_clean_up(); // stopped already: nothing happens
}

TEST(KivBlobraLibrary, OperationNamesMapToTheirRequestTypesIgnoringCase)
{
    struct Case
    {
        const char* name;
        int type;
    };
    // The numbers are written out and not taken from the enumeration, so renumbering it makes the
    // test fail.
    const Case cases[] = {
        {"HeadObject", 1},
        {"GetObject", 2},
        {"ListParts", 3},
        {"CreateMultipartUpload", 4},
        {"UploadPart", 5},
        {"AbortMultipartUpload", 6},
        {"CompleteMultipartUpload", 7},
        {"UploadPartCopy", 8},
        {"CopyObject", 9},
        {"PutObject", 10},
        {"CreateSession", 11},
        {"putobject", 10},   // case is ignored
        {"DeleteObject", 0}, // not in the table
        {"", 0},             // empty name
    };
    // The name is a valid one, so the unknown answer here comes from the library being stopped and
    // not from the lookup missing. This has to run before the start below.
    EXPECT_EQ(kiv_blobra_request_type_from_operation_name(kiv_byte_cursor_from_c_str("GetObject")),
              KIV_BLOBRA_REQUEST_TYPE_UNKNOWN)
        << "stopped: no table";
    kiv_blobra_library_init(nullptr); // the default allocator
    for (const Case& c : cases)
        EXPECT_EQ(kiv_blobra_request_type_from_operation_name(kiv_byte_cursor_from_c_str(c.name)), c.type) << c.name;
    kiv_blobra_library_clean_up();
}

TEST(KivBlobraPlatformInfo, TheLoaderHoldsItsEightEntriesByNameIgnoringCase)
{
    // Only the common library is started: the loader is created directly and does not need the
    // object-storage library to be running.
    kiv_common_library_init(kiv_default_allocator());
    kiv_blobra_platform_info_loader* loader = kiv_blobra_platform_info_loader_new(kiv_default_allocator());
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(kiv_blobra_platform_info_count(loader), 8u);
    for (int i = 1; i <= 8; ++i)
    {
        // The names are built in upper case, while the miss below is spelled in lower case;
        // "PLATFORM-ENTRY-1" is found only if case is ignored. The string is a local because the
        // cursor passed to the lookup points into it.
        std::string name = "PLATFORM-ENTRY-" + std::to_string(i);
        const kiv_blobra_platform_info* info =
            kiv_blobra_platform_info_find(loader, kiv_byte_cursor_from_c_str(name.c_str()));
        ASSERT_NE(info, nullptr) << name;
        // Comparing doubles with "==" is exact here, since 100 and 400 have exact binary
        // representations.
        EXPECT_TRUE(info->max_throughput_gbps == 100.0 || info->max_throughput_gbps == 400.0) << name;
    }
    EXPECT_EQ(kiv_blobra_platform_info_find(loader, kiv_byte_cursor_from_c_str("platform-entry-9")), nullptr);
    // Release returns null, so a caller can assign the result back to its pointer; null itself is
    // accepted too. The loader is released before the common library stops.
    EXPECT_EQ(kiv_blobra_platform_info_loader_release(loader), nullptr);
    EXPECT_EQ(kiv_blobra_platform_info_loader_release(nullptr), nullptr);
    kiv_common_library_clean_up();
}
} // namespace blobra_library_test
