/* The one symbol of the fuzzer runtime that coverage-instrumented code needs and no sanitizer runtime defines: the
 * lowest stack address seen, written by every instrumented function of the sanitizer build. The data-file client of
 * that build defines it, so the driver library of the same build loads through a driver manager into the client. */
#include <stdint.h>

__attribute__((visibility("default"))) __thread uintptr_t __sancov_lowest_stack;
