// Address formatting for messages, name resolution that also accepts Unix-domain socket paths, system wrappers.
#include "libpq/pq_port.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
char* formatIPv4(const unsigned char* a, int bits, char* dst, size_t size)
{
    // Unlike formatIPv6, this refuses -1.
    if (bits < 0 || bits > 32)
    {
        errno = EINVAL;
        return nullptr;
    }
    char tmp[32];
    int len = bits == 32 ? pg_snprintf(tmp, sizeof(tmp), "%u.%u.%u.%u", a[0], a[1], a[2], a[3])
                         : pg_snprintf(tmp, sizeof(tmp), "%u.%u.%u.%u/%u", a[0], a[1], a[2], a[3],
                                       static_cast<unsigned>(bits));
    if (static_cast<size_t>(len) >= size)
    {
        errno = EMSGSIZE;
        return nullptr;
    }
    memcpy(dst, tmp, static_cast<size_t>(len) + 1);
    return dst;
}

// Follows the same contract as formatIPv4: dst on success, null with errno set on failure. A bits
// value of -1 or 128 leaves out the "/bits" suffix.
char* formatIPv6(const unsigned char* a, int bits, char* dst, size_t size)
{
    if (bits < -1 || bits > 128)
    {
        errno = EINVAL;
        return nullptr;
    }
    // Groups are joined from network byte order, so bytes 0x20 0x01 become 0x2001 on a host of
    // either endianness.
    unsigned int words[8];
    for (int i = 0; i < 8; i++)
        words[i] = (static_cast<unsigned int>(a[2 * i]) << 8) | a[2 * i + 1];
    // The longest run of two or more zero groups, the first of equal runs, becomes "::".
    int bestBase = -1, bestLen = 0, curBase = -1, curLen = 0;
    for (int i = 0; i < 8; i++)
    {
        if (words[i] == 0)
        {
            if (curBase == -1)
            {
                curBase = i;
                curLen = 1;
            }
            else
                curLen++;
        }
        else if (curBase != -1)
        {
            // The strict comparison keeps the first of equal runs: 2001:db8:0:0:1:0:0:1 has runs
            // at groups 2 and 5, and group 2 wins, giving "2001:db8::1:0:0:1".
            if (curLen > bestLen)
            {
                bestBase = curBase;
                bestLen = curLen;
            }
            curBase = -1;
        }
    }
    // A run that reaches the last group is never closed inside the loop, as in fe80:: or the
    // all-zero address, so it is compared here.
    if (curBase != -1 && curLen > bestLen)
    {
        bestBase = curBase;
        bestLen = curLen;
    }
    if (bestLen < 2)
        bestBase = -1;

    char tmp[64];
    char* tp = tmp;
    for (int i = 0; i < 8; i++)
    {
        if (bestBase != -1 && i >= bestBase && i < bestBase + bestLen)
        {
            // The run emits a single colon. The second one comes from the separator of the next
            // group, or from the check after the loop when no group follows.
            if (i == bestBase)
                *tp++ = ':';
            continue;
        }
        if (i != 0)
            *tp++ = ':';
        if (i == 6 && bestBase == 0 && (bestLen == 6 || (bestLen == 5 && words[5] == 0xFFFF)))
        {
            tp += pg_snprintf(tp, 16, "%u.%u.%u.%u", a[12], a[13], a[14], a[15]);
            break;
        }
        tp += pg_snprintf(tp, 8, "%x", words[i]);
    }
    // Supplies the second colon of a run at the end, so that fe80 followed by zeros reads
    // "fe80::".
    if (bestBase != -1 && bestBase + bestLen == 8)
        *tp++ = ':';
    *tp = '\0';
    if (bits != -1 && bits != 128)
        tp += pg_snprintf(tp, 8, "/%u", static_cast<unsigned>(bits));
    size_t len = static_cast<size_t>(tp - tmp);
    if (len >= size)
    {
        errno = EMSGSIZE;
        return nullptr;
    }
    memcpy(dst, tmp, len + 1);
    return dst;
}

