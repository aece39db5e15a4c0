// Starts the crypto library for one test and stops it at the end.
#pragma once

#include "kiv-c-cal/cal.h"

struct CalLibraryGuard
{
    CalLibraryGuard() { kiv_cal_library_init(kiv_default_allocator()); }
    ~CalLibraryGuard() { kiv_cal_library_clean_up(); }
    CalLibraryGuard(const CalLibraryGuard&) = delete;
    CalLibraryGuard& operator=(const CalLibraryGuard&) = delete;
};
