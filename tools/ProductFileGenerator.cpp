// ovrin_product_file: enciphers a product file (plain XML) the way the driver reads it.
//   ovrin_product_file <input.xml> <output.did>
// AES-256-CBC with standard padding and no header, with the key and IV the driver derives from the build's key
// material (the cache settings OVRIN_PRODUCT_FILE_*). `openssl enc` cannot make such a file: it writes a "Salted__"
// header and derives its key differently.
#include "DriverSupport/Product/DSProductFileKey.h"

#include <openssl/evp.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* in_context) const { EVP_CIPHER_CTX_free(in_context); }
};

/// The enciphered bytes, or false when OpenSSL fails.
bool Encipher(const std::string& in_plain, std::vector<unsigned char>& out_cipher)
{
    using Ovrin::DriverSupport::DSProductFileKey;
    unsigned char key[DSProductFileKey::KEY_LENGTH];
    unsigned char iv[DSProductFileKey::IV_LENGTH];
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    if (!context || !DSProductFileKey::Derive(key, iv) ||
        1 != EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv))
    {
        return false;
    }
    out_cipher.resize(in_plain.size() + DSProductFileKey::IV_LENGTH);
    int written = 0;
    if (1 != EVP_EncryptUpdate(context.get(), out_cipher.data(), &written,
                               reinterpret_cast<const unsigned char*>(in_plain.data()),
                               static_cast<int>(in_plain.size())))
    {
        return false;
    }
    int last = 0;
    if (1 != EVP_EncryptFinal_ex(context.get(), out_cipher.data() + written, &last))
        return false;
    out_cipher.resize(static_cast<std::size_t>(written + last));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (3 != argc)
    {
        std::cerr << "usage: ovrin_product_file <input.xml> <output.did>\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::cerr << "ovrin_product_file: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string plain((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> cipher;
    if (plain.size() > 64 * 1024 * 1024 || !Encipher(plain, cipher))
    {
        std::cerr << "ovrin_product_file: cannot encipher " << argv[1] << "\n";
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(cipher.data()), static_cast<std::streamsize>(cipher.size()));
    if (!output.flush())
    {
        std::cerr << "ovrin_product_file: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
