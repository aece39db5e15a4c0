// Start-up and clean-up of the runtime's compression library, which registers its error table (slot 3).
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/error.h"

#define KIV_C_COMPRESSION_PACKAGE_ID 3

enum kiv_compression_error
{
    KIV_ERROR_COMPRESSION_BEGIN = KIV_ERROR_ENUM_BEGIN_RANGE(KIV_C_COMPRESSION_PACKAGE_ID) - 1,
#define KIV_COMPRESSION_ERROR(NAME, MESSAGE) NAME,
#include "kiv-c-compression/compression_errors.def"
    KIV_ERROR_COMPRESSION_END_RANGE = KIV_ERROR_ENUM_END_RANGE(KIV_C_COMPRESSION_PACKAGE_ID)
};

// Once per start (a flag, not a count): starts the common library and registers the error list. Clean-up, when
// started, unregisters it and stops the common library. One thread at a time, while no runtime work runs.
void kiv_compression_library_init(kiv_allocator* allocator);
void kiv_compression_library_clean_up(void);
