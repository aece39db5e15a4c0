// The runtime's logging facade: one process-wide logger behind an operations table (a null logger that discards
// everything by default) and the 32-slot registry of log subjects, numbered package * 1024 + index.
#pragma once

#include "kiv-c-common/allocator.h"

#include <stddef.h>
#include <stdint.h>

// The same numbers as the SDK core's log levels.
enum kiv_log_level
{
    KIV_LL_NONE = 0,
    KIV_LL_FATAL = 1,
    KIV_LL_ERROR = 2,
    KIV_LL_WARN = 3,
    KIV_LL_INFO = 4,
    KIV_LL_DEBUG = 5,
    KIV_LL_TRACE = 6,
};

typedef uint32_t kiv_log_subject_t;

#define KIV_LOG_SUBJECT_STRIDE_BITS 10
#define KIV_LOG_SUBJECT_STRIDE (1U << KIV_LOG_SUBJECT_STRIDE_BITS)
#define KIV_LOG_SUBJECT_BEGIN_RANGE(package) ((package)*KIV_LOG_SUBJECT_STRIDE)

struct kiv_logger;

// In slot order; set_log_level may be null.
struct kiv_logger_vtable
{
    int (*log)(kiv_logger* logger, kiv_log_level level, kiv_log_subject_t subject, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    kiv_log_level (*get_log_level)(kiv_logger* logger, kiv_log_subject_t subject);
    void (*clean_up)(kiv_logger* logger);
    int (*set_log_level)(kiv_logger* logger, kiv_log_level level);
};

struct kiv_logger
{
    kiv_logger_vtable* vtable;
    kiv_allocator* allocator;
    void* p_impl;
};

struct kiv_log_subject_info
{
    kiv_log_subject_t subject_id;
    const char* subject_name;
    const char* subject_description;
};

// Entries in id order, the first one's index 0.
struct kiv_log_subject_info_list
{
    const kiv_log_subject_info* subject_list;
    size_t count;
};

enum kiv_common_log_subject
{
#define KIV_COMMON_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) ENUM,
#include "kiv-c-common/common_log_subjects.def"
    KIV_LS_COMMON_COUNT, // number of common subjects (10)
};

// Makes the logger the root logger; null restores the null logger.
void kiv_logger_set(kiv_logger* logger);
// The root logger; never null.
kiv_logger* kiv_logger_get(void);

// Fill and empty the list's slot (first id / 1024). A null or empty list is a fatal assertion; a first id of 32768 or
// more writes "Bad log subject slot index 0x%016x\n" and aborts.
void kiv_register_log_subject_info_list(const kiv_log_subject_info_list* log_subject_list);
void kiv_unregister_log_subject_info_list(const kiv_log_subject_info_list* log_subject_list);
// The subject's name, or "Unknown".
const char* kiv_log_subject_name(kiv_log_subject_t subject);

// The common library's own subject list, registered by its start-up.
const kiv_log_subject_info_list* kiv_common_log_subject_info_list(void);

// Logs only when the root logger's level for the subject reaches the message's; nothing is formatted otherwise.
#define KIV_LOGF(log_level, subject, ...)                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        kiv_logger* kiv_logger_ = kiv_logger_get();                                                                    \
        if (kiv_logger_ != nullptr && kiv_logger_->vtable->get_log_level(kiv_logger_, (subject)) >= (log_level))       \
            kiv_logger_->vtable->log(kiv_logger_, (log_level), (subject), __VA_ARGS__);                                \
    } while (0)

#define KIV_LOGF_ERROR(subject, ...) KIV_LOGF(KIV_LL_ERROR, subject, __VA_ARGS__)
#define KIV_LOGF_INFO(subject, ...) KIV_LOGF(KIV_LL_INFO, subject, __VA_ARGS__)
#define KIV_LOGF_DEBUG(subject, ...) KIV_LOGF(KIV_LL_DEBUG, subject, __VA_ARGS__)
#define KIV_LOGF_TRACE(subject, ...) KIV_LOGF(KIV_LL_TRACE, subject, __VA_ARGS__)
