// Fuzz target: any text through the three timestamp parsers and auto-detection. A text over 100 characters never
// parses; auto-detection gives the value of the first format that accepts the text, or the invalid epoch; whatever
// parses can be printed in every format.
#include "kiv-sdk-core/utils/DateTime.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>

namespace
{
using Kiv::Utils::DateFormat;
using Kiv::Utils::DateTime;

void check(bool condition)
{
    if (!condition)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // the parsers read up to the first NUL
    const DateFormat formats[] = {DateFormat::RFC822, DateFormat::ISO_8601, DateFormat::ISO_8601_BASIC};
    const DateTime* firstAccepted = nullptr;
    DateTime values[3];
    for (int i = 0; i < 3; ++i)
    {
        values[i] = DateTime(text, formats[i]);
        check(values[i].WasParseSuccessful() || values[i] == DateTime());
        check(!values[i].WasParseSuccessful() || text.size() <= 100);
        if (values[i].WasParseSuccessful())
        {
            for (DateFormat format : formats)
                values[i].ToGmtString(format);
            if (firstAccepted == nullptr)
                firstAccepted = &values[i];
        }
    }
    DateTime detected(text, DateFormat::AutoDetect);
    check(detected.WasParseSuccessful() == (firstAccepted != nullptr));
    check(firstAccepted == nullptr || detected == *firstAccepted);
    return 0;
}
