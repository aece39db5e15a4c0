// Date-time values: one instant as epoch seconds and milliseconds with its UTC and local calendar forms, printed in
// UTC as RFC 822 or ISO 8601 text. Milliseconds are never printed.
#pragma once

#include "kiv-c-common/byte_buf.h"

#include <stdint.h>
#include <time.h>

enum kiv_date_format
{
    KIV_DATE_FORMAT_RFC822 = 0,         // "Thu, 01 Jan 1970 00:00:00 GMT"
    KIV_DATE_FORMAT_ISO_8601 = 1,       // "1970-01-01T00:00:00Z"
    KIV_DATE_FORMAT_ISO_8601_BASIC = 2, // "19700101T000000Z"
};

// Both calendar forms are filled when the value is set and never recomputed.
struct kiv_date_time
{
    int64_t seconds;
    uint16_t milliseconds;
    struct tm gmt_time;
    struct tm local_time;
};

// The system clock; a failed read gives the epoch itself.
void kiv_date_time_init_now(kiv_date_time* dt);
void kiv_date_time_init_epoch_millis(kiv_date_time* dt, uint64_t ms_since_epoch);
// Seconds * 1000 saturating at UINT64_MAX, plus the milliseconds.
uint64_t kiv_date_time_as_millis(const kiv_date_time* dt);
// Append the text; day and month names are English whatever the process locale. A format other than the three
// raises KIV_ERROR_INVALID_ARGUMENT; text and terminator not fitting the free space raise KIV_ERROR_SHORT_BUFFER with
// the buffer's length unchanged. The terminator is written after the text, outside the length.
int kiv_date_time_to_utc_time_str(const kiv_date_time* dt, kiv_date_format fmt, kiv_byte_buf* output_buf);
int kiv_date_time_to_utc_time_short_str(const kiv_date_time* dt, kiv_date_format fmt, kiv_byte_buf* output_buf);
