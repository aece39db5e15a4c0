// Byte, text and crypto helpers of the local test front.
#include "Util.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cctype>
#include <stdexcept>

namespace zfront {

MessageBuilder::MessageBuilder(char type)
{
    if (type)
        m_data.push_back(type);
    m_lengthAt = m_data.size();
    m_data.append(4, '\0');
}

MessageBuilder& MessageBuilder::Int32(int32_t v)
{
    uint32_t u = uint32_t(v);
    char b[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
    m_data.append(b, 4);
    return *this;
}

MessageBuilder& MessageBuilder::Int16(int16_t v)
{
    uint16_t u = uint16_t(v);
    char b[2] = {char(u >> 8), char(u)};
    m_data.append(b, 2);
    return *this;
}

MessageBuilder& MessageBuilder::Byte(uint8_t v)
{
    m_data.push_back(char(v));
    return *this;
}

MessageBuilder& MessageBuilder::Str(const std::string& s)
{
    m_data.append(s);
    m_data.push_back('\0');
    return *this;
}

MessageBuilder& MessageBuilder::Bytes(const void* p, size_t n)
{
    m_data.append(static_cast<const char*>(p), n);
    return *this;
}

std::string MessageBuilder::Done()
{
    uint32_t len = uint32_t(m_data.size() - m_lengthAt);
    m_data[m_lengthAt] = char(len >> 24);
    m_data[m_lengthAt + 1] = char(len >> 16);
    m_data[m_lengthAt + 2] = char(len >> 8);
    m_data[m_lengthAt + 3] = char(len);
    return m_data;
}

int32_t BodyReader::Int32()
{
    if (!m_ok || m_n - m_pos < 4) {
        m_ok = false;
        return 0;
    }
    int32_t v = int32_t(ReadU32(m_p + m_pos));
    m_pos += 4;
    return v;
}

int16_t BodyReader::Int16()
{
    if (!m_ok || m_n - m_pos < 2) {
        m_ok = false;
        return 0;
    }
    int16_t v = int16_t(ReadU16(m_p + m_pos));
    m_pos += 2;
    return v;
}

std::string BodyReader::Str()
{
    if (!m_ok)
        return {};
    for (size_t i = m_pos; i < m_n; ++i) {
        if (m_p[i] == 0) {
            std::string s(reinterpret_cast<const char*>(m_p + m_pos), i - m_pos);
            m_pos = i + 1;
            return s;
        }
    }
    m_ok = false;
    return {};
}

std::string BodyReader::Bytes(size_t n)
{
    if (!m_ok || m_n - m_pos < n) {
        m_ok = false;
        return {};
    }
    std::string s(reinterpret_cast<const char*>(m_p + m_pos), n);
    m_pos += n;
    return s;
}

std::string ErrorMessage(const std::string& severity, const std::string& sqlstate, const std::string& text)
{
    MessageBuilder m('E');
    m.Byte('S').Str(severity).Byte('V').Str(severity).Byte('C').Str(sqlstate).Byte('M').Str(text).Byte(0);
    return m.Done();
}

std::string ToHex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

bool FromHex(const std::string& hex, std::string& out)
{
    if (hex.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (size_t j = i; j < i + 2; ++j) {
            char c = hex[j];
            int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                : -1;
            if (d < 0)
                return false;
            v = v * 16 + d;
        }
        out.push_back(char(v));
    }
    return true;
}

std::string Base64Encode(const std::string& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

bool Base64Decode(const std::string& textIn, std::string& out)
{
    std::string text = textIn;
    while (text.size() % 4)
        text.push_back('=');
    size_t pad = 0;
    if (!text.empty() && text.back() == '=')
        ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=')
        ++pad;
    out.assign(text.size() / 4 * 3 + 1, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0 || size_t(n) < pad)
        return false;
    out.resize(size_t(n) - pad);
    return true;
}

bool Base64UrlDecode(const std::string& text, std::string& out)
{
    std::string std = text;
    for (char& c : std) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            return false;
    }
    return Base64Decode(std, out);
}

static std::string Digest(const EVP_MD* md, const std::string& data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(data.data(), data.size(), out, &n, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    return std::string(reinterpret_cast<char*>(out), n);
}

std::string Sha256(const std::string& data) { return Digest(EVP_sha256(), data); }
std::string Md5Hex(const std::string& data) { return ToHex(Digest(EVP_md5(), data)); }

std::string HmacSha256(const std::string& key, const std::string& data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
              data.size(), out, &n))
        throw std::runtime_error("hmac failed");
    return std::string(reinterpret_cast<char*>(out), n);
}

std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, int iterations)
{
    std::string out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), iterations, EVP_sha256(), 32,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("pbkdf2 failed");
    return out;
}

