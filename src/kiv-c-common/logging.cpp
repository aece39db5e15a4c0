// The root logger, the null logger and the log-subject registry.
#include "kiv-c-common/logging.h"

#include "kiv-c-common/fatal_assert.h"

#include <stdio.h>
#include <stdlib.h>

namespace
{
constexpr size_t kSubjectSlots = 32;
// The highest id with a slot: 32 * 1024 - 1 = 32767.
constexpr kiv_log_subject_t kMaxSubject = kSubjectSlots * KIV_LOG_SUBJECT_STRIDE - 1;
constexpr const char* kUnknownSubject = "Unknown";

int null_logger_log(kiv_logger*, kiv_log_level, kiv_log_subject_t, const char*, ...)
{
    return 0;
}

kiv_log_level null_logger_get_log_level(kiv_logger*, kiv_log_subject_t)
{
    // KIV_LL_NONE is 0, below KIV_LL_FATAL at 1, so KIV_LOGF stops at its level test for real
    // messages and never formats them.
    return KIV_LL_NONE;
}

void null_logger_clean_up(kiv_logger*) {}

// The last entry, set_log_level, is null, so a caller must test it before use.
kiv_logger_vtable s_null_vtable = {null_logger_log, null_logger_get_log_level, null_logger_clean_up, nullptr};
kiv_logger s_null_logger = {&s_null_vtable, nullptr, nullptr};

// Written only during library start-up and shutdown, while no other runtime thread logs.
kiv_logger* s_root_logger = &s_null_logger;
// Indexed by package number. The slots borrow the lists, which must outlive their registration.
const kiv_log_subject_info_list* s_subject_slots[kSubjectSlots] = {};

constexpr kiv_log_subject_info s_common_subjects[] = {
#define KIV_COMMON_LOG_SUBJECT(ENUM, NAME, DESCRIPTION) {ENUM, NAME, DESCRIPTION},
#include "kiv-c-common/common_log_subjects.def"
};
// The array and the enum expand the same .def file, so an entry's position equals its id, as the
// lookup by index in kiv_log_subject_name requires.
static_assert(sizeof(s_common_subjects) / sizeof(s_common_subjects[0]) == KIV_LS_COMMON_COUNT);
static_assert(KIV_LS_COMMON_COUNT == 10, "the common library has 10 log subjects");

const kiv_log_subject_info_list s_common_subject_list = {s_common_subjects, KIV_LS_COMMON_COUNT};

// Only the first entry's id picks the slot: 2048 >> 10 gives 2, while 32768 would give 32, one
// past the last slot, and aborts.
size_t checked_subject_slot(const kiv_log_subject_info_list* list)
{
    KIV_FATAL_ASSERT(list != nullptr);
    KIV_FATAL_ASSERT(list->subject_list != nullptr);
    KIV_FATAL_ASSERT(list->count != 0);
    kiv_log_subject_t first = list->subject_list[0].subject_id;
    unsigned slot = first >> KIV_LOG_SUBJECT_STRIDE_BITS;
    if (first > kMaxSubject)
    {
        fprintf(stderr, "Bad log subject slot index 0x%016x\n", slot);
        fflush(stderr);
        abort();
    }
    return slot;
}
} // namespace

void kiv_logger_set(kiv_logger* logger)
{
    // Mapping null to the null logger keeps s_root_logger non-null at all times. The logger is
    // borrowed and must live until it is replaced.
    s_root_logger = logger != nullptr ? logger : &s_null_logger;
}

kiv_logger* kiv_logger_get(void)
{
    return s_root_logger;
}

void kiv_register_log_subject_info_list(const kiv_log_subject_info_list* log_subject_list)
{
    // A list already in the slot is replaced without notice.
    s_subject_slots[checked_subject_slot(log_subject_list)] = log_subject_list;
}

void kiv_unregister_log_subject_info_list(const kiv_log_subject_info_list* log_subject_list)
{
    // The slot is cleared by id alone, whichever list it holds at that moment.
    s_subject_slots[checked_subject_slot(log_subject_list)] = nullptr;
}

const char* kiv_log_subject_name(kiv_log_subject_t subject)
{
    // This test must precede the array access, as an id above 32767 would index past the slots.
    if (subject > kMaxSubject)
        return kUnknownSubject;
    const kiv_log_subject_info_list* list = s_subject_slots[subject >> KIV_LOG_SUBJECT_STRIDE_BITS];
    // The low ten bits are the index within the package: id 2053 is slot 2, index 5. An index at
    // or past the list's count yields "Unknown".
    size_t index = subject & (KIV_LOG_SUBJECT_STRIDE - 1);
    if (list == nullptr || list->subject_list == nullptr || index >= list->count)
        return kUnknownSubject;
    return list->subject_list[index].subject_name;
}

const kiv_log_subject_info_list* kiv_common_log_subject_info_list(void)
{
    return &s_common_subject_list;
}
