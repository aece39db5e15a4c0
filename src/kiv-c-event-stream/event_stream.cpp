// The event-stream library's error and log-subject tables.
#include "kiv-c-event-stream/event_stream.h"

#include "kiv-c-io/io.h"

namespace
{
constexpr kiv_error_info s_event_stream_errors[] = {
#define KIV_EVENT_STREAM_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "libkiv-c-event-stream"),
#include "kiv-c-event-stream/event_stream_errors.def"
};
constexpr uint16_t kEventStreamErrorCount = sizeof(s_event_stream_errors) / sizeof(s_event_stream_errors[0]);
static_assert(kEventStreamErrorCount == 12, "the event-stream library has 12 error codes");
static_assert(s_event_stream_errors[0].code == 4096 && s_event_stream_errors[kEventStreamErrorCount - 1].code == 4107);

constexpr kiv_log_subject_info s_event_stream_subjects[] = {
#define KIV_EVENT_STREAM_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) {ENUM, NAME, DESCRIPTION},
#include "kiv-c-event-stream/event_stream_log_subjects.def"
};
constexpr size_t kEventStreamSubjectCount = sizeof(s_event_stream_subjects) / sizeof(s_event_stream_subjects[0]);
static_assert(kEventStreamSubjectCount == 4 && KIV_LS_EVENT_STREAM_GENERAL == 4096 &&
              KIV_LS_EVENT_STREAM_RPC_CLIENT == 4099);

const kiv_error_info_list s_event_stream_error_list = {s_event_stream_errors, kEventStreamErrorCount};
const kiv_log_subject_info_list s_event_stream_subject_list = {s_event_stream_subjects, kEventStreamSubjectCount};
bool s_event_stream_library_initialized = false;
} // namespace

void kiv_event_stream_library_init(kiv_allocator* allocator)
{
    if (s_event_stream_library_initialized)
        return;
    s_event_stream_library_initialized = true;
    kiv_io_library_init(allocator);
    kiv_register_error_info(&s_event_stream_error_list);
    kiv_register_log_subject_info_list(&s_event_stream_subject_list);
}

void kiv_event_stream_library_clean_up(void)
{
    if (!s_event_stream_library_initialized)
        return;
    s_event_stream_library_initialized = false;
    kiv_unregister_error_info(&s_event_stream_error_list);
    // Like every other library's stop, this one gives its log subjects back too.
    kiv_unregister_log_subject_info_list(&s_event_stream_subject_list);
    kiv_io_library_clean_up();
}

const kiv_error_info_list* kiv_event_stream_error_info_list(void)
{
    return &s_event_stream_error_list;
}

const kiv_log_subject_info_list* kiv_event_stream_log_subject_info_list(void)
{
    return &s_event_stream_subject_list;
}
