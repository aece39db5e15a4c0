// The runtime API handle: the library starts and stops it drives, the allocator it installs and clears, and its
// default event-loop group and host resolver.
#include "kiv-crt/Api.h"
#include "kiv-crt/JsonObject.h"
#include "kiv-crt/io/EventLoopGroup.h"
#include "kiv-crt/io/HostResolver.h"

#include "ProcessThreads.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/unit/TestAllocator.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace api_handle_test
{
// Checks what a runtime handle changes in the process by reading global state before, during and
// after its life: the API allocator, the registered error and log names, the running threads and
// the shared JSON texts. Each handle lives in an inner block, because its destructor does the
// undoing that the checks after the block observe. Test allocators are declared outside that
// block, so they outlive the handle and can still be asked for their outstanding count.
size_t countRuntimeThreads()
{
    return OvrinTest::CountCloudRuntimeThreads();
}

TEST(KivApiHandle, StartsTheLibrariesInstallsItsAllocatorAndUndoesBoth)
{
    // This needs a process in which no handle has ended yet: afterwards the allocator reads as
    // null, as checked below, and not as the default one.
    EXPECT_EQ(Kiv::Crt::ApiAllocator(), kiv_default_allocator()) << "before any handle";
    TestAllocator allocator;
    {
        Kiv::Crt::ApiHandle handle(allocator.get());
        EXPECT_EQ(Kiv::Crt::ApiAllocator(), allocator.get());
        Kiv::Crt::Version version = handle.GetCrtVersion();
        EXPECT_EQ(version.major, 0);
        EXPECT_EQ(version.minor, 29);
        EXPECT_EQ(version.patch, 3);
        // Slots of the MQTT, I/O, HTTP, object-storage, signing, event-stream, sdk-utilities and crypto libraries.
        for (int code : {5120, 1024, 2048, 14336, 6144, 4096, 15360, 7168, 3072, 1})
            EXPECT_STRNE(kiv_error_str(code), "Unknown Error Code") << code;
    }
    EXPECT_EQ(Kiv::Crt::ApiAllocator(), nullptr) << "after the handle";
    // Repeats every code looked up while the handle lived and adds 1179 and 4107; all must fall
    // back to the unknown text once the handle is gone.
    for (int code : {5120, 1024, 1179, 2048, 14336, 6144, 4096, 4107, 15360, 7168, 3072, 1})
        EXPECT_STREQ(kiv_error_str(code), "Unknown Error Code") << code;
    EXPECT_STREQ(kiv_log_subject_name(1024), "Unknown");
    EXPECT_EQ(allocator.outstanding, 0u);
}

TEST(KivApiHandle, DefaultObjectsAreMadeOnceOnRequestAndGoneWithTheHandle)
{
    {
        Kiv::Crt::ApiHandle handle;
        EXPECT_EQ(countRuntimeThreads(), 0u) << "nothing runs before it is asked for";
        Kiv::Crt::Io::HostResolver* resolver = Kiv::Crt::ApiHandle::GetOrCreateStaticDefaultHostResolver();
        ASSERT_NE(resolver, nullptr);
        EXPECT_EQ(Kiv::Crt::ApiHandle::GetOrCreateStaticDefaultHostResolver(), resolver);
        Kiv::Crt::Io::EventLoopGroup* group = Kiv::Crt::ApiHandle::GetOrCreateStaticDefaultEventLoopGroup();
        ASSERT_NE(group, nullptr) << "the resolver's request made the group";
        EXPECT_EQ(Kiv::Crt::ApiHandle::GetOrCreateStaticDefaultEventLoopGroup(), group);
        EXPECT_EQ(resolver->GetConfig()->max_ttl, 8u);
        // Waits at most 500 times 10 ms, about 5 seconds, and stops as soon as one runtime thread
        // is counted. Counting right after the request could still give zero.
        for (int attempt = 0; attempt < 500 && countRuntimeThreads() == 0; ++attempt)
            usleep(10 * 1000); // each thread names itself once it runs
        EXPECT_GT(countRuntimeThreads(), 0u);
    }
    // There is no polling here, so a thread that outlived the destructor even briefly could fail
    // the check.
    EXPECT_EQ(countRuntimeThreads(), 0u) << "the destructor waited for every runtime thread";
}
} // namespace api_handle_test

// The JSON objects' two shared texts exist from the handle's start to its end, made with the handle's allocator.
TEST(KivApiHandle, TheJsonTextsLiveWithTheHandleOnItsAllocator)
{
    EXPECT_EQ(Kiv::Crt::JsonObject::ParseFailureText(), nullptr) << "before any handle";
    TestAllocator allocator;
    {
        Kiv::Crt::ApiHandle handle(allocator.get());
        // Asserted and not merely expected, because the texts are dereferenced below.
        ASSERT_NE(Kiv::Crt::JsonObject::ParseFailureText(), nullptr);
        ASSERT_NE(Kiv::Crt::JsonObject::EmptyText(), nullptr);
        EXPECT_EQ(*Kiv::Crt::JsonObject::ParseFailureText(), "Failed to parse JSON");
        EXPECT_TRUE(Kiv::Crt::JsonObject::EmptyText()->empty());
        EXPECT_EQ(Kiv::Crt::JsonObject::ParseFailureText()->get_allocator().m_allocator, allocator.get());
    }
    EXPECT_EQ(Kiv::Crt::JsonObject::ParseFailureText(), nullptr) << "after the handle";
    EXPECT_EQ(Kiv::Crt::JsonObject::EmptyText(), nullptr);
    // Zero shows that the two texts, which were made with this allocator, were released along with
    // everything else the handle took from it.
    EXPECT_EQ(allocator.outstanding, 0u);
}
