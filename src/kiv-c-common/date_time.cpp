// Date-time values and their UTC text forms, printed through the "C" locale.
#include "kiv-c-common/date_time.h"

#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/clock.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/thread.h"

#include <locale.h>

namespace
{
// Splits epoch milliseconds into seconds and a remainder, fills both calendar forms from the
// seconds, and prints the UTC form by appending to a buffer. Both printers share one routine and
// differ only in their format table, which is indexed by kiv_date_format and so must keep the
// enum's order. The "C" locale they print with is created once, on first use, and then kept.
constexpr const char* kFullFormats[] = {"%a, %d %b %Y %H:%M:%S GMT", "%Y-%m-%dT%H:%M:%SZ", "%Y%m%dT%H%M%SZ"};
constexpr const char* kShortFormats[] = {"%a, %d %b %Y", "%Y-%m-%d", "%Y%m%d"};
// Catches a missing or extra format, though not two swapped ones.
static_assert(sizeof(kFullFormats) / sizeof(kFullFormats[0]) == KIV_DATE_FORMAT_ISO_8601_BASIC + 1);
static_assert(sizeof(kShortFormats) / sizeof(kShortFormats[0]) == KIV_DATE_FORMAT_ISO_8601_BASIC + 1);

kiv_thread_once s_c_locale_once = KIV_THREAD_ONCE_STATIC_INIT;
locale_t s_c_locale = static_cast<locale_t>(0);

void make_c_locale(void*)
{
    s_c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
}

int print_utc(const kiv_date_time* dt, kiv_date_format fmt, kiv_byte_buf* output_buf, const char* const* formats)
{
    // Must come before the format tables are indexed with fmt.
    if (fmt < KIV_DATE_FORMAT_RFC822 || fmt > KIV_DATE_FORMAT_ISO_8601_BASIC)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    kiv_thread_call_once(&s_c_locale_once, make_c_locale, nullptr);
    size_t room = output_buf->capacity - output_buf->len;
    char* out = reinterpret_cast<char*>(output_buf->buffer + output_buf->len);
    // strftime_l returns 0 when text and terminator do not fit, and no format here can yield empty
    // text, so 0 has one meaning. The full RFC 822 form with a four-digit year has 29 characters
    // and needs 30 free bytes.
    size_t written = room > 0 ? strftime_l(out, room, formats[fmt], &dt->gmt_time, s_c_locale) : 0;
    if (written == 0)
        return kiv_raise_error(KIV_ERROR_SHORT_BUFFER);
    output_buf->len += written;
    return KIV_OP_SUCCESS;
}
} // namespace

void kiv_date_time_init_now(kiv_date_time* dt)
{
    // The initial 0 is what turns a failed clock read into the epoch.
    uint64_t now_ns = 0;
    kiv_sys_clock_get_ticks(&now_ns);
    kiv_date_time_init_epoch_millis(dt, now_ns / 1000000);
}

void kiv_date_time_init_epoch_millis(kiv_date_time* dt, uint64_t ms_since_epoch)
{
    dt->seconds = static_cast<int64_t>(ms_since_epoch / 1000);
    // The remainder is at most 999 and fits 16 bits: 1500 ms becomes 1 s and 500 ms.
    dt->milliseconds = static_cast<uint16_t>(ms_since_epoch % 1000);
    dt->gmt_time = tm{};
    dt->local_time = tm{};
    // gmtime_r and localtime_r take a pointer to time_t, which need not be the same type as the
    // int64_t field.
    time_t seconds = static_cast<time_t>(dt->seconds);
    gmtime_r(&seconds, &dt->gmt_time);
    localtime_r(&seconds, &dt->local_time);
}

uint64_t kiv_date_time_as_millis(const kiv_date_time* dt)
{
    uint64_t millis = kiv_mul_u64_saturating(static_cast<uint64_t>(dt->seconds), 1000);
    return kiv_add_u64_saturating(millis, dt->milliseconds);
}

int kiv_date_time_to_utc_time_str(const kiv_date_time* dt, kiv_date_format fmt, kiv_byte_buf* output_buf)
{
    return print_utc(dt, fmt, output_buf, kFullFormats);
}

int kiv_date_time_to_utc_time_short_str(const kiv_date_time* dt, kiv_date_format fmt, kiv_byte_buf* output_buf)
{
    return print_utc(dt, fmt, output_buf, kShortFormats);
}
