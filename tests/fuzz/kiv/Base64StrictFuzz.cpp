// Fuzz target: any bytes through the strict Base64 decoder, and the same bytes as data through an RFC 4648
// encoder written here and back. A decode that succeeds writes exactly the computed length and stays inside the
// output; re-encoding what it decoded and decoding that again gives the same bytes; encoded data always decodes.
#include "kiv-c-common/encoding.h"
#include "kiv-c-common/error.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}

std::string encode(const uint8_t* data, size_t size)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < size; i += 3)
    {
        uint32_t group = static_cast<uint32_t>(data[i]) << 16;
        if (i + 1 < size)
            group |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (i + 2 < size)
            group |= data[i + 2];
        out.push_back(kAlphabet[group >> 18]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(i + 1 < size ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back(i + 2 < size ? kAlphabet[group & 63] : '=');
    }
    return out;
}

// Decodes into a buffer with guard bytes after its capacity; returns false when the decoder refuses the text.
bool decode(const uint8_t* text, size_t size, std::vector<uint8_t>* out)
{
    kiv_byte_cursor in = kiv_byte_cursor_from_array(text, size);
    size_t length = 0;
    kiv_reset_error();
    if (kiv_base64_compute_decoded_len(&in, &length) != KIV_OP_SUCCESS)
    {
        check(kiv_last_error() == KIV_ERROR_INVALID_BASE64_STR);
        return false;
    }
    std::vector<uint8_t> storage(length + 4, 0xA5);
    kiv_byte_buf buf = kiv_byte_buf_from_empty_array(storage.data(), length);
    if (kiv_base64_decode(&in, &buf) != KIV_OP_SUCCESS)
    {
        check(kiv_last_error() == KIV_ERROR_INVALID_BASE64_STR && buf.len == 0);
        return false;
    }
    check(buf.len == length);
    for (size_t i = length; i < storage.size(); ++i)
        check(storage[i] == 0xA5);
    out->assign(storage.begin(), storage.begin() + static_cast<long>(length));
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> decoded;
    if (decode(data, size, &decoded))
    {
        std::string again = encode(decoded.data(), decoded.size());
        std::vector<uint8_t> twice;
        check(decode(reinterpret_cast<const uint8_t*>(again.data()), again.size(), &twice));
        check(twice == decoded);
    }

    std::string encoded = encode(data, size);
    std::vector<uint8_t> back;
    check(decode(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size(), &back));
    check(back.size() == size && (size == 0 || memcmp(back.data(), data, size) == 0));
    return 0;
}