// Builds a one-entry list in the shape getaddrinfo returns. The entry and its address are two
// separate calloc blocks, which pg_freeaddrinfo_all releases one by one; calloc also leaves
// ai_next null.
int getaddrinfoUnix(const char* path, const struct addrinfo* hintsp, struct addrinfo** result)
{
    *result = nullptr;
    struct sockaddr_un dummy;
    // A path as long as sun_path is refused, since the strcpy below also needs room for the
    // terminator.
    if (strlen(path) >= sizeof(dummy.sun_path))
        return EAI_FAIL;
    auto* ai = static_cast<struct addrinfo*>(calloc(1, sizeof(struct addrinfo)));
    auto* unp = static_cast<struct sockaddr_un*>(calloc(1, sizeof(struct sockaddr_un)));
    if (ai == nullptr || unp == nullptr)
    {
        // Either pointer may be null here, and free accepts that.
        free(ai);
        free(unp);
        return EAI_MEMORY;
    }
    ai->ai_family = AF_UNIX;
    ai->ai_socktype = hintsp->ai_socktype;
    ai->ai_protocol = hintsp->ai_protocol;
    ai->ai_addr = reinterpret_cast<struct sockaddr*>(unp);
    unp->sun_family = AF_UNIX;
    strcpy(unp->sun_path, path);
    ai->ai_addrlen = sizeof(struct sockaddr_un);
    if (path[0] == '@')
    {
        // An abstract socket: the name follows a NUL byte and the address covers only the name.
        unp->sun_path[0] = '\0';
        // For "@abc" this is the offset plus 4: the NUL and three name bytes. The full structure
        // size would make the trailing zero bytes part of the name.
        ai->ai_addrlen = static_cast<socklen_t>(offsetof(struct sockaddr_un, sun_path) + strlen(path));
    }
    *result = ai;
    return 0;
}
} // namespace

// src points to raw address bytes in network order, 4 for AF_INET and 16 for AF_INET6.
char* pg_inet_net_ntop(int af, const void* src, int bits, char* dst, size_t size)
{
    const auto* a = static_cast<const unsigned char*>(src);
    switch (af)
    {
        case AF_INET:
            return formatIPv4(a, bits, dst, size);
        case AF_INET6:
            return formatIPv6(a, bits, dst, size);
        default:
            errno = EAFNOSUPPORT;
            return nullptr;
    }
}

// hintp must not be null, as its family is read first. For AF_UNIX the socket path comes in
// servname and hostname is ignored.
int pg_getaddrinfo_all(const char* hostname, const char* servname, const struct addrinfo* hintp,
                       struct addrinfo** result)
{
    *result = nullptr;
    if (hintp->ai_family == AF_UNIX)
        return getaddrinfoUnix(servname, hintp, result);
    // An empty host name is passed on as null, which getaddrinfo takes as the loopback or wildcard
    // address.
    return getaddrinfo((hostname == nullptr || hostname[0] == '\0') ? nullptr : hostname, servname, hintp, result);
}

// The family must be the one given in the hints of pg_getaddrinfo_all, because it tells which
// allocator built the list.
void pg_freeaddrinfo_all(int hint_ai_family, struct addrinfo* ai)
{
    if (hint_ai_family == AF_UNIX)
    {
        while (ai != nullptr)
        {
            struct addrinfo* next = ai->ai_next;
            free(ai->ai_addr);
            free(ai);
            ai = next;
        }
    }
    else if (ai != nullptr)
        freeaddrinfo(ai);
}

int pg_getnameinfo_all(const struct sockaddr* addr, int salen, char* node, int nodelen, char* service,
                       int servicelen, int flags)
{
    int rc;
    if (addr != nullptr && addr->sa_family == AF_UNIX)
    {
        const auto* sa = reinterpret_cast<const struct sockaddr_un*>(addr);
        rc = 0;
        if (node != nullptr && pg_snprintf(node, static_cast<size_t>(nodelen), "%s", "[local]") >= nodelen)
            rc = EAI_MEMORY;
        if (service != nullptr)
        {
            // An abstract name has no terminator, so its length comes from salen: offset plus 4
            // leaves three bytes after the NUL, printed as "@abc". An unnamed socket, whose salen
            // ends at the offset, takes the other branch.
            int len = sa->sun_path[0] == '\0' && salen > static_cast<int>(offsetof(struct sockaddr_un, sun_path))
                          ? pg_snprintf(service, static_cast<size_t>(servicelen), "@%.*s",
                                        salen - static_cast<int>(offsetof(struct sockaddr_un, sun_path)) - 1,
                                        sa->sun_path + 1)
                          : pg_snprintf(service, static_cast<size_t>(servicelen), "%s", sa->sun_path);
            if (len < 0 || len >= servicelen)
                rc = EAI_MEMORY;
        }
    }
    else
        rc = getnameinfo(addr, static_cast<socklen_t>(salen), node, static_cast<socklen_t>(nodelen), service,
                         static_cast<socklen_t>(servicelen), flags);
    if (rc != 0)
    {
        if (node != nullptr)
            pg_snprintf(node, static_cast<size_t>(nodelen), "???");
        if (service != nullptr)
            pg_snprintf(service, static_cast<size_t>(servicelen), "???");
    }
    return rc;
}

// Reads the current flags first so that the others survive the update.
bool pg_set_noblock(int sock)
{
    int flags = fcntl(sock, F_GETFL);
    if (flags < 0)
        return false;
    return fcntl(sock, F_SETFL, flags | O_NONBLOCK) != -1;
}

int pqGetpwuid(unsigned int uid, struct passwd* resultbuf, char* buffer, size_t buflen, struct passwd** result)
{
    return getpwuid_r(static_cast<uid_t>(uid), resultbuf, buffer, buflen, result);
}

int pg_link_canary_is_frontend(void)
{
    return 1;
}
