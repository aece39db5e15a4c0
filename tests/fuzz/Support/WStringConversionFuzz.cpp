// Fuzz target: bytes of an encoding chosen by the first input byte converted into ovrin_wstring and back out, and
// the rest of the input matched as an encoding name. Conversions may refuse with ErrorException; nothing may crash.
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/ICU/ICUUtils.h"
#include "Support/ovrin_wstring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Ovrin::Support;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (0 == size)
        return 0;
    const EncodingType encoding = static_cast<EncodingType>(data[0] % ENC_COUNT);
    const int length = static_cast<int>(size - 1);
    try
    {
        const ovrin_wstring text(data + 1, length, encoding);
        if (text.IsNull())
            std::abort();
        const std::string utf8 = text.GetAsUTF8();
        const ovrin_wstring back = ovrin_wstring::CreateFromUTF8(utf8);
        // UTF-8 carries every text a converter produced; only the plain UTF-16LE copy can keep unpaired surrogates.
        if (back != text && ENC_UTF_16LE != encoding)
            std::abort();
        if (1 == EncodingInfo::GetNumBytesInCodeUnit(encoding))
            text.GetAsAnsiString(encoding);
        text.GetAsPlatformWString();
        ovrin_wstring joined = text + back;
        if (joined.GetLength() != 2 * text.GetLength())
            std::abort();
    }
    catch (const ErrorException&)
    {
        // A converter the installed ICU data lacks.
    }
    try
    {
        const EncodingType named = ICUUtils::GetEncodingEnum(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        if (named < ENC_MIN || named > ENC_MAX)
            std::abort();
    }
    catch (const ErrorException&)
    {
        // Not a name of any encoding.
    }
    return 0;
}
