// CRC-32 (ISO-HDLC), CRC-32C (Castagnoli) and CRC-64/NVME: reflected, initial value all ones, final value inverted.
// Each continues from the checksum of the data before it: crc(a + b) = crc(b, crc(a)); the first piece starts at 0.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Any length; inputs above 2147483647 bytes are checksummed in pieces of that size. Empty input returns previous.
uint32_t kiv_checksums_crc32_ex(const uint8_t* input, size_t length, uint32_t previous);
uint32_t kiv_checksums_crc32c_ex(const uint8_t* input, size_t length, uint32_t previous);
uint64_t kiv_checksums_crc64nvme_ex(const uint8_t* input, size_t length, uint64_t previous);

// The software routines behind them: slicing by 16 (32-bit checks) and by 8 (64-bit check) over aligned words. A
// length below 1 (or a null input for CRC-64) returns previous.
uint32_t kiv_checksums_crc32_sw(const uint8_t* input, int length, uint32_t previous);
uint32_t kiv_checksums_crc32c_sw(const uint8_t* input, int length, uint32_t previous);
uint64_t kiv_checksums_crc64nvme_sw(const uint8_t* input, int length, uint64_t previous);
