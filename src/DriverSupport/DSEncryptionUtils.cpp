// DSEncryptionUtils: Base64 decoding through OpenSSL's Base64 filter over a memory source.
#include "DriverSupport/DSEncryptionUtils.h"

#include "DriverSupport/DSMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <climits>
#include <cstring>

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;

void DSEncryptionUtils::Base64PadAndDecode(const std::string& in_text, AutoArrayPtr<unsigned char>& io_result)
{
    std::string padded(in_text);
    switch (padded.size() % 4)
    {
    case 1:
        OVRIN_THROW(
            ErrorException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DriverSupport::DSInvalidBase64EncodedStringLenError,
                                                              std::to_string(padded.size()))));
    case 2:
        padded += "==";
        break;
    case 3:
        padded += "=";
        break;
    }
    std::size_t length = padded.size() / 4 * 3;
    if (padded.size() >= 2 && '=' == padded.back())
        length -= '=' == padded[padded.size() - 2] ? 2 : 1;

    if (io_result.GetLength() != length + 1)
        io_result.Resize(length + 1);
    std::memset(io_result.Get(), 0, length + 1);
    if (0 == length || padded.size() > INT_MAX)
        return;

    BIO* source = BIO_new_mem_buf(padded.data(), static_cast<int>(padded.size()));
    BIO* base64 = BIO_new(BIO_f_base64());
    if (!source || !base64)
    {
        BIO_free(source);
        BIO_free(base64);
        return;
    }
    BIO_set_flags(base64, BIO_FLAGS_BASE64_NO_NL);
    BIO* chain = BIO_push(base64, source);
    BIO_read(chain, io_result.Get(), static_cast<int>(length));
    BIO_free_all(chain);
}
std::string DSEncryptionUtils::BinaryToBase64String(const std::string& in_bytes)
{
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    result.reserve((in_bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < in_bytes.size(); i += 3)
    {
        const std::size_t left = in_bytes.size() - i;
        const unsigned b0 = static_cast<unsigned char>(in_bytes[i]);
        const unsigned b1 = 1 < left ? static_cast<unsigned char>(in_bytes[i + 1]) : 0u;
        const unsigned b2 = 2 < left ? static_cast<unsigned char>(in_bytes[i + 2]) : 0u;
        const unsigned group = (b0 << 16) | (b1 << 8) | b2;
        result += ALPHABET[(group >> 18) & 63];
        result += ALPHABET[(group >> 12) & 63];
        result += 1 < left ? ALPHABET[(group >> 6) & 63] : '=';
        result += 2 < left ? ALPHABET[group & 63] : '=';
    }
    return result;
}
} // namespace DriverSupport
} // namespace Ovrin
