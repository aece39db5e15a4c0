// Bounded wrappers of the C runtime.
#include "Support/qel-tools/crt.h"

#include "Support/qel-tools/tabort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdint>

namespace Ovrin
{
int ovrin_fopen(FILE** out_file, const char* in_path, const char* in_mode)
{
    *out_file = std::fopen(in_path, in_mode);
    return *out_file ? 0 : errno;
}

char* ovrin_getenv(char** out_value, size_t* out_length, const char* in_name)
{
    char* value = std::getenv(in_name);
    if (out_value)
        *out_value = value;
    if (out_length)
        *out_length = value ? std::strlen(value) : 0;
    return value;
}

char* ovrin_getenv(const char* in_name)
{
    const char* value = std::getenv(in_name);
    return value ? strdup(value) : nullptr;
}

void ovrin_strncpy(char* out_dest, size_t in_destSize, const char* in_src, size_t in_sizeToCopy)
{
    if (in_sizeToCopy & (static_cast<size_t>(1) << (sizeof(size_t) * 8 - 1)))
        in_sizeToCopy = std::strlen(in_src) + 1;
    ovrin_memcpy(out_dest, in_destSize, in_src, in_sizeToCopy);
}

void ovrin_memcpy(void* out_dest, size_t in_destSize, const void* in_src, size_t in_sizeToCopy)
{
    if (in_sizeToCopy > in_destSize)
    {
        tabort_helper("ovrin_memcpy", __FILE__, __LINE__, "in_destSize >= in_size_toCopy", true)
            .OutputAbortMessage("in_destSize = %zu < %zu = in_size_toCopy", in_destSize, in_sizeToCopy);
    }
    if (in_sizeToCopy)
        std::memcpy(out_dest, in_src, in_sizeToCopy);
}

void ovrin_memmove(void* out_dest, size_t in_destSize, const void* in_src, size_t in_sizeToCopy)
{
    if (!out_dest || !in_src || in_sizeToCopy > in_destSize)
    {
        tabort_helper("ovrin_memmove", __FILE__, __LINE__, "out_dest && in_src && in_sizeToCopy <= in_destSize", true)
            .OutputAbortMessage("out_dest=%p in_src=%p in_sizeToCopy=%zu in_destSize=%zu", out_dest, in_src,
                                in_sizeToCopy, in_destSize);
    }
    if (in_sizeToCopy)
        std::memmove(out_dest, in_src, in_sizeToCopy);
}

int ovrin_vscprintf(const char* in_format, va_list in_args)
{
    va_list args;
    va_copy(args, in_args);
    const int result = std::vsnprintf(nullptr, 0, in_format, args);
    va_end(args);
    return result;
}

int ovrin_vsnprintf(char* out_buffer, size_t in_size, size_t in_maxCount, const char* in_format, va_list in_args)
{
    if (in_maxCount >= in_size)
    {
        errno = EINVAL;
        return -1;
    }
    va_list args;
    va_copy(args, in_args);
    const int result = std::vsnprintf(out_buffer, in_maxCount + 1, in_format, args);
    va_end(args);
    if (result < 0 || static_cast<size_t>(result) > in_maxCount)
        return -1;
    return result;
}

int ovrin_sprintf(char* out_buffer, size_t in_size, const char* in_format, ...)
{
    if (0 == in_size)
    {
        errno = EINVAL;
        return -1;
    }
    va_list args;
    va_start(args, in_format);
    const int result = std::vsnprintf(out_buffer, in_size, in_format, args);
    va_end(args);
    if (result < 0 || static_cast<size_t>(result) >= in_size)
        return -1;
    return result;
}

int ovrin_fprintf(FILE* in_stream, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    const int result = std::vfprintf(in_stream, in_format, args);
    va_end(args);
    return result;
}

int ovrin_vfprintf(FILE* in_stream, const char* in_format, va_list in_args)
{
    va_list args;
    va_copy(args, in_args);
    const int result = std::vfprintf(in_stream, in_format, args);
    va_end(args);
    return result;
}

std::string ovrin_strerror(int in_errno)
{
    char buffer[256] = {};
    // The GNU form returns the message, which may or may not be in the buffer.
    const char* message = strerror_r(in_errno, buffer, sizeof(buffer));
    return message ? std::string(message) : std::string(buffer);
}
} // namespace Ovrin
