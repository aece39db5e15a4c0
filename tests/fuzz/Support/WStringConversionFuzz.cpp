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

namespace
{
/// The text as UTF-8 carries it: every unpaired surrogate (kept by the plain UTF-16LE copy and by ICU's CESU-8
/// converter) replaced by U+FFFD.
std::u16string WellFormed(const ovrin_wstring& in_text)
{
    std::u16string units(in_text.GetConstBuffer(), static_cast<size_t>(in_text.GetLength()));
    for (size_t i = 0; i < units.size(); ++i)
    {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            ++i;
        else if (high || low)
            units[i] = 0xFFFD;
    }
    return units;
}
} // namespace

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
        if (std::u16string(back.GetConstBuffer(), static_cast<size_t>(back.GetLength())) != WellFormed(text))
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
