// DriverID: the product file deciphered in 16-byte pieces with AES-256-CBC and parsed with expat in one call.
#include "DriverSupport/Product/DriverID.h"

#include "DriverSupport/Product/DSProductFileKey.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/BinaryFile.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <expat.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;

namespace
{
CriticalSection DID_CRITICAL_SECTION;

/// The cipher context, released at the end of the scope.
struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* in_context) const { EVP_CIPHER_CTX_free(in_context); }
};
} // namespace

const ovrin_wstring DriverID::DID_VAL_NOT_FOUND;
AutoPtr<DriverID> DriverID::s_instance;
std::atomic<DriverID*> DriverID::s_readInstance(nullptr);

/// The parse state: the element being read and its text so far (both NULL between elements). expat hands over
/// UTF-8 whatever the file declares. No exception may cross expat: a failing handler stops the parse, and the values
/// completed before stay.
class DriverID::Parse
{
public:
    Parse(XML_Parser in_parser, std::map<ovrin_wstring, ovrin_wstring>& io_values)
        : m_parser(in_parser), m_values(io_values)
    {
    }

    static void OnStart(void* in_self, const char* in_name, const char**)
    {
        Parse& self = *static_cast<Parse*>(in_self);
        self.Guarded([&] { self.m_element = ovrin_wstring::CreateFromUTF8(in_name); });
    }

    static void OnText(void* in_self, const char* in_text, int in_length)
    {
        // Line breaks between elements arrive as chunks of their own: they are no part of a value.
        if (in_length <= 0 || '\n' == in_text[0])
            return;
        Parse& self = *static_cast<Parse*>(in_self);
        self.Guarded([&]
                     { self.m_text += ovrin_wstring::CreateFromUTF8(std::string(in_text, std::size_t(in_length))); });
    }

    static void OnEnd(void* in_self, const char*)
    {
        Parse& self = *static_cast<Parse*>(in_self);
        self.Guarded(
            [&]
            {
                if (!self.m_element.IsEmpty())
                {
                    ovrin_wstring value = self.m_text;
                    value.Trim();
                    self.m_values[self.m_element] = value;
                }
                self.m_element.Clear();
                self.m_text.Clear();
            });
    }

private:
    template <typename Step> void Guarded(const Step& in_step)
    {
        try
        {
            in_step();
        }
        catch (...)
        {
            XML_StopParser(m_parser, XML_FALSE);
        }
    }

    XML_Parser m_parser;
    std::map<ovrin_wstring, ovrin_wstring>& m_values;
    ovrin_wstring m_element;
    ovrin_wstring m_text;
};

DriverID::DriverID(const ovrin_wstring& in_path)
{
    try
    {
        Decipher(in_path);
    }
    catch (const ErrorException&)
    {
        // What was deciphered before the fault is kept.
    }
    if (m_decryptedText.empty() || m_decryptedText.size() > INT_MAX)
        return;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return;
    Parse state(parser, m_values);
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, &Parse::OnStart, &Parse::OnEnd);
    XML_SetCharacterDataHandler(parser, &Parse::OnText);
    // The result is not examined: values completed before an XML fault stay.
    XML_Parse(parser, m_decryptedText.data(), static_cast<int>(m_decryptedText.size()), 1);
    XML_ParserFree(parser);
}

DriverID::~DriverID() = default;

void DriverID::Decipher(const ovrin_wstring& in_path)
{
    BinaryFile file(in_path, OPENMODE_READONLY, nullptr, true);
    if (!file.IsOpen())
        return;
    unsigned char key[DSProductFileKey::KEY_LENGTH];
    unsigned char iv[DSProductFileKey::IV_LENGTH];
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context || !DSProductFileKey::Derive(key, iv) ||
        1 != EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv))
    {
        return;
    }
    constexpr int PIECE = 16;
    unsigned char piece[PIECE];
    unsigned char output[2 * PIECE];
    bool lastUpdateGaveOutput = false;
    for (;;)
    {
        const ovrin_int64 read = file.Read(ByteSpan{piece, PIECE});
        if (read <= 0)
            break;
        int written = 0;
        if (1 != EVP_DecryptUpdate(context.get(), output, &written, piece, static_cast<int>(read)))
            written = 0;
        m_decryptedText.append(reinterpret_cast<const char*>(output), static_cast<std::size_t>(written));
        lastUpdateGaveOutput = written > 0;
    }
    int written = 0;
    if (lastUpdateGaveOutput && 1 == EVP_DecryptFinal_ex(context.get(), output, &written))
        m_decryptedText.append(reinterpret_cast<const char*>(output), static_cast<std::size_t>(written));
    file.Close();
}

const ovrin_wstring& DriverID::GetDriverIDValue(const ovrin_wstring& in_path, const ovrin_wstring& in_name,
                                                DriverID* in_instance)
{
    if (!in_instance)
        in_instance = s_readInstance.load(std::memory_order_acquire);
    if (!in_instance)
    {
        CriticalSectionLock lock(DID_CRITICAL_SECTION);
        if (!s_instance)
        {
            s_instance.Attach(new DriverID(in_path));
            s_readInstance.store(s_instance.Get(), std::memory_order_release);
        }
        in_instance = s_instance.Get();
    }
    const auto found = in_instance->m_values.find(in_name);
    return in_instance->m_values.end() == found ? DID_VAL_NOT_FOUND : found->second;
}
} // namespace DriverSupport
} // namespace Ovrin
