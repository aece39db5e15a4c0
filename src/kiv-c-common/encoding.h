// Lower-case hex encoding and strict Base64 decoding (RFC 4648 section 4 alphabet, padding required).
#pragma once

#include "kiv-c-common/byte_buf.h"

// Appends two lower-case hex digits per byte, high nibble first, growing the buffer exactly; no terminator.
int kiv_hex_encode_append_dynamic(const kiv_byte_cursor* to_encode, kiv_byte_buf* output);

// Decoded length of padded Base64 text: 0 for empty text; a length that is not a multiple of 4 raises
// KIV_ERROR_INVALID_BASE64_STR. The characters themselves are not checked here.
int kiv_base64_compute_decoded_len(const kiv_byte_cursor* input, size_t* decoded_len);

// Decodes into output from the start of its storage (not appended). Bad length or characters, "=" outside the last
// group or a "=" in the third place not followed by "=" raise KIV_ERROR_INVALID_BASE64_STR; too little capacity
// KIV_ERROR_SHORT_BUFFER. On failure output->len is unchanged, though its storage may have been written.
int kiv_base64_decode(const kiv_byte_cursor* to_decode, kiv_byte_buf* output);
