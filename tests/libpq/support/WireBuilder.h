// Builds backend protocol messages byte by byte for tests, and reads the frontend's messages back.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace LibpqTest
{
// The body of one message.
class Body
{
public:
    Body& i32(int32_t v);
    Body& i16(int16_t v);
    Body& byte(char c);
    Body& str(const std::string& s); // with its NUL
    Body& raw(const std::string& s);
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// A whole message: type byte, length word (itself and the body), body.
std::string message(char type, const Body& body);
// A message whose length word is given explicitly (for malformed framing).
std::string messageWithLength(char type, int32_t length, const std::string& body);

struct Column
{
    std::string name;
    int32_t typeOid = 25;
    // Only in the extended row description.
    std::string schema = "public", table = "t", column = "c", catalog = "db";
    int16_t flags = 0;
};

std::string rowDescription(const std::vector<Column>& cols, bool extended);
std::string dataRow(const std::vector<std::optional<std::string>>& values);
std::string commandComplete(const std::string& tag);
std::string readyForQuery(char status = 'I');
std::string errorResponse(std::initializer_list<std::pair<char, std::string>> fields, char type = 'E');
std::string parameterStatus(const std::string& name, const std::string& value);
std::string authRequest(int32_t code);
std::string backendKeyData(int32_t pid, int32_t key);
// What a server says after a successful trust login.
std::string loginOk();

// One message the frontend sent.
struct FrontendMessage
{
    char type;
    std::string body;
};

// Splits typed frontend messages (everything after the start-up packet).
std::vector<FrontendMessage> splitMessages(const std::string& bytes);
} // namespace LibpqTest