std::string RandomBytes(size_t n)
{
    std::string out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(n)) != 1)
        throw std::runtime_error("random generator failed");
    return out;
}

bool ConstantTimeEqual(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string JsonEscape(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char b[8];
                snprintf(b, sizeof b, "\\u%04x", c);
                out += b;
            } else {
                out.push_back(char(c));
            }
        }
    }
    out.push_back('"');
    return out;
}

namespace {

struct JsonScanner
{
    const std::string& t;
    size_t i = 0;
    void Ws()
    {
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i])))
            ++i;
    }
    bool String(std::string& out)
    {
        if (i >= t.size() || t[i] != '"')
            return false;
        ++i;
        out.clear();
        while (i < t.size()) {
            char c = t[i++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (i >= t.size())
                return false;
            char e = t[i++];
            switch (e) {
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'u': {
                if (i + 4 > t.size())
                    return false;
                unsigned v = unsigned(std::stoul(t.substr(i, 4), nullptr, 16));
                i += 4;
                if (v < 0x80) {
                    out.push_back(char(v));
                } else if (v < 0x800) {
                    out.push_back(char(0xC0 | (v >> 6)));
                    out.push_back(char(0x80 | (v & 0x3F)));
                } else {
                    out.push_back(char(0xE0 | (v >> 12)));
                    out.push_back(char(0x80 | ((v >> 6) & 0x3F)));
                    out.push_back(char(0x80 | (v & 0x3F)));
                }
                break;
            }
            default: out.push_back(e);
            }
        }
        return false;
    }
    // Skips any value, keeping its raw text.
    bool Value(std::string& raw, bool& isString)
    {
        Ws();
        isString = false;
        if (i < t.size() && t[i] == '"') {
            isString = true;
            return String(raw);
        }
        size_t start = i;
        int depth = 0;
        while (i < t.size()) {
            char c = t[i];
            if (c == '"') {
                std::string ignored;
                if (!String(ignored))
                    return false;
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0)
                break;
            ++i;
        }
        raw = t.substr(start, i - start);
        while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back())))
            raw.pop_back();
        return depth == 0 && !raw.empty();
    }
};

} // namespace

bool ParseFlatJsonObject(const std::string& text, std::map<std::string, std::string>& out)
{
    JsonScanner s{text};
    s.Ws();
    if (s.i >= text.size() || text[s.i] != '{')
        return false;
    ++s.i;
    s.Ws();
    if (s.i < text.size() && text[s.i] == '}')
        return true;
    for (;;) {
        s.Ws();
        std::string key, value;
        bool isString = false;
        if (!s.String(key))
            return false;
        s.Ws();
        if (s.i >= text.size() || text[s.i] != ':')
            return false;
        ++s.i;
        if (!s.Value(value, isString))
            return false;
        out[key] = value;
        s.Ws();
        if (s.i >= text.size())
            return false;
        if (text[s.i] == ',') {
            ++s.i;
            continue;
        }
        if (text[s.i] == '}')
            return true;
        return false;
    }
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos)
            return out;
        start = p + 1;
    }
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace zfront
