// Helpers of the differential tests: the splitmix64 stream shared with the generator scripts and the inputs the
// scripts draw from it, CRC-32, the committed vector files (full lines and block digests), the fields of a line, and
// the environment's locale put in force.
#pragma once

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace OvrinTest
{
/// splitmix64, as the scripts' Rng.
class Rng
{
public:
    explicit Rng(std::uint64_t in_seed) : m_state(in_seed) {}

    std::uint64_t Next()
    {
        m_state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t Below(std::uint64_t in_limit) { return Next() % in_limit; }

    std::string Digits(std::uint64_t in_count)
    {
        std::string digits;
        for (std::uint64_t i = 0; i < in_count; ++i)
            digits += static_cast<char>('0' + Below(10));
        return digits;
    }

    char NonZeroDigit() { return static_cast<char>('1' + Below(9)); }

private:
    std::uint64_t m_state;
};

/// The decimal digits of a value, with "-" before a negative one.
inline std::string DecimalDigits(unsigned __int128 in_value)
{
    std::string digits;
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(in_value % 10)));
        in_value /= 10;
    } while (in_value);
    return digits;
}

inline std::string DecimalDigits(__int128 in_value)
{
    return in_value < 0 ? "-" + DecimalDigits(0 - static_cast<unsigned __int128>(in_value))
                        : DecimalDigits(static_cast<unsigned __int128>(in_value));
}

/// Lower-case hexadecimal digits of a value, padded with zeros to in_width digits.
inline std::string HexDigits(unsigned __int128 in_value, int in_width = 0)
{
    std::string digits;
    do
    {
        digits.insert(digits.begin(), "0123456789abcdef"[static_cast<int>(in_value % 16)]);
        in_value /= 16;
    } while (in_value);
    if (static_cast<int>(digits.size()) < in_width)
        digits.insert(0, static_cast<std::size_t>(in_width) - digits.size(), '0');
    return digits;
}

/// 10^in_exponent (at most 19).
inline std::uint64_t PowerOfTen(std::uint64_t in_exponent)
{
    std::uint64_t value = 1;
    while (in_exponent--)
        value *= 10;
    return value;
}

/// The low bits of a value as an integer of the width, read as signed or unsigned.
inline __int128 Wrap(unsigned __int128 in_value, int in_bits, bool in_signed)
{
    const unsigned __int128 low = in_value & ((static_cast<unsigned __int128>(1) << in_bits) - 1);
    const bool negative = in_signed && (low >> (in_bits - 1)) != 0;
    return negative ? static_cast<__int128>(low) - (static_cast<__int128>(1) << in_bits) : static_cast<__int128>(low);
}

/// gen_number_to_c_vectors.py's integer_value, call for call.
inline __int128 IntegerValue(Rng& io_rng, int in_bits, bool in_signed)
{
    const std::uint64_t kind = io_rng.Below(4);
    if (0 == kind)
        return Wrap(io_rng.Next(), in_bits, in_signed);
    if (1 == kind)
    {
        const int power = 1 + static_cast<int>(io_rng.Below(static_cast<std::uint64_t>(in_bits)));
        const __int128 value = (static_cast<__int128>(1) << power) + static_cast<__int128>(io_rng.Below(5)) - 2;
        return Wrap(static_cast<unsigned __int128>(io_rng.Below(2) ? -value : value), in_bits, in_signed);
    }
    if (2 == kind)
        return Wrap(static_cast<unsigned __int128>(static_cast<__int128>(io_rng.Below(2001)) - 1000), in_bits,
                    in_signed);
    const __int128 value =
        static_cast<__int128>(PowerOfTen(io_rng.Below(20))) + static_cast<__int128>(io_rng.Below(3)) - 1;
    return Wrap(static_cast<unsigned __int128>(io_rng.Below(2) ? -value : value), in_bits, in_signed);
}

/// The bits of a double, or of the single nearest it.
inline std::uint64_t BitsOf(double in_value, bool in_real)
{
    if (in_real)
    {
        const float single = static_cast<float>(in_value);
        std::uint32_t bits;
        std::memcpy(&bits, &single, sizeof bits);
        return bits;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &in_value, sizeof bits);
    return bits;
}

/// gen_number_to_c_vectors.py's approx_bits, call for call: whether the value is a REAL, and its bits.
inline std::pair<bool, std::uint64_t> ApproximateBits(Rng& io_rng)
{
    const bool real = 0 == io_rng.Below(3);
    const std::uint64_t sign = 1ull << (real ? 31 : 63);
    const std::uint64_t kind = io_rng.Below(6);
    if (0 == kind)
        return {real, io_rng.Next() & (real ? 0xFFFFFFFFull : ~0ull)};
    if (1 == kind)
    {
        static const std::uint64_t POWERS[] = {7, 8, 15, 16, 31, 32, 63, 64};
        const std::uint64_t power = POWERS[io_rng.Below(8)];
        const std::uint64_t base = real ? (127 + power) << 23 : (1023 + power) << 52;
        const std::uint64_t bits = base + io_rng.Below(7) - 3;
        return {real, bits | (io_rng.Below(2) ? sign : 0)};
    }
    if (2 == kind)
    {
        static const int HALVES[] = {127, 128, 255, 256, 32767, 32768, 65535, 65536, 0, 1, 2};
        const double value = (HALVES[io_rng.Below(11)] * 2 + 1) / 2.0;
        return {real, BitsOf(io_rng.Below(2) ? -value : value, real)};
    }
    if (3 == kind)
    {
        const double numerator = static_cast<double>(io_rng.Below(1000000));
        const double value = numerator / static_cast<double>(PowerOfTen(io_rng.Below(7)));
        return {real, BitsOf(io_rng.Below(2) ? -value : value, real)};
    }
    if (4 == kind)
    {
        static const double BASES[] = {999999999.0, 1e9, 2147483647.0, 1e15, 1e-15, 1e-7,
                                       1e16,        0.1, FLT_MAX,      1e38, 1e6,   0.5};
        const std::uint64_t base = BitsOf(BASES[io_rng.Below(12)], real);
        const std::uint64_t bits = base + io_rng.Below(5) - 2;
        return {real, bits | (io_rng.Below(2) ? sign : 0)};
    }
    static const double SPECIALS[] = {0.0, -0.0, INFINITY, -INFINITY, std::numeric_limits<double>::quiet_NaN(),
                                      0.5, 1.0,  1.5,      2.0,       -0.5};
    return {real, BitsOf(SPECIALS[io_rng.Below(10)], real)};
}

