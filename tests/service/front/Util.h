// Byte, text and crypto helpers of the local test front (big-endian fields, hex, base64, digests, JSON).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zfront {

inline uint32_t ReadU32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint16_t ReadU16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

// Builds one protocol message: type byte (none for start-up style packets), length word, body.
class MessageBuilder
{
public:
    explicit MessageBuilder(char type = 0);
    MessageBuilder& Int32(int32_t v);
    MessageBuilder& Int16(int16_t v);
    MessageBuilder& Byte(uint8_t v);
    MessageBuilder& Str(const std::string& s); // with terminating NUL
    MessageBuilder& Bytes(const void* p, size_t n);
    MessageBuilder& Bytes(const std::string& s) { return Bytes(s.data(), s.size()); }
    std::string Done(); // patches the length word

private:
    std::string m_data;
    size_t m_lengthAt;
};

// Cursor over a message body; every read fails softly (Ok() turns false) past the end.
class BodyReader
{
public:
    BodyReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    int32_t Int32();
    int16_t Int16();
    std::string Str(); // up to the NUL, which is consumed
    std::string Bytes(size_t n);
    bool Ok() const { return m_ok; }
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_ok ? m_n - m_pos : 0; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_pos = 0;
    bool m_ok = true;
};

std::string ErrorMessage(const std::string& severity, const std::string& sqlstate, const std::string& text);

std::string ToHex(const std::string& bytes);
bool FromHex(const std::string& hex, std::string& out);
std::string Base64Encode(const std::string& bytes);
bool Base64Decode(const std::string& text, std::string& out);     // standard alphabet, padding optional
bool Base64UrlDecode(const std::string& text, std::string& out);  // URL-safe alphabet, no padding

std::string Sha256(const std::string& data);
std::string Md5Hex(const std::string& data);
std::string HmacSha256(const std::string& key, const std::string& data);
std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, int iterations);
std::string RandomBytes(size_t n);
bool ConstantTimeEqual(const std::string& a, const std::string& b); // length leak only

std::string JsonEscape(const std::string& s);

// Top-level members of a JSON object: strings unescaped, other values as their raw text. False when malformed.
bool ParseFlatJsonObject(const std::string& text, std::map<std::string, std::string>& out);

std::vector<std::string> Split(const std::string& s, char sep);
std::string Lower(std::string s);

} // namespace zfront
