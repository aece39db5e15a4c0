// ICUUtils: the table of ICU converter names and the matching of encoding names to EncodingType.
#pragma once

#include "Support/EncodingType.h"

#include <string>

namespace Ovrin
{
namespace Support
{
class ICUUtils
{
public:
    /// The ICU converter names, indexed by EncodingType.
    static const char* const s_encodings[ENC_COUNT];

    /// The converter name; a value outside 0 to 140 raises the assertion exception
    /// "ENC_MAX >= in_encType" or "0 <= in_encType".
    static const char* GetEncoding(EncodingType in_encType);

    /// The encoding of a name: the table and its extra names, case-insensitively, then the first table row that
    /// shares one of ICU's aliases of the name. Throws ErrorException "EncodingNotRecog" when nothing matches.
    static EncodingType GetEncodingEnum(const std::string& in_name);

    /// The encoding of ICU's default converter (through GetEncodingEnum).
    static EncodingType GetDefaultAnsiEncoding();
};
} // namespace Support
} // namespace Ovrin
