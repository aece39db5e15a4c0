// The lenient Base64 codec.
#include "kiv-sdk-core/utils/base64/Base64.h"

#include <cstring>

namespace Kiv
{
namespace Utils
{
namespace Base64
{
namespace
{
// Converts between bytes and text through two tables that the constructor fills and the const
// methods only read. Encode turns three bytes into four six-bit indexes; Decode looks characters
// up in the reverse table and packs their values back into bytes. Padding has its own marker, 255,
// which no index from 0 to 63 can equal.
constexpr char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kPaddingValue = 255;
} // namespace

Base64::Base64(const char* encodingTable)
{
    if (encodingTable == nullptr || std::strlen(encodingTable) != 64)
        encodingTable = kStandardAlphabet;
    std::memcpy(m_mimeBase64EncodingTable, encodingTable, 64);
    // The zero fill is what makes characters outside the alphabet decode as 0.
    std::memset(m_mimeBase64DecodingTable, 0, sizeof(m_mimeBase64DecodingTable));
    for (uint8_t i = 0; i < 64; ++i)
        m_mimeBase64DecodingTable[static_cast<uint8_t>(encodingTable[i])] = i;
    // Set after the loop, so "=" means padding even if the given alphabet contains it.
    m_mimeBase64DecodingTable[static_cast<uint8_t>('=')] = kPaddingValue;
}

std::string Base64::Encode(const ByteBuffer& buffer) const
{
    size_t length = buffer.GetLength();
    const unsigned char* bytes = buffer.GetUnderlyingData();
    std::string text(4 * ((length + 2) / 3), '=');
    for (size_t in = 0, out = 0; in < length; in += 3, out += 4)
    {
        uint32_t group = static_cast<uint32_t>(bytes[in]) << 16;
        if (in + 1 < length)
            group |= static_cast<uint32_t>(bytes[in + 1]) << 8;
        if (in + 2 < length)
            group |= bytes[in + 2];
        // The group holds 24 bits, so this index is at most 63. A lone byte 0x4D gives indexes 19
        // and 16, and the text "TQ==".
        text[out] = m_mimeBase64EncodingTable[group >> 18];
        text[out + 1] = m_mimeBase64EncodingTable[(group >> 12) & 63];
        text[out + 2] = m_mimeBase64EncodingTable[(group >> 6) & 63];
        text[out + 3] = m_mimeBase64EncodingTable[group & 63];
    }
    // Missing bytes were encoded as zero bits, so their characters are overwritten with padding.
    if (length % 3 != 0)
        text[text.size() - 1] = '=';
    if (length % 3 == 1)
        text[text.size() - 2] = '=';
    return text;
}

ByteBuffer Base64::Decode(const std::string& str) const
{
    size_t length = str.size();
    if (length < 2)
        return ByteBuffer();
    size_t padding = 0;
    if (str[length - 1] == '=')
        padding = str[length - 2] == '=' ? 2 : 1;
    // Padding longer than the groups it ends ("==") would give a negative size: nothing is decoded then.
    if (padding > 3 * length / 4)
        return ByteBuffer();
    // "TWE=" gives 3 * 4 / 4 - 1 = 2 bytes.
    size_t decodedLength = 3 * length / 4 - padding;
    ByteBuffer decoded(decodedLength);
    auto value = [this](char c) { return m_mimeBase64DecodingTable[static_cast<uint8_t>(c)]; };
    size_t out = 0;
    for (size_t in = 0; in + 4 <= length; in += 4)
    {
        uint8_t v[4] = {value(str[in]), value(str[in + 1]), value(str[in + 2]), value(str[in + 3])};
        // The "=" of padding decodes to 255 and contributes no bits.
        uint8_t bits[4];
        for (int i = 0; i < 4; ++i)
            bits[i] = v[i] == kPaddingValue ? 0 : v[i];
        // The bound on out keeps writes inside the buffer when the text holds more groups than its
        // size allows for.
        if (out < decodedLength)
            decoded[out++] = static_cast<unsigned char>((bits[0] << 2) | (bits[1] >> 4));
        if (v[2] != kPaddingValue && out < decodedLength)
            decoded[out++] = static_cast<unsigned char>(((bits[1] & 0x0F) << 4) | (bits[2] >> 2));
        if (v[2] != kPaddingValue && v[3] != kPaddingValue && out < decodedLength)
            decoded[out++] = static_cast<unsigned char>(((bits[2] & 0x03) << 6) | bits[3]);
    }
    return decoded;
}
} // namespace Base64
} // namespace Utils
} // namespace Kiv
