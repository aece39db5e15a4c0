// Whether the test program is built with AddressSanitizer: OVRIN_TEST_ASAN is 1 under gcc's and clang's, else 0.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define OVRIN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVRIN_TEST_ASAN 1
#endif
#endif
#ifndef OVRIN_TEST_ASAN
#define OVRIN_TEST_ASAN 0
#endif
