// Fuzz target: any text through the SDK's lenient Base64 decoder, and the same bytes as data through its encoder and
// back. The decoder never rejects and its output has the size its rule gives; encoded data always decodes to itself.
#include "kiv-sdk-core/utils/base64/Base64.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Kiv::Utils::Base64::Base64 codec;
    std::string text(reinterpret_cast<const char*>(data), size);
    Kiv::Utils::ByteBuffer decoded = codec.Decode(text);
    size_t padding = size >= 2 && text[size - 1] == '=' ? (text[size - 2] == '=' ? 2 : 1) : 0;
    size_t expected = size < 2 || padding > 3 * size / 4 ? 0 : 3 * size / 4 - padding;
    check(decoded.GetLength() == expected);

    Kiv::Utils::ByteBuffer bytes(data, size);
    std::string encoded = codec.Encode(bytes);
    check(encoded.size() == 4 * ((size + 2) / 3));
    Kiv::Utils::ByteBuffer back = codec.Decode(encoded);
    check(back == bytes);
    return 0;
}
