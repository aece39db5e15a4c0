// Fuzz target: any bytes as the Base64 text of a connection key and as a product's minimum TLS version. A text of
// 4k + 1 characters is refused with an ErrorException; any other gives its decoded length plus a final zero byte;
// a version is written only as one of the five known values.
#include "DriverSupport/DSCommonSSLUtils.h"
#include "DriverSupport/DSEncryptionUtils.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Ovrin;
using namespace Ovrin::DriverSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Support::AutoArrayPtr<unsigned char> bytes;
    try
    {
        DSEncryptionUtils::Base64PadAndDecode(text, bytes);
        if (1 == size % 4)
            std::abort();
        std::string padded = text;
        padded.append((4 - size % 4) % 4, '=');
        std::size_t length = padded.size() / 4 * 3;
        if (padded.size() >= 2 && '=' == padded.back())
            length -= '=' == padded[padded.size() - 2] ? 2 : 1;
        if (bytes.GetLength() != length + 1 || 0 != bytes[length])
            std::abort();
    }
    catch (const Support::ErrorException&)
    {
        if (1 != size % 4)
            std::abort();
    }

    static const bool s_initialized = (Support::ovrin_wstring::InitializeAppCharEncoding(), true);
    (void)s_initialized;
    Support::ovrin_wstring versionText;
    try
    {
        versionText = Support::ovrin_wstring::CreateFromUTF8(text);
    }
    catch (...)
    {
        return 0; // not UTF-8: no version text
    }
    DSMinTLSVersion version = static_cast<DSMinTLSVersion>(77);
    DSCommonSSLUtils::ParseMinTlsVersion(versionText, version);
    if (77 != version && (version < DS_TLS_1_0 || version > DS_TLS_UNRESTRICTED))
        std::abort();
    return 0;
}
