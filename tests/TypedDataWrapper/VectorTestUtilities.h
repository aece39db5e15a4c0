// Helpers of the differential tests: the splitmix64 stream shared with the generator scripts, CRC-32, the committed
// vector files (full lines and block digests), the fields of a line, and the environment's locale put in force.
#pragma once

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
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
