// VUDPropertyUtils: Base64 decoding of enciphered key values and the refusal of the methods this platform lacks.
#include "PostgreSQLODBC/Core/VUDPropertyUtils.h"

#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
/// The value of a Base64 character; 0 for a character outside the alphabet.
unsigned Sextet(char in_char)
{
    // The three ranges follow each other in the alphabet: letters give 0 to 25 and 26 to 51,
    // digits 52 to 61.
    if ('A' <= in_char && in_char <= 'Z')
        return static_cast<unsigned>(in_char - 'A');
    if ('a' <= in_char && in_char <= 'z')
        return static_cast<unsigned>(in_char - 'a' + 26);
    if ('0' <= in_char && in_char <= '9')
        return static_cast<unsigned>(in_char - '0' + 52);
    if ('+' == in_char)
        return 62;
    if ('/' == in_char)
        return 63;
    // The padding character "=" ends here too, so it adds only zero bits to its group.
    return 0;
}

/// The name of a protection method in the refusal.
const char* MethodName(int in_method)
{
    switch (in_method)
    {
    case ENCRYPTION_USER:
        return "DPAPI_USER";
    case ENCRYPTION_SYSTEM:
        return "DPAPI_SYSTEM";
    default:
        return "UNKNOWN";
    }
}
} // namespace

std::string VUDPropertyUtils::DecryptProperty(const std::string& in_value, int in_method)
{
    if (ENCRYPTION_NONE == in_method)
        return in_value;
    std::string bytes;
    // Rounds up to whole groups, which is an upper bound: 10 characters reserve 9 bytes, though
    // only two full groups (6 bytes) are decoded.
    bytes.reserve((in_value.size() + 3) / 4 * 3);
    // The condition keeps group[0] to group[3] inside the string; one to three characters left
    // over at the end are dropped.
    for (std::size_t i = 0; i + 4 <= in_value.size(); i += 4)
    {
        const char* group = in_value.data() + i;
        // Four 6-bit values make 24 bits, read back as three bytes: "TWFu" is 19, 22, 5, 46, which
        // gives 0x4D616E, or "Man".
        const unsigned bits =
            (Sextet(group[0]) << 18) | (Sextet(group[1]) << 12) | (Sextet(group[2]) << 6) | Sextet(group[3]);
        bytes += static_cast<char>((bits >> 16) & 0xFF);
        // "TQ==" stops here with one byte and "TWE=" stops at the next check with two; groups
        // after the padding are not read.
        if ('=' == group[2])
            break;
        bytes += static_cast<char>((bits >> 8) & 0xFF);
        if ('=' == group[3])
            break;
        bytes += static_cast<char>(bits & 0xFF);
    }
    return DecryptBytes(bytes, in_method);
}

std::string VUDPropertyUtils::DecryptBytes(const std::string& in_bytes, int in_method)
{
    if (ENCRYPTION_NONE == in_method)
        return in_bytes;
    OVRIN_THROW(Support::ErrorException(
        Support::DIAG_GENERAL_ERROR, VUD_ERROR, Msg::PostgreSQLODBC::VUDUnsupportedEncryptionMethod,
        Support::MakeMessageParams(Msg::PostgreSQLODBC::VUDUnsupportedEncryptionMethod, MethodName(in_method))));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
