// The MQTT library's error codes (slot 5) and log subjects (package 5), and the lists its start-up registers. In
// this system the library is nothing but these tables and its start and stop.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#define KIV_C_MQTT_PACKAGE_ID 5

enum kiv_mqtt_error
{
    KIV_ERROR_MQTT_BEGIN = KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_MQTT_PACKAGE_ID) - 1,
#define KIV_MQTT_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-mqtt/mqtt_errors.def"
    KIV_ERROR_MQTT_END_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_MQTT_PACKAGE_ID)
};

enum kiv_mqtt_log_subject
{
    KIV_LS_MQTT_BEGIN = KIV_LOG_SUBJECT_BEGIN_RANGE(KIV_C_MQTT_PACKAGE_ID) - 1,
#define KIV_MQTT_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) ENUM,
#include "kiv-c-mqtt/mqtt_log_subjects.def"
    KIV_LS_MQTT_LAST
};

const kiv_error_info_list* kiv_mqtt_error_info_list(void);
const kiv_log_subject_info_list* kiv_mqtt_log_subject_info_list(void);

// Once per start (a flag): starts the I/O and HTTP libraries and registers both lists. Clean-up, when started, waits
// for every managed runtime thread, unregisters both lists and stops the HTTP and I/O libraries. One thread at a
// time, while no other runtime work runs.
void kiv_mqtt_library_init(kiv_allocator* allocator);
void kiv_mqtt_library_clean_up(void);
