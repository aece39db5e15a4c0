// Hex encoding and the strict Base64 decoder.
#include "kiv-c-common/encoding.h"

#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/error.h"

#include <array>

namespace
{
// Turns bytes into hex text appended to a growing buffer, and decodes padded Base64 into storage
// the buffer already has. The decoder looks up each character in a table built at compile time,
// works out the exact output size and checks the capacity before it writes. Full groups go through
// a loop, the last group apart because only it may hold padding, and the output length is set at
// the very end.
constexpr char kHexDigits[] = "0123456789abcdef";

// Both markers lie above 63, so the single test in base64_letter rejects padding and foreign
// characters alike.
constexpr uint8_t kBase64Padding = 0xFE;
constexpr uint8_t kBase64Invalid = 0xFF;

constexpr std::array<uint8_t, 256> make_base64_decoding()
{
    std::array<uint8_t, 256> table{};
    // Everything starts as invalid, so only characters entered below are accepted.
    for (auto& value : table)
        value = kBase64Invalid;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = static_cast<uint8_t>(c - 'A');
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<uint8_t>(c - 'a' + 26);
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<uint8_t>(c - '0' + 52);
    table['+'] = 62;
    table['/'] = 63;
    table['='] = kBase64Padding;
    return table;
}

constexpr std::array<uint8_t, 256> s_base64_decoding = make_base64_decoding();
static_assert(s_base64_decoding['A'] == 0 && s_base64_decoding['z'] == 51 && s_base64_decoding['9'] == 61);
static_assert(s_base64_decoding[0] == kBase64Invalid && s_base64_decoding['-'] == kBase64Invalid);

bool base64_letter(uint8_t c, uint8_t* value)
{
    *value = s_base64_decoding[c];
    return *value < 64;
}
} // namespace

int kiv_hex_encode_append_dynamic(const kiv_byte_cursor* to_encode, kiv_byte_buf* output)
{
    size_t encoded_len = 0;
    // Overflow and growth are settled before the first write, so a failure appends nothing.
    if (kiv_mul_size_checked(to_encode->len, 2, &encoded_len) != KIV_OP_SUCCESS ||
        kiv_byte_buf_reserve_relative(output, encoded_len) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // Taken after the reservation, since growing may move the storage.
    uint8_t* out = output->buffer + output->len;
    for (size_t i = 0; i < to_encode->len; ++i)
    {
        *out++ = static_cast<uint8_t>(kHexDigits[to_encode->ptr[i] >> 4]);
        *out++ = static_cast<uint8_t>(kHexDigits[to_encode->ptr[i] & 0x0F]);
    }
    output->len += encoded_len;
    return KIV_OP_SUCCESS;
}

int kiv_base64_compute_decoded_len(const kiv_byte_cursor* input, size_t* decoded_len)
{
    size_t len = input->len;
    if (len == 0)
    {
        *decoded_len = 0;
        return KIV_OP_SUCCESS;
    }
    if (len % 4 != 0)
        return kiv_raise_error(KIV_ERROR_INVALID_BASE64_STR);
    size_t tripled = 0;
    if (kiv_mul_size_checked(len, 3, &tripled) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    size_t padding = 0;
    // The length is at least 4 here, so both reads are in range. Eight characters ending in "=="
    // give 24 / 4 - 2 = 4 bytes.
    if (input->ptr[len - 1] == '=')
        padding = input->ptr[len - 2] == '=' ? 2 : 1;
    *decoded_len = tripled / 4 - padding;
    return KIV_OP_SUCCESS;
}

int kiv_base64_decode(const kiv_byte_cursor* to_decode, kiv_byte_buf* output)
{
    if (to_decode->len == 0)
    {
        output->len = 0;
        return KIV_OP_SUCCESS;
    }
    size_t decoded_len = 0;
    if (kiv_base64_compute_decoded_len(to_decode, &decoded_len) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    if (output->capacity < decoded_len)
        return kiv_raise_error(KIV_ERROR_SHORT_BUFFER);

    const uint8_t* in = to_decode->ptr;
    uint8_t* out = output->buffer;
    size_t groups = to_decode->len / 4;
    // At least one group exists at this point, and the loop leaves the last one for the code
    // below, with in pointing at it.
    for (size_t g = 0; g + 1 < groups; ++g, in += 4)
    {
        // "TWFu" looks up as 19, 22, 5, 46 and packs into 77, 97, 110, "Man". The casts drop the
        // high bits that the previous byte has already taken.
        uint8_t v[4];
        for (int i = 0; i < 4; ++i)
            if (!base64_letter(in[i], &v[i]))
                return kiv_raise_error(KIV_ERROR_INVALID_BASE64_STR);
        *out++ = static_cast<uint8_t>(v[0] << 2 | v[1] >> 4);
        *out++ = static_cast<uint8_t>(v[1] << 4 | v[2] >> 2);
        *out++ = static_cast<uint8_t>(v[2] << 6 | v[3]);
    }

    // The last group: two letters, then letters or "=", where a "=" in the third place needs one in the fourth.
    uint8_t v[4] = {};
    if (!base64_letter(in[0], &v[0]) || !base64_letter(in[1], &v[1]))
        return kiv_raise_error(KIV_ERROR_INVALID_BASE64_STR);
    bool third_padded = in[2] == '=';
    bool fourth_padded = in[3] == '=';
    // A padded place skips its lookup and keeps the value 0 in v.
    if ((!third_padded && !base64_letter(in[2], &v[2])) || (!fourth_padded && !base64_letter(in[3], &v[3])) ||
        (third_padded && !fourth_padded))
        return kiv_raise_error(KIV_ERROR_INVALID_BASE64_STR);
    *out++ = static_cast<uint8_t>(v[0] << 2 | v[1] >> 4);
    // "TQ==" writes one byte and "TWE=" two, matching the padding subtracted from decoded_len.
    if (!third_padded)
        *out++ = static_cast<uint8_t>(v[1] << 4 | v[2] >> 2);
    if (!fourth_padded)
        *out++ = static_cast<uint8_t>(v[2] << 6 | v[3]);

    output->len = decoded_len;
    return KIV_OP_SUCCESS;
}
