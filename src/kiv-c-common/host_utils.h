// Host-name tests of the endpoint rules: IPv4 dotted quads and IPv6 literals.
#pragma once

#include "kiv-c-common/byte_buf.h"

// Four numbers of up to three digits each (leading zeros allowed), each at most 255, and nothing else.
bool kiv_host_utils_is_ipv4(kiv_byte_cursor host);
// Hex groups with at most one "::"; a zone after "%" of letters and digits, which in URI-encoded form begins "25".
bool kiv_host_utils_is_ipv6(kiv_byte_cursor host, bool is_uri_encoded);
