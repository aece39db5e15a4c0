// The MQTT library's start and stop: it starts the I/O and HTTP libraries, and its stop leaves every code of the
// libraries it started unknown.
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-mqtt/mqtt.h"

#include <gtest/gtest.h>

namespace mqtt_library_start_test
{
TEST(KivMqttLibrary, AfterTheStopEveryIoHttpAndMqttCodeIsUnknown)
{
    struct Range
    {
        int first, last;
        const char* library;
    };
    const Range ranges[] = {{1024, 1179, "I/O"}, {2048, 2094, "HTTP"}, {5120, 5176, "MQTT"}};
    kiv_mqtt_library_init(kiv_default_allocator());
    kiv_mqtt_library_init(kiv_default_allocator());
    for (const Range& range : ranges)
    {
        for (int code = range.first; code <= range.last; ++code)
            EXPECT_STRNE(kiv_error_str(code), "Unknown Error Code") << range.library << " " << code;
    }
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_MQTT_GENERAL), "mqtt");

    kiv_mqtt_library_clean_up();
    for (const Range& range : ranges)
    {
        for (int code = range.first; code <= range.last; ++code)
            EXPECT_STREQ(kiv_error_str(code), "Unknown Error Code") << range.library << " " << code;
    }
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_OOM), "Unknown Error Code") << "the common library stopped too";
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_MQTT_GENERAL), "Unknown");
    EXPECT_STREQ(kiv_log_subject_name(1024), "Unknown");
}
} // namespace mqtt_library_start_test
