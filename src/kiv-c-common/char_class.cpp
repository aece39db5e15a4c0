// The ASCII character classes and lookup tables, built at compile time.
#include "kiv-c-common/char_class.h"

#include <array>

namespace
{
using ByteTable = std::array<uint8_t, 256>;

// The loop counter is an int because a uint8_t could never reach 256 and the loop would not end.
// For "Q" the entry is 81 - 65 + 97 = 113, "q".
constexpr ByteTable make_to_lower()
{
    ByteTable table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<uint8_t>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    return table;
}

// Letters continue after 9, so "F" gives 70 - 65 + 10 = 15. The filler 255 lies outside 0 to 15
// and cannot be mistaken for a digit, not even for "0".
constexpr ByteTable make_hex_to_num()
{
    ByteTable table{};
    for (int b = 0; b < 256; ++b)
    {
        if (b >= '0' && b <= '9')
            table[b] = static_cast<uint8_t>(b - '0');
        else if (b >= 'a' && b <= 'f')
            table[b] = static_cast<uint8_t>(b - 'a' + 10);
        else if (b >= 'A' && b <= 'F')
            table[b] = static_cast<uint8_t>(b - 'A' + 10);
        else
            table[b] = 255;
    }
    return table;
}

constexpr ByteTable s_to_lower = make_to_lower();
constexpr ByteTable s_hex_to_num = make_hex_to_num();
// Checks also that a byte beyond ASCII, 0xC4, is left alone.
static_assert(s_to_lower['Q'] == 'q' && s_to_lower['q'] == 'q' && s_to_lower['@'] == '@' && s_to_lower[0xC4] == 0xC4);
static_assert(s_hex_to_num['7'] == 7 && s_hex_to_num['f'] == 15 && s_hex_to_num['F'] == 15 && s_hex_to_num['g'] == 255);
} // namespace

bool kiv_isalpha(uint8_t ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool kiv_isdigit(uint8_t ch)
{
    return ch >= '0' && ch <= '9';
}

bool kiv_isalnum(uint8_t ch)
{
    return kiv_isalpha(ch) || kiv_isdigit(ch);
}

bool kiv_isxdigit(uint8_t ch)
{
    // Reads the same table as the hex reader, so both agree on what a digit is.
    return s_hex_to_num[ch] != 255;
}

bool kiv_isspace(uint8_t ch)
{
    // The range from "\t" to "\r" is the five consecutive codes 9 to 13.
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

const uint8_t* kiv_lookup_table_to_lower_get(void)
{
    return s_to_lower.data();
}

const uint8_t* kiv_lookup_table_hex_to_num_get(void)
{
    return s_hex_to_num.data();
}
