// Fuzz target: any bytes as the plain text of a product file, enciphered with the build's key (or, when the first
// byte is odd, as the file's bytes themselves), read back by the product file reader. Nothing may crash or pass an
// exception, and every value kept is trimmed.
#include "DriverSupport/Product/DSProductFileKey.h"
#include "DriverSupport/Product/DriverID.h"

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::DriverSupport;

namespace
{
/// The plain text enciphered as the product file generator does it.
std::vector<unsigned char> Enciphered(const uint8_t* in_plain, size_t in_size)
{
    unsigned char key[DSProductFileKey::KEY_LENGTH];
    unsigned char iv[DSProductFileKey::IV_LENGTH];
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context || !DSProductFileKey::Derive(key, iv) ||
        1 != EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv))
    {
        std::abort();
    }
    std::vector<unsigned char> cipher(in_size + DSProductFileKey::IV_LENGTH);
    int written = 0;
    int last = 0;
    if (1 != EVP_EncryptUpdate(context, cipher.data(), &written, in_plain, static_cast<int>(in_size)) ||
        1 != EVP_EncryptFinal_ex(context, cipher.data() + written, &last))
    {
        std::abort();
    }
    EVP_CIPHER_CTX_free(context);
    cipher.resize(static_cast<std::size_t>(written + last));
    return cipher;
}

bool IsBlank(char16_t in_unit)
{
    return u' ' == in_unit || u'\t' == in_unit || u'\n' == in_unit || u'\r' == in_unit;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (0 == size || size > 1 << 20)
        return 0;
    const std::vector<unsigned char> bytes =
        (data[0] & 1) ? std::vector<unsigned char>(data + 1, data + size) : Enciphered(data + 1, size - 1);
    const int fd = memfd_create("ovrin-product-file-fuzz", MFD_CLOEXEC);
    if (fd < 0 || static_cast<ssize_t>(bytes.size()) != write(fd, bytes.data(), bytes.size()))
        std::abort();
    const Support::ovrin_wstring path("/proc/self/fd/" + std::to_string(fd));
    {
        DriverID file(path);
        // A name the parser saw: the first tag-like word of the text, when there is one.
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        const std::size_t open = text.find('<');
        const std::size_t end = std::string::npos == open ? open : text.find_first_of(" />", open + 1);
        Support::ovrin_wstring name;
        try
        {
            if (std::string::npos != end)
                name = Support::ovrin_wstring::CreateFromUTF8(text.substr(open + 1, end - open - 1));
        }
        catch (...)
        {
            // Not UTF-8: no name to look up.
        }
        const Support::ovrin_wstring& value = DriverID::GetDriverIDValue(Support::ovrin_wstring(), name, &file);
        const int length = value.GetLength();
        if (length > 0 && (IsBlank(value.GetConstBuffer()[0]) || IsBlank(value.GetConstBuffer()[length - 1])))
            std::abort();
    }
    close(fd);
    return 0;
}
