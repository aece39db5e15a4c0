// Bounded wrappers of the C runtime's string, formatting, file and environment functions.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

namespace Ovrin
{
/// Opens with the C library and stores the stream or null; returns the C library's error number (0 on success).
int ovrin_fopen(FILE** out_file, const char* in_path, const char* in_mode);

/// Stores the environment's own pointer (not a copy) or null, and its length (0 when unset) if asked.
char* ovrin_getenv(char** out_value, size_t* out_length, const char* in_name);

/// A heap copy of the value (release with free) or null.
char* ovrin_getenv(const char* in_name);

/// Copies exactly in_sizeToCopy bytes (a count with the top bit set means strlen + 1); no terminator is added.
/// A count above the destination size ends the process.
void ovrin_strncpy(char* out_dest, size_t in_destSize, const char* in_src, size_t in_sizeToCopy);

/// Guarded copies: a count above the destination size ends the process.
void ovrin_memcpy(void* out_dest, size_t in_destSize, const void* in_src, size_t in_sizeToCopy);
void ovrin_memmove(void* out_dest, size_t in_destSize, const void* in_src, size_t in_sizeToCopy);

/// The number of characters the formatted text needs.
int ovrin_vscprintf(const char* in_format, va_list in_args);

/// Formats at most in_maxCount characters plus a terminator; -1 when cut; a count not below the size is EINVAL.
int ovrin_vsnprintf(char* out_buffer, size_t in_size, size_t in_maxCount, const char* in_format, va_list in_args);

/// Formats into the buffer; -1 (and EINVAL for size 0) when the text does not fit with its terminator.
int ovrin_sprintf(char* out_buffer, size_t in_size, const char* in_format, ...) __attribute__((format(printf, 3, 4)));

int ovrin_fprintf(FILE* in_stream, const char* in_format, ...) __attribute__((format(printf, 2, 3)));
int ovrin_vfprintf(FILE* in_stream, const char* in_format, va_list in_args);

/// The platform's message for an error number.
std::string ovrin_strerror(int in_errno);
} // namespace Ovrin
