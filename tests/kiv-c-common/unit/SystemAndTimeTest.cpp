// Date-time values and their texts, device randomness, clocks, processor information and the system environment.
#include "CursorText.h"

#include "kiv-c-common/clock.h"
#include "kiv-c-common/date_time.h"
#include "kiv-c-common/device_random.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/system_environment.h"
#include "kiv-c-common/system_info.h"

#include <locale.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string printed(uint64_t millis, kiv_date_format format, bool shortForm)
{
    kiv_date_time dt;
    kiv_date_time_init_epoch_millis(&dt, millis);
    char storage[64];
    kiv_byte_buf out = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    int result = shortForm ? kiv_date_time_to_utc_time_short_str(&dt, format, &out)
                           : kiv_date_time_to_utc_time_str(&dt, format, &out);
    EXPECT_EQ(result, KIV_OP_SUCCESS);
    EXPECT_EQ(storage[out.len], '\0'); // the terminator follows, outside the length
    return textOf(out);
}

TEST(RuntimeDateTime, MillisecondsSplitAndJoin)
{
    kiv_date_time dt;
    kiv_date_time_init_epoch_millis(&dt, 1500);
    EXPECT_EQ(dt.seconds, 1);
    EXPECT_EQ(dt.milliseconds, 500);
    EXPECT_EQ(kiv_date_time_as_millis(&dt), 1500u);
    EXPECT_EQ(dt.gmt_time.tm_sec, 1);
    EXPECT_EQ(dt.gmt_time.tm_year, 70);

    kiv_date_time_init_now(&dt);
    uint64_t nowNs = 0;
    ASSERT_EQ(kiv_sys_clock_get_ticks(&nowNs), KIV_OP_SUCCESS);
    uint64_t millis = kiv_date_time_as_millis(&dt);
    EXPECT_LE(millis, nowNs / 1000000);
    EXPECT_GT(millis + 60000, nowNs / 1000000);
}

