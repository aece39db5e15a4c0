// Version-4 identifiers from per-thread generators.
#include "kiv-sdk-core/utils/UUID.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

namespace Kiv
{
namespace Utils
{
namespace
{
// Builds identifiers from 16 pseudo-random bytes and writes them as hex text. Each thread draws
// from its own generator without locking; only its seed comes from a process-wide generator behind
// a mutex. The masks clear the bits that the version and variant then occupy.
constexpr size_t kUuidSize = 16;
constexpr unsigned char kVersionMask = 0x0F;
constexpr unsigned char kVersion4 = 0x40;
constexpr unsigned char kVariantMask = 0x3F;
constexpr unsigned char kVariantRfc4122 = 0x80;
} // namespace

UUID::UUID(const unsigned char bytes[16])
{
    std::memcpy(m_uuid, bytes, kUuidSize);
}

UUID::operator std::string() const
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < kUuidSize; ++i)
    {
        // Hyphens go before these bytes, giving groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(kDigits[m_uuid[i] >> 4]);
        text.push_back(kDigits[m_uuid[i] & 0x0F]);
    }
    return text;
}

uint64_t GetCurrentThreadRandomSeed()
{
    static std::mutex s_lock;
    static std::mt19937_64 s_processGenerator(static_cast<uint32_t>(std::random_device()()));
    uint64_t next = 0;
    {
        // The generator changes its state on each draw, so threads must take turns.
        std::lock_guard<std::mutex> guard(s_lock);
        next = s_processGenerator();
    }
    return next ^ std::hash<std::thread::id>()(std::this_thread::get_id());
}

UUID UUID::PseudoRandomUUID()
{
    thread_local std::mt19937_64 s_threadGenerator(GetCurrentThreadRandomSeed());
    unsigned char bytes[kUuidSize];
    for (size_t half = 0; half < 2; ++half)
    {
        uint64_t draw = s_threadGenerator();
        for (size_t i = 0; i < 8; ++i)
            bytes[8 * half + i] = static_cast<unsigned char>(draw >> (8 * i));
    }
    // Keeps the low four bits: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & kVersionMask) | kVersion4);
    // Keeps the low six bits: 0xFF becomes 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & kVariantMask) | kVariantRfc4122);
    return UUID(bytes);
}
} // namespace Utils
} // namespace Kiv
