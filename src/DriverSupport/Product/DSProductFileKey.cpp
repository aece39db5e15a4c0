// DSProductFileKey: EVP_BytesToKey over the configured key material.
#include "DriverSupport/Product/DSProductFileKey.h"

#include "DriverSupport/Product/ProductFileKeyMaterial.h"

#include <openssl/evp.h>

namespace Ovrin
{
namespace DriverSupport
{
bool DSProductFileKey::Derive(unsigned char (&out_key)[KEY_LENGTH], unsigned char (&out_iv)[IV_LENGTH])
{
    namespace Material = ProductFileKeyMaterial;
    // EVP_BytesToKey returns the key length, 32 for this cipher, or 0 on failure. The "- 1" leaves
    // out the terminating NUL; counting it would change the key and make existing product files
    // unreadable.
    return KEY_LENGTH == EVP_BytesToKey(EVP_aes_256_cbc(), EVP_sha1(), Material::SALT,
                                        reinterpret_cast<const unsigned char*>(Material::PASSPHRASE),
                                        sizeof(Material::PASSPHRASE) - 1, Material::ITERATIONS, out_key, out_iv);
}
} // namespace DriverSupport
} // namespace Ovrin
