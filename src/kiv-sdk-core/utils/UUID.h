// Random identifiers of version 4: unique in practice (the request loop puts one into every request), not secret.
#pragma once

#include <cstdint>
#include <string>

namespace Kiv
{
namespace Utils
{
class UUID
{
public:
    explicit UUID(const unsigned char bytes[16]);

    /// 36 characters: upper-case hex of bytes 0-3, 4-5, 6-7, 8-9 and 10-15 joined by "-".
    operator std::string() const;
    const unsigned char* GetBytes() const { return m_uuid; }

    /// Two draws of the calling thread's MT19937-64 (seeded on its first use from GetCurrentThreadRandomSeed), least
    /// significant byte first, with the version (4) and RFC 4122 variant bits set.
    static UUID PseudoRandomUUID();

private:
    unsigned char m_uuid[16];
};

/// A per-thread seed: the next value of a process-wide MT19937-64 (seeded once from the operating system's random
/// source), under a process mutex, XOR the standard hash of the calling thread's identifier.
uint64_t GetCurrentThreadRandomSeed();
} // namespace Utils
} // namespace Kiv
