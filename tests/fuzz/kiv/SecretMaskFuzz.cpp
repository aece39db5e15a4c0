// Fuzz target: any text (libcurl's header blocks, request lines, URIs, response header lines) through the credential
// mask. The line ends stay, masking twice gives what once gave, and every secret header line ends in the mask. The
// same text as a page: the masked page whole when it fits the bound, else its first bytes and the page's length.
#include "kiv-sdk-core/http/SecretMask.h"

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string masked = Kiv::Http::MaskSecrets(text);
    check(std::count(masked.begin(), masked.end(), '\n') == std::count(text.begin(), text.end(), '\n'));
    check(std::count(masked.begin(), masked.end(), '\r') == std::count(text.begin(), text.end(), '\r'));
    check(Kiv::Http::MaskSecrets(masked) == masked);

    size_t start = 0;
    while (start <= masked.size())
    {
        size_t end = masked.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = masked.size();
        const std::string_view line = std::string_view(masked).substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && Kiv::Http::IsSecretHeaderName(line.substr(0, colon)))
        {
            const std::string_view value = line.substr(colon + 1);
            const size_t valueStart = value.find_first_not_of(" \t");
            check(valueStart == std::string_view::npos || value.substr(valueStart) == Kiv::Http::SECRET_MASK);
        }
        start = end + 1;
    }

    const std::string whole = Kiv::Http::MaskPage(text, SIZE_MAX);
    const std::string page = Kiv::Http::MaskPage(text, 64);
    check(whole.size() <= 64 ? page == whole
                             : page == whole.substr(0, 64) + "... (" + std::to_string(size) + " bytes)");
    return 0;
}
