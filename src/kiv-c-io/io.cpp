// The I/O library's error and log-subject tables.
#include "kiv-c-io/io.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-common/common.h"
#include "kiv-c-common/thread.h"
#include "kiv-c-io/tls_context.h"

namespace
{
// Builds the error and log-subject tables at compile time from two .def files, and ties them to
// the library's start-up and clean-up. Start-up brings up the common and crypto libraries before
// it registers the tables, and clean-up undoes this in the opposite direction. Both calls share
// one flag, so a repeated start-up or an unmatched clean-up returns at once.
constexpr kiv_error_info s_io_errors[] = {
#define KIV_IO_ERROR(NAME, MESSAGE) KIV_DEFINE_ERROR_INFO(NAME, NAME, MESSAGE, "kiv-c-io"),
#include "kiv-c-io/io_errors.def"
};
constexpr uint16_t kIoErrorCount = sizeof(s_io_errors) / sizeof(s_io_errors[0]);
static_assert(kIoErrorCount == 156, "the I/O library has 156 error codes");
// The codes run without gaps: 156 entries from 1024 end at 1024 + 156 - 1 = 1179.
static_assert(s_io_errors[0].code == 1024 && s_io_errors[kIoErrorCount - 1].code == 1179);
static_assert(KIV_IO_DNS_QUERY_FAILED == 1058 && KIV_IO_STREAM_READ_FAILED == 1063 &&
              KIV_IO_STREAM_SEEK_FAILED == 1174 && KIV_ERROR_PEM_MALFORMED == 1179);

constexpr kiv_log_subject_info s_io_subjects[] = {
#define KIV_IO_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) {ENUM, NAME, DESCRIPTION},
#include "kiv-c-io/io_log_subjects.def"
};
constexpr size_t kIoSubjectCount = sizeof(s_io_subjects) / sizeof(s_io_subjects[0]);
// 16 subjects from 1024 end at 1039.
static_assert(kIoSubjectCount == 16 && KIV_LS_IO_GENERAL == 1024 && KIV_LS_IO_PEM == 1039);

// Registering and unregistering pass the address of the same object, so these lists need static
// storage.
const kiv_error_info_list s_io_error_list = {s_io_errors, kIoErrorCount};
const kiv_log_subject_info_list s_io_subject_list = {s_io_subjects, kIoSubjectCount};
bool s_io_library_initialized = false;
} // namespace

const kiv_error_info_list* kiv_io_error_info_list(void)
{
    return &s_io_error_list;
}

const kiv_log_subject_info_list* kiv_io_log_subject_info_list(void)
{
    return &s_io_subject_list;
}

void kiv_io_library_init(kiv_allocator* allocator)
{
    if (s_io_library_initialized)
        return;
    s_io_library_initialized = true;
    kiv_common_library_init(allocator);
    kiv_cal_library_init(allocator);
    kiv_register_error_info(&s_io_error_list);
    kiv_register_log_subject_info_list(&s_io_subject_list);
    // Comes last because it logs under a subject registered just above.
    kiv_tls_init_static_state(allocator);
    // No tracing back end is built in, so there are no tracing handles to reset.
}

void kiv_io_library_clean_up(void)
{
    if (!s_io_library_initialized)
        return;
    s_io_library_initialized = false;
    // Managed threads end while the tables and both lower libraries are still up, since a running
    // thread may still log or raise errors.
    kiv_thread_join_all_managed();
    kiv_unregister_error_info(&s_io_error_list);
    kiv_unregister_log_subject_info_list(&s_io_subject_list);
    kiv_cal_library_clean_up();
    kiv_common_library_clean_up();
}
