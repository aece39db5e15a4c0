// ASCII character classes and the 256-byte lookup tables (lower case, hex digits) behind case-insensitive compares
// and hashing; none depends on the process locale.
#pragma once

#include <stdint.h>

bool kiv_isalnum(uint8_t ch);
bool kiv_isalpha(uint8_t ch);
bool kiv_isdigit(uint8_t ch);
bool kiv_isxdigit(uint8_t ch);
// Tab, line feed, vertical tab, form feed, carriage return and space.
bool kiv_isspace(uint8_t ch);

// "A" to "Z" map to "a" to "z", every other byte to itself.
const uint8_t* kiv_lookup_table_to_lower_get(void);
// "0" to "9", "a" to "f" and "A" to "F" map to their values, every other byte to 255.
const uint8_t* kiv_lookup_table_hex_to_num_get(void);
