// The library's own small runtime: formatter, error texts, text helpers, encodings, display widths, addresses.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

struct addrinfo;
struct sockaddr;
struct passwd;

// Encodings, numbered as the server names them in client_encoding; numbers outside 0..41 are invalid.
enum pg_enc
{
#define PQ_ENCODING(NAME, MAXLEN, RULES) PG_##NAME,
#include "libpq/port/pq_encodings.def"
    PG_ENCODING_COUNT
};

// Formatter (C99 printf with positional arguments, %m, "(null)", NaN and Infinity). The sized forms return the
// length the whole output has; -1 on a format error (errno EINVAL) or a write failure.
int pg_snprintf(char* str, size_t count, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int pg_vsnprintf(char* str, size_t count, const char* fmt, va_list args);
int pg_sprintf(char* str, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int pg_vsprintf(char* str, const char* fmt, va_list args);
int pg_fprintf(FILE* stream, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int pg_vfprintf(FILE* stream, const char* fmt, va_list args);

// The system's text for an error number, thread-safe; the symbolic name or "operating system error %d" otherwise.
char* pg_strerror_r(int errnum, char* buf, size_t buflen);

// ASCII-folding comparison (bytes from 0x80 folded by the C library).
int pg_strcasecmp(const char* s1, const char* s2);
int pg_strncasecmp(const char* s1, const char* s2, size_t n);
// Removes trailing CR and LF in place; returns the new length.
int pg_strip_crlf(char* str);

// Encoding names and per-encoding character rules.
int pg_char_to_encoding(const char* name);
const char* pg_encoding_to_char(int encoding);
int pg_encoding_mblen(int encoding, const char* mbstr);
int pg_encoding_dsplen(int encoding, const char* mbstr);
int pg_encoding_max_length(int encoding);
int pg_get_encoding_from_locale(const char* ctype, bool write_message);

// UTF-8.
int pg_utf_mblen(const unsigned char* s);
int utf8_to_unicode(const unsigned char* c); // -1 for a byte that cannot start a sequence
unsigned char* unicode_to_utf8(unsigned int c, unsigned char* utf8string);
bool pg_utf8_islegal(const unsigned char* source, int length);
int pg_utf8_string_len(const char* source);
int ucs_wcwidth(unsigned int ucs);

// Addresses and name resolution (Unix-domain paths built by hand).
char* pg_inet_net_ntop(int af, const void* src, int bits, char* dst, size_t size);
int pg_getaddrinfo_all(const char* hostname, const char* servname, const struct addrinfo* hintp,
                       struct addrinfo** result);
void pg_freeaddrinfo_all(int hint_ai_family, struct addrinfo* ai);
int pg_getnameinfo_all(const struct sockaddr* addr, int salen, char* node, int nodelen, char* service, int servicelen,
                       int flags);

// System wrappers.
bool pg_set_noblock(int sock);
int pqGetpwuid(unsigned int uid, struct passwd* resultbuf, char* buffer, size_t buflen, struct passwd** result);
int pg_link_canary_is_frontend(void);
