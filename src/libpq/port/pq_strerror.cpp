// Thread-safe system error texts with a fallback to the error's symbolic name, and small text helpers.
#include "libpq/pq_port.h"

#include <ctype.h>
#include <errno.h>
#include <stdint.h>
#include <string.h>

namespace
{
struct ErrnoName
{
    int number;
    const char* name;
};

// Takes the number and its text from one token, so the two cannot drift apart. The comma is part
// of the macro, hence no separators in the table.
#define PQ_ERRNO(NAME) {NAME, #NAME},
// Two names may share a number, as ENOTSUP and EOPNOTSUPP do on Linux; the search takes the first.
constexpr ErrnoName ERRNO_NAMES[] = {
    PQ_ERRNO(EPERM) PQ_ERRNO(ENOENT) PQ_ERRNO(ESRCH) PQ_ERRNO(EINTR) PQ_ERRNO(EIO) PQ_ERRNO(ENXIO) PQ_ERRNO(E2BIG)
        PQ_ERRNO(ENOEXEC) PQ_ERRNO(EBADF) PQ_ERRNO(ECHILD) PQ_ERRNO(EDEADLK) PQ_ERRNO(ENOMEM) PQ_ERRNO(EACCES)
            PQ_ERRNO(EFAULT) PQ_ERRNO(EBUSY) PQ_ERRNO(EEXIST) PQ_ERRNO(EXDEV) PQ_ERRNO(ENODEV) PQ_ERRNO(ENOTDIR)
                PQ_ERRNO(EISDIR) PQ_ERRNO(EINVAL) PQ_ERRNO(ENFILE) PQ_ERRNO(EMFILE) PQ_ERRNO(ENOTTY) PQ_ERRNO(ETXTBSY)
                    PQ_ERRNO(EFBIG) PQ_ERRNO(ENOSPC) PQ_ERRNO(EROFS) PQ_ERRNO(EMLINK) PQ_ERRNO(EPIPE) PQ_ERRNO(EDOM)
                        PQ_ERRNO(ERANGE) PQ_ERRNO(EAGAIN) PQ_ERRNO(EINPROGRESS) PQ_ERRNO(EALREADY) PQ_ERRNO(ENOTSOCK)
                            PQ_ERRNO(EMSGSIZE) PQ_ERRNO(EPROTONOSUPPORT) PQ_ERRNO(ENOTSUP) PQ_ERRNO(EAFNOSUPPORT)
                                PQ_ERRNO(EADDRINUSE) PQ_ERRNO(EADDRNOTAVAIL) PQ_ERRNO(ENETDOWN) PQ_ERRNO(ENETUNREACH)
                                    PQ_ERRNO(ENETRESET) PQ_ERRNO(ECONNABORTED) PQ_ERRNO(ECONNRESET) PQ_ERRNO(ENOBUFS)
                                        PQ_ERRNO(EISCONN) PQ_ERRNO(ENOTCONN) PQ_ERRNO(ETIMEDOUT) PQ_ERRNO(ECONNREFUSED)
                                            PQ_ERRNO(ELOOP) PQ_ERRNO(ENAMETOOLONG) PQ_ERRNO(EHOSTDOWN)
                                                PQ_ERRNO(EHOSTUNREACH) PQ_ERRNO(ENOTEMPTY) PQ_ERRNO(ENOSYS)
                                                    PQ_ERRNO(EOVERFLOW) PQ_ERRNO(EIDRM) PQ_ERRNO(EBADMSG)
                                                        PQ_ERRNO(EOPNOTSUPP)};
#undef PQ_ERRNO

// The GNU and the XSI forms of strerror_r return different things; both are folded into one text here.
[[maybe_unused]] const char* systemText(int result, char* buf)
{
    // The return type of strerror_r picks the overload. This one serves the XSI form, where 0
    // means the text is in buf.
    return result == 0 ? buf : nullptr;
}
[[maybe_unused]] const char* systemText(const char* result, char*)
{
    // The GNU form may return a constant string and leave buf unused.
    return result;
}
} // namespace

// Returns buf in every case. It tries the system's text, then the symbolic name, then a numbered
// message; a zero buflen leaves buf untouched.
char* pg_strerror_r(int errnum, char* buf, size_t buflen)
{
    if (buflen == 0)
        return buf;
    buf[0] = '\0';
    const char* text = systemText(strerror_r(errnum, buf, buflen), buf);
    // glibc answers "Unknown error N" for numbers it does not know: treat that like no text.
    if (text != nullptr && text[0] != '\0' && text[0] != '?' && strncmp(text, "Unknown error", 13) != 0)
    {
        // When the text is already in buf, copying it onto itself would be an overlapping strncpy,
        // which is undefined.
        if (text != buf)
        {
            strncpy(buf, text, buflen - 1);
            // strncpy adds no terminator when the text fills the space.
            buf[buflen - 1] = '\0';
        }
        return buf;
    }
    for (const ErrnoName& e : ERRNO_NAMES)
    {
        if (e.number == errnum)
        {
            strncpy(buf, e.name, buflen - 1);
            buf[buflen - 1] = '\0';
            return buf;
        }
    }
    // The C library's formatter: the library's own one comes here for "%m".
    snprintf(buf, buflen, "operating system error %d", errnum);
    return buf;
}

int pg_strcasecmp(const char* s1, const char* s2)
{
    // The limit is never reached in practice; the comparison ends at a difference or a terminator.
    return pg_strncasecmp(s1, s2, SIZE_MAX);
}

// Returns the difference of the first unequal bytes after folding to lower case, so "Ab" against
// "aC" gives -1. ASCII letters are folded by arithmetic, whatever the locale; only bytes from 0x80
// up depend on it.
int pg_strncasecmp(const char* s1, const char* s2, size_t n)
{
    while (n-- > 0)
    {
        unsigned char ch1 = static_cast<unsigned char>(*s1++);
        unsigned char ch2 = static_cast<unsigned char>(*s2++);
        if (ch1 != ch2)
        {
            if (ch1 >= 'A' && ch1 <= 'Z')
                ch1 += 'a' - 'A';
            else if (ch1 >= 0x80 && isupper(ch1))
                ch1 = static_cast<unsigned char>(tolower(ch1));
            if (ch2 >= 'A' && ch2 <= 'Z')
                ch2 += 'a' - 'A';
            else if (ch2 >= 0x80 && isupper(ch2))
                ch2 = static_cast<unsigned char>(tolower(ch2));
            if (ch1 != ch2)
                return static_cast<int>(ch1) - static_cast<int>(ch2);
        }
        // Both bytes are equal here, so a zero means both strings have ended.
        if (ch1 == 0)
            break;
    }
    return 0;
}

// Cuts the string in place and returns its new length: "ok\r\n" becomes "ok" and gives 2.
int pg_strip_crlf(char* str)
{
    int len = static_cast<int>(strlen(str));
    // Testing len first keeps an empty string from being read before its start.
    while (len > 0 && (str[len - 1] == '\n' || str[len - 1] == '\r'))
        str[--len] = '\0';
    return len;
}
