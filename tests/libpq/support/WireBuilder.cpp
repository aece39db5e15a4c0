// Builds backend protocol messages byte by byte for tests, and reads the frontend's messages back.
#include "libpq/support/WireBuilder.h"

#include <arpa/inet.h>
#include <string.h>

namespace LibpqTest
{
// Builds backend messages in two steps: chained appends collect the payload in a Body, and
// message() then puts the type byte and length in front. Integers go out in network byte order, so
// i32(5) appends 00 00 00 05. splitMessages goes the opposite way and cuts bytes captured from the
// client into typed messages.
Body& Body::i32(int32_t v)
{
    uint32_t n = htonl(static_cast<uint32_t>(v));
    m_bytes.append(reinterpret_cast<const char*>(&n), 4);
    return *this;
}

Body& Body::i16(int16_t v)
{
    uint16_t n = htons(static_cast<uint16_t>(v));
    m_bytes.append(reinterpret_cast<const char*>(&n), 2);
    return *this;
}

Body& Body::byte(char c)
{
    m_bytes.push_back(c);
    return *this;
}

Body& Body::str(const std::string& s)
{
    m_bytes.append(s);
    m_bytes.push_back('\0');
    return *this;
}

Body& Body::raw(const std::string& s)
{
    m_bytes.append(s);
    return *this;
}

std::string message(char type, const Body& body)
{
    return messageWithLength(type, static_cast<int32_t>(body.bytes().size() + 4), body.bytes());
}

// The length goes out as given, even when it does not match the body. message() passes the body
// size plus 4, since the word counts itself: a 1-byte body gives 5.
std::string messageWithLength(char type, int32_t length, const std::string& body)
{
    std::string out(1, type);
    Body len;
    len.i32(length);
    return out + len.bytes() + body;
}

std::string rowDescription(const std::vector<Column>& cols, bool extended)
{
    Body b;
    b.i16(static_cast<int16_t>(cols.size()));
    for (const Column& c : cols)
    {
        b.str(c.name).i32(16384).i16(1).i32(c.typeOid).i16(-1).i32(-1).i16(0);
        // These fields follow each column's entry, not the whole list, so the reader must know
        // which form to expect.
        if (extended)
            b.str(c.schema).str(c.table).str(c.column).str(c.catalog).i16(c.flags);
    }
    return message('T', b);
}

std::string dataRow(const std::vector<std::optional<std::string>>& values)
{
    Body b;
    b.i16(static_cast<int16_t>(values.size()));
    for (const auto& v : values)
    {
        // A null value is length -1 with no bytes, while an empty string is length 0.
        if (!v)
            b.i32(-1);
        else
            b.i32(static_cast<int32_t>(v->size())).raw(*v);
    }
    return message('D', b);
}

std::string commandComplete(const std::string& tag)
{
    return message('C', Body().str(tag));
}

std::string readyForQuery(char status)
{
    return message('Z', Body().byte(status));
}

std::string errorResponse(std::initializer_list<std::pair<char, std::string>> fields, char type)
{
    Body b;
    for (const auto& f : fields)
        b.byte(f.first).str(f.second);
    // A zero byte in place of a field code ends the list.
    b.byte('\0');
    return message(type, b);
}

std::string parameterStatus(const std::string& name, const std::string& value)
{
    return message('S', Body().str(name).str(value));
}

std::string authRequest(int32_t code)
{
    return message('R', Body().i32(code));
}

std::string backendKeyData(int32_t pid, int32_t key)
{
    return message('K', Body().i32(pid).i32(key));
}

std::string loginOk()
{
    // ReadyForQuery comes last because the client waits for it before it reports the connection as
    // open.
    return authRequest(0) + parameterStatus("server_version", "15.0") + parameterStatus("client_encoding", "UTF8") +
           backendKeyData(42, 4242) + readyForQuery('I');
}

std::vector<FrontendMessage> splitMessages(const std::string& bytes)
{
    std::vector<FrontendMessage> out;
    size_t pos = 0;
    while (pos + 5 <= bytes.size())
    {
        uint32_t n;
        memcpy(&n, bytes.data() + pos + 1, 4);
        size_t len = ntohl(n);
        // Stops at an incomplete tail and drops it. A length below 4 also stops the loop, since
        // len - 4 would wrap around.
        if (len < 4 || pos + 1 + len > bytes.size())
            break;
        out.push_back({bytes[pos], bytes.substr(pos + 5, len - 4)});
        pos += 1 + len;
    }
    return out;
}
} // namespace LibpqTest
