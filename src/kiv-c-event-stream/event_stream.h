// The event-stream library's error codes (slot 4) and log subjects (package 4), and the lists its start-up registers.
// In this system the library is nothing but these tables and its start and stop.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#define KIV_C_EVENT_STREAM_PACKAGE_ID 4

enum kiv_event_stream_error
{
    KIV_ERROR_EVENT_STREAM_BEGIN = KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_EVENT_STREAM_PACKAGE_ID) - 1,
#define KIV_EVENT_STREAM_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-event-stream/event_stream_errors.def"
    KIV_ERROR_EVENT_STREAM_END_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_EVENT_STREAM_PACKAGE_ID)
};

enum kiv_event_stream_log_subject
{
    KIV_LS_EVENT_STREAM_BEGIN = KIV_LOG_SUBJECT_BEGIN_RANGE(KIV_C_EVENT_STREAM_PACKAGE_ID) - 1,
#define KIV_EVENT_STREAM_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) ENUM,
#include "kiv-c-event-stream/event_stream_log_subjects.def"
    KIV_LS_EVENT_STREAM_LAST
};

const kiv_error_info_list* kiv_event_stream_error_info_list(void);
const kiv_log_subject_info_list* kiv_event_stream_log_subject_info_list(void);

// Once per start (a flag): starts the I/O library and registers both lists. Clean-up, when started, unregisters both
// and stops the I/O library. One thread at a time, while no other runtime work runs.
void kiv_event_stream_library_init(kiv_allocator* allocator);
void kiv_event_stream_library_clean_up(void);