TEST(RuntimeDateTime, TextFormsOfTheEpoch)
{
    struct Case
    {
        kiv_date_format format;
        bool shortForm;
        const char* text;
    } cases[] = {
        {KIV_DATE_FORMAT_RFC822, false, "Thu, 01 Jan 1970 00:00:00 GMT"}, // RFC 822
        {KIV_DATE_FORMAT_ISO_8601, false, "1970-01-01T00:00:00Z"},        // ISO 8601
        {KIV_DATE_FORMAT_ISO_8601_BASIC, false, "19700101T000000Z"},      // ISO 8601 basic
        {KIV_DATE_FORMAT_RFC822, true, "Thu, 01 Jan 1970"},               // short forms
        {KIV_DATE_FORMAT_ISO_8601, true, "1970-01-01"},
        {KIV_DATE_FORMAT_ISO_8601_BASIC, true, "19700101"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printed(999, c.format, c.shortForm), c.text) << c.text; // milliseconds are never printed
}

TEST(RuntimeDateTime, NamesStayEnglishUnderAnotherLocale)
{
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/install-deps.sh generates de_DE.UTF-8";
    EXPECT_EQ(printed(0, KIV_DATE_FORMAT_RFC822, false), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(printed(86400000ULL * 31, KIV_DATE_FORMAT_RFC822, true), "Sun, 01 Feb 1970");
    setlocale(LC_ALL, "C");
}

TEST(RuntimeDateTime, OutputMustHoldTextAndTerminator)
{
    kiv_date_time dt;
    kiv_date_time_init_epoch_millis(&dt, 0);
    char storage[20];
    kiv_byte_buf out = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    out.len = 4; // 16 bytes free: the 16 characters fit, their terminator does not
    kiv_reset_error();
    EXPECT_EQ(kiv_date_time_to_utc_time_str(&dt, KIV_DATE_FORMAT_ISO_8601_BASIC, &out), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_SHORT_BUFFER);
    EXPECT_EQ(out.len, 4u);
    out.len = 3; // 17 free
    ASSERT_EQ(kiv_date_time_to_utc_time_str(&dt, KIV_DATE_FORMAT_ISO_8601_BASIC, &out), KIV_OP_SUCCESS);
    EXPECT_EQ(out.len, 19u);
    EXPECT_EQ(kiv_date_time_to_utc_time_str(&dt, static_cast<kiv_date_format>(3), &out), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
}

TEST(RuntimeDeviceRandom, FillsExactlyTheFreeSpace)
{
    uint32_t a = 0, b = 0;
    ASSERT_EQ(kiv_device_random_u32(&a), KIV_OP_SUCCESS);
    ASSERT_EQ(kiv_device_random_u32(&b), KIV_OP_SUCCESS);
    EXPECT_NE(a, b); // equal with probability 2^-32

    uint8_t storage[8] = {};
    kiv_byte_buf full = kiv_byte_buf_from_array(storage, sizeof(storage));
    EXPECT_EQ(kiv_device_random_buffer_append(&full, 0), KIV_OP_SUCCESS);
    kiv_reset_error();
    EXPECT_EQ(kiv_device_random_buffer_append(&full, 1), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_SHORT_BUFFER);

    uint8_t guarded[40] = {};
    kiv_byte_buf window = kiv_byte_buf_from_empty_array(guarded, 32);
    window.len = 8;
    ASSERT_EQ(kiv_device_random_buffer(&window), KIV_OP_SUCCESS);
    EXPECT_EQ(window.len, 32u);
    for (int i = 32; i < 40; ++i)
        EXPECT_EQ(guarded[i], 0) << i; // nothing past the capacity
}

TEST(RuntimeClocks, MonotonicAndWallClock)
{
    uint64_t first = 0, second = 0, wall = 0;
    ASSERT_EQ(kiv_high_res_clock_get_ticks(&first), KIV_OP_SUCCESS);
    ASSERT_EQ(kiv_high_res_clock_get_ticks(&second), KIV_OP_SUCCESS);
    EXPECT_LE(first, second);
    ASSERT_EQ(kiv_sys_clock_get_ticks(&wall), KIV_OP_SUCCESS);
    uint64_t seconds = static_cast<uint64_t>(time(nullptr));
    EXPECT_LE(wall / KIV_NS_PER_SEC, seconds);
    EXPECT_GE(wall / KIV_NS_PER_SEC + 2, seconds);
}

TEST(RuntimeSystemInfo, ProcessorsAndTheirGroup)
{
    EXPECT_EQ(kiv_system_info_processor_count(), static_cast<size_t>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_EQ(kiv_get_cpu_group_count(), 1);
    EXPECT_EQ(kiv_get_cpu_count_for_group(5), kiv_system_info_processor_count());
    EXPECT_EQ(kiv_get_platform_build_os(), 1);

    kiv_cpu_info ids[8];
    kiv_get_cpu_ids_for_group(0, ids, 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(ids[i].cpu_id, i);
        EXPECT_EQ(ids[i].suspected_hyper_thread, i >= 4) << i; // the upper half
    }
    kiv_cpu_info one = {-1, true};
    kiv_get_cpu_ids_for_group(0, &one, 1);
    EXPECT_EQ(one.cpu_id, 0);
    EXPECT_FALSE(one.suspected_hyper_thread);
    kiv_cpu_info untouched = {-1, true};
    kiv_get_cpu_ids_for_group(0, &untouched, 0);
    EXPECT_EQ(untouched.cpu_id, -1);

    struct tm utc;
    kiv_gmtime(86400, &utc);
    EXPECT_EQ(utc.tm_mday, 2);
}

TEST(RuntimeSystemEnvironment, LoadsCountsAndReleasesAtZero)
{
    kiv_system_environment* env = kiv_system_environment_load(kiv_default_allocator());
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->cpu_count, kiv_system_info_processor_count());
    EXPECT_EQ(env->cpu_group_count, 1u);
    EXPECT_EQ(env->os, KIV_PLATFORM_OS_MAC);
    EXPECT_EQ(env->virtualization_vendor.len, 0u);
    kiv_ref_count_acquire(&env->ref_count);
    EXPECT_EQ(kiv_system_environment_release(env), nullptr);
    kiv_system_environment_release(env); // the last reference frees it (ASan checks)
}
} // namespace
