// The IPv4 and IPv6 host-name tests.
#include "kiv-c-common/host_utils.h"

#include "kiv-c-common/char_class.h"

#include <stdio.h>
#include <string.h>

namespace
{
// Four numbers of three digits and three dots: 4 * 3 + 3 = 15.
constexpr size_t kMaxIpv4Text = 15;
constexpr size_t kMaxIpv6Groups = 8;
constexpr size_t kMaxIpv6GroupDigits = 4;

bool is_hex_or_colon(uint8_t c)
{
    return kiv_isxdigit(c) || c == ':';
}

bool is_alnum(uint8_t c)
{
    return kiv_isalnum(c);
}
} // namespace

bool kiv_host_utils_is_ipv4(kiv_byte_cursor host)
{
    // Must come before the copy: it keeps the text within the buffer and leaves the last byte as
    // the NUL that sscanf needs.
    if (host.len > kMaxIpv4Text)
        return false;
    char text[kMaxIpv4Text + 1] = {};
    if (host.len > 0)
        memcpy(text, host.ptr, host.len);
    unsigned short octets[4] = {};
    char rest[2] = {};
    int read = sscanf(text, "%03hu.%03hu.%03hu.%03hu%1s", &octets[0], &octets[1], &octets[2], &octets[3], rest);
    if (read != 4)
        return false;
    for (unsigned short octet : octets)
        if (octet > 255)
            return false;
    return true;
}

bool kiv_host_utils_is_ipv6(kiv_byte_cursor host, bool is_uri_encoded)
{
    if (host.len == 0)
        return false;

    kiv_byte_cursor address = {};
    kiv_byte_cursor_next_split(&host, '%', &address);
    if (address.len == 0 || address.ptr[address.len - 1] == ':' ||
        !kiv_byte_cursor_satisfies_pred(&address, is_hex_or_colon))
        return false;

    size_t groups = 0;
    bool empty_group_seen = false;
    kiv_byte_cursor group = {};
    while (kiv_byte_cursor_next_split(&address, ':', &group))
    {
        // Tested before the group is counted, so a ninth group is refused.
        if (groups == kMaxIpv6Groups || group.len > kMaxIpv6GroupDigits)
            return false;
        if (group.len == 0)
        {
            // One "::" only; a leading "::" gives the two empty groups 0 and 1.
            if (groups >= 2 && empty_group_seen)
                return false;
            empty_group_seen = true;
        }
        ++groups;
    }

    // The zone: the rest of the host after the first "%".
    kiv_byte_cursor zone = {};
    if (address.len < host.len)
    {
        zone = kiv_byte_cursor_from_array(address.ptr + address.len + 1, host.len - address.len - 1);
        if (is_uri_encoded)
        {
            // The "%" itself is written "%25" in a URI, and the split already removed its "%". For
            // "fe80::1%25eth0" the zone here is "25eth0"; the minimum of 3 demands a character
            // after "25" and guards the two reads.
            if (zone.len < 3 || zone.ptr[0] != '2' || zone.ptr[1] != '5')
                return false;
        }
        else if (zone.len == 0)
            return false;
        if (!kiv_byte_cursor_satisfies_pred(&zone, is_alnum))
            return false;
    }
    // An empty group stands for a run of zeros, so fewer groups suffice: "fe80::1" splits into
    // "fe80", "" and "1", which is 3. Without one, all 8 must be written out.
    return empty_group_seen ? groups < 7 : groups == 8;
}
