// DSProductFileKey: the AES-256-CBC key and IV of the product file.
#pragma once

namespace Ovrin
{
namespace DriverSupport
{
/// Derived with OpenSSL's EVP_BytesToKey over SHA-1 from the build's pass phrase, salt and iteration count (the
/// cache settings OVRIN_PRODUCT_FILE_*): the reader and the product-file generator share it.
class DSProductFileKey
{
public:
    static constexpr int KEY_LENGTH = 32;
    static constexpr int IV_LENGTH = 16;

    /// False when OpenSSL gives no key.
    static bool Derive(unsigned char (&out_key)[KEY_LENGTH], unsigned char (&out_iv)[IV_LENGTH]);
};
} // namespace DriverSupport
} // namespace Ovrin