inline std::uint32_t Crc32(const std::string& in_text)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : in_text)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// A committed vector file: every n-th line in full and a CRC-32 per block of lines.
struct VectorFile
{
    std::map<std::size_t, std::string> fullLines; // by line index
    std::vector<std::uint32_t> blockDigests;      // by block
    bool loaded = false;

    explicit VectorFile(const std::string& in_path)
    {
        std::ifstream in(in_path);
        std::string line;
        while (std::getline(in, line))
        {
            if (line.rfind("V ", 0) == 0)
            {
                const std::size_t space = line.find(' ', 2);
                fullLines[std::stoul(line.substr(2, space - 2))] = line.substr(space + 1);
            }
            else if (line.rfind("H ", 0) == 0)
            {
                std::istringstream fields(line.substr(2));
                std::size_t block = 0;
                std::string digest;
                fields >> block >> digest;
                blockDigests.resize(block + 1);
                blockDigests[block] = static_cast<std::uint32_t>(std::stoul(digest, nullptr, 16));
            }
        }
        loaded = !blockDigests.empty();
    }
};

/// Compares generated lines with a vector file: full lines exactly, the others through their block digests.
/// Returns a report of the first failures ("" when everything matches).
template <typename MakeLine>
std::string CompareWithVectors(const VectorFile& in_file, std::size_t in_lineCount, std::size_t in_blockSize,
                               const char* in_script, MakeLine&& in_makeLine)
{
    std::string report;
    int failures = 0;
    std::vector<std::string> block;
    for (std::size_t index = 0; index < in_lineCount; ++index)
    {
        block.push_back(in_makeLine(index));
        const auto full = in_file.fullLines.find(index);
        if (full != in_file.fullLines.end() && full->second != block.back() && failures++ < 10)
            report += "line " + std::to_string(index) + "\n  expected " + full->second + "\n  actual   " +
                      block.back() + "\n";
        if (block.size() == in_blockSize || index + 1 == in_lineCount)
        {
            const std::size_t number = index / in_blockSize;
            std::string joined;
            for (const std::string& line : block)
                joined += (joined.empty() ? "" : "\n") + line;
            if ((number >= in_file.blockDigests.size() || in_file.blockDigests[number] != Crc32(joined)) &&
                failures++ < 10)
            {
                report += "block " + std::to_string(number) + " differs (expected lines: /usr/bin/python3 " +
                          in_script + " --block " + std::to_string(number) + "), actual:\n" + joined + "\n";
            }
            block.clear();
        }
    }
    return report;
}
/// The tab-separated fields of a committed vector line.
inline std::vector<std::string> SplitTabs(const std::string& in_line)
{
    std::vector<std::string> fields;
    std::istringstream stream(in_line);
    std::string field;
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    return fields;
}

/// One line of a tab-separated vector file: its text (for failure messages) and its fields.
struct VectorLine
{
    std::string text;
    std::vector<std::string> fields;
};

/// The lines of a tab-separated vector file but the empty ones and the comments ("#"); none when it cannot be read.
inline std::vector<VectorLine> ReadVectorLines(const std::string& in_path)
{
    std::vector<VectorLine> lines;
    std::ifstream in(in_path);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && '#' != line[0])
            lines.push_back({line, SplitTabs(line)});
    }
    return lines;
}

/// A conversion's result as the scripts write it: "22003 large" as "22003L", "01S07 down" as "01S07D", "-" for none.
inline std::string ResultLetters(std::string in_result)
{
    for (const auto& [word, letter] : {std::pair<const char*, const char*>{" large", "L"},
                                       {" small", "S"},
                                       {" invalid", "I"},
                                       {" down", "D"},
                                       {" up", "U"}})
    {
        const std::size_t at = in_result.find(word);
        if (std::string::npos != at)
            in_result.replace(at, std::strlen(word), letter);
    }
    return in_result.empty() ? "-" : in_result;
}

/// Puts the locale the environment names in force for a test, as an application that calls setlocale(LC_ALL, "")
/// does, and restores the previous one.
class EnvironmentLocale
{
public:
    EnvironmentLocale() : m_previous(std::setlocale(LC_ALL, nullptr)), m_set(nullptr != std::setlocale(LC_ALL, "")) {}
    ~EnvironmentLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    EnvironmentLocale(const EnvironmentLocale&) = delete;
    EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;

    /// Whether it is in force: installed, and for a German one (LC_ALL de_DE...) with its decimal comma.
    bool IsSet() const
    {
        const char* requested = std::getenv("LC_ALL");
        const bool german = requested && std::string(requested).rfind("de_DE", 0) == 0;
        return m_set && (!german || 0 == std::strcmp(",", std::localeconv()->decimal_point));
    }

private:
    std::string m_previous;
    bool m_set;
};
} // namespace OvrinTest
