// The MQTT library's error and log-subject tables.
#include "kiv-c-mqtt/mqtt.h"

#include "kiv-c-common/thread.h"
#include "kiv-c-http/http.h"
#include "kiv-c-io/io.h"

namespace
{
// The same .def list is expanded in mqtt.h into enumerators and here into rows, so the table keeps
// the order of the codes.
constexpr kiv_error_info s_mqtt_errors[] = {
#define KIV_MQTT_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "libkiv-c-mqtt"),
#include "kiv-c-mqtt/mqtt_errors.def"
};
constexpr uint16_t kMqttErrorCount = sizeof(s_mqtt_errors) / sizeof(s_mqtt_errors[0]);
static_assert(kMqttErrorCount == 57, "the MQTT library has 57 error codes");
// The first enumerator follows KIV_ERROR_MQTT_BEGIN and gets 5120, so the last of 57 consecutive
// codes is 5120 + 57 - 1 = 5176. An entry added to the list must change this number and the count
// above.
static_assert(s_mqtt_errors[0].code == 5120 && s_mqtt_errors[kMqttErrorCount - 1].code == 5176);

constexpr kiv_log_subject_info s_mqtt_subjects[] = {
#define KIV_MQTT_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) {ENUM, NAME, DESCRIPTION},
#include "kiv-c-mqtt/mqtt_log_subjects.def"
};
constexpr size_t kMqttSubjectCount = sizeof(s_mqtt_subjects) / sizeof(s_mqtt_subjects[0]);
static_assert(kMqttSubjectCount == 8 && KIV_LS_MQTT_GENERAL == 5120 && KIV_LS_MQTT_REQUEST_RESPONSE == 5127);

const kiv_error_info_list s_mqtt_error_list = {s_mqtt_errors, kMqttErrorCount};
const kiv_log_subject_info_list s_mqtt_subject_list = {s_mqtt_subjects, kMqttSubjectCount};
bool s_mqtt_library_initialized = false;
} // namespace

void kiv_mqtt_library_init(kiv_allocator* allocator)
{
    // A flag and not a counter: repeated starts do nothing, and a single clean-up undoes them all.
    if (s_mqtt_library_initialized)
        return;
    s_mqtt_library_initialized = true;
    kiv_io_library_init(allocator);
    kiv_http_library_init(allocator);
    kiv_register_error_info(&s_mqtt_error_list);
    kiv_register_log_subject_info_list(&s_mqtt_subject_list);
}

void kiv_mqtt_library_clean_up(void)
{
    if (!s_mqtt_library_initialized)
        return;
    s_mqtt_library_initialized = false;
    // Managed threads end before the lists are withdrawn and the lower libraries stop, so none of
    // them runs on without these. The rest undoes the start, with HTTP stopped before I/O.
    kiv_thread_join_all_managed();
    kiv_unregister_error_info(&s_mqtt_error_list);
    kiv_unregister_log_subject_info_list(&s_mqtt_subject_list);
    kiv_http_library_clean_up();
    kiv_io_library_clean_up();
}

const kiv_error_info_list* kiv_mqtt_error_info_list(void)
{
    return &s_mqtt_error_list;
}

const kiv_log_subject_info_list* kiv_mqtt_log_subject_info_list(void)
{
    return &s_mqtt_subject_list;
}
